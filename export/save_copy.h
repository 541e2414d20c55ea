// The commands that take the figure out of the program: Save As (a DXF drawing or
// a BMP picture, by the name's extension) and Copy (the picture to the clipboard).
#pragma once
#include "display/backbuffer.h"
#include "platform/user.h"

// 40001: commits a pending field edit by taking the focus away, then saves.
void saveAsCommand(HWND hwnd, const BackBuffer &b);
// The save dialog, then the file. 0 when the whole file was written; -1 when the
// user cancelled or the file could not be created or written (the user is told;
// the name then holds what it held before). The display scale is restored.
int WriteMyFile(HWND hwnd, HBITMAP hBitmap, HDC hBuffer);
// 40003: a copy of the back buffer's picture, as the last paint left it, goes to
// the clipboard.
void Copy(HWND hwnd, const BackBuffer &b);
