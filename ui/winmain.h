// The program's entry and its main window.
#pragma once
#include "platform/user.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The bitmap of the main window's back buffer while the window lives (0 before and
// after); the picture checks compare it with a composition of their own.
HBITMAP mainBackBuffer();
