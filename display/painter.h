// The window's painter and its back buffer: the picture is composed off-screen and
// copied to the window in one block, 25 pixels below the top of the client area.
#pragma once
#include "platform/user.h"

void Dlines(HWND hwnd, HDC hBuffer, HPEN hpen1, HPEN hpen2);
// At window creation: the blue and the black pen, and a buffer of the client size
// less the 20-pixel toolbar strip selected into a memory context.
void createBackBuffer(HWND hwnd, HPEN *hpen1, HPEN *hpen2, HDC *hBuffer, HBITMAP *hBitmap);
// At every size change: a new bitmap of the new size replaces the old one.
void recreateBackBuffer(HWND hwnd, HDC hBuffer, HBITMAP *hBitmap);
// At window destruction.
void releaseBackBuffer(HPEN hpen1, HPEN hpen2, HDC hBuffer, HBITMAP hBitmap);
