// The main window's private objects and its own handlers: creation, destruction,
// size changes, timer ticks.
#pragma once
#include "display/backbuffer.h"
#include "platform/user.h"

// Owned by the window procedure and handed to the handlers by reference: the
// toolbar's controls (slots 0-2 labels, 3-5 fields, 6-8 mode buttons, 9 check
// box), the toolbar's font and the back buffer.
struct MainWin {
    HWND hwnd1[10];
    HFONT hfont;
    BackBuffer buf;
};

LRESULT onCreate(HWND hwnd, const CREATESTRUCTA *create, MainWin &w);
LRESULT onDestroy(MainWin &w);
LRESULT onSize(HWND hwnd, MainWin &w);
LRESULT onTimer(HWND hwnd);
