// The row of ten controls across the top of the main window: R, z and e fields with
// their labels, the three envelope-mode buttons and the animation check box, with
// their own keyboard ring (the main window does no dialog-style key handling).
#pragma once
#include "platform/user.h"

// Creates the font and the controls into hwnd1 (slots 0-2 labels, 3-5 fields, 6-8
// mode buttons, 9 check box) and subclasses them; returns the font.
HFONT createToolbar(HWND hwnd, HINSTANCE inst, HWND hwnd1[10]);

LRESULT SProc3(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SProc4(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SProc5(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SProc68(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SProc9(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The key filter of the fields and the check box: true when it consumed the message.
bool focproc(HWND hwnd, UINT message, WPARAM key, int shiftTabCmd, int tabCmd);

// Commands 203-209: the focus leaves, then goes to control code - 200.
void focusCommand(HWND hwnd1[10], int code);
// Commands 6, 7, 8: the envelope mode "in", "out", "all".
void modeCommand(HWND hwnd, HWND hwnd1[10], int code);
// The main window's own keys: Tab (with or without Shift) enters the ring at R.
void mainKeyDown(HWND hwnd, WPARAM key, HWND rField);
