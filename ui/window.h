// The main window's own handlers: creation, destruction, size changes, timer ticks.
#pragma once
#include "platform/user.h"

LRESULT onCreate(HWND hwnd, const CREATESTRUCTA *create, HWND hwnd1[10], HFONT *hfont, HPEN *hpen1,
                 HPEN *hpen2, HDC *hBuffer, HBITMAP *hBitmap);
LRESULT onDestroy(HFONT *hfont, HPEN *hpen1, HPEN *hpen2, HDC *hBuffer, HBITMAP *hBitmap);
LRESULT onSize(HWND hwnd, HDC hBuffer, HBITMAP *hBitmap);
LRESULT onTimer(HWND hwnd);
