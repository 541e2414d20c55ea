// The settings dialog's scroll bars: the program moves them itself on every
// request, and the value, the bar and the read-out always agree.
#pragma once
#include "platform/user.h"

// Range, page and position of a bar, redrawn at once.
void setSB(HWND bar, int nMin, int nMax, int nPage, int nPos);
// One scroll request (the first parameter of WM_HSCROLL): the new position, kept
// within [minimum, maximum - page + 1], goes to the bar and to *value.
void setSB2(HWND bar, WPARAM wParam, int *value);
