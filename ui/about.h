// The version box "ZIRKV": the program's title, version and icon. It changes
// nothing.
#pragma once
#include "platform/user.h"

// Command 40008: runs the box modally; its result is not used.
void aboutDialog(HWND hwnd);
// Any command ends the box with 1, the close box with 2.
INT_PTR DialogProc2(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
