// Fit to the window: the auto-resize flag is the check mark of its menu item.
#pragma once
#include "platform/user.h"

// Toggles the check mark when asked, then fits the working R and e to the client
// height (or takes the user's values when the mark is off). Repaints nothing.
int AutoResize(HWND hwnd, UINT id, bool toggle);
// Copies the flag between the menu and a check box: toBox from the menu to the box,
// otherwise from the box to the menu.
int GetResize(HWND hwnd, HWND box, UINT id, bool toBox);
// The menu command: commit a pending edit, toggle, rescale, repaint.
void autoResizeCommand(HWND hwnd);
