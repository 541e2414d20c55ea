// The window's painter and its back buffer: the picture is composed off-screen and
// copied to the window in one block, 25 pixels below the top of the client area.
#pragma once
#include "display/backbuffer.h"
#include "platform/user.h"

void Dlines(HWND hwnd, const BackBuffer &b);
// At window creation: the pens and a buffer of the client size.
void createBackBuffer(HWND hwnd, BackBuffer *b);
// At every size change: a new bitmap of the new size replaces the old one.
void recreateBackBuffer(HWND hwnd, BackBuffer *b);
