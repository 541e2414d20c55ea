// Starting and stopping the animation: timer 1 at 50 ms on the main window, and
// Save As grey exactly while it runs.
#pragma once
#include "platform/user.h"

// Sends `cmd` to `hwnd` when the animation runs and the parameters can no longer
// be animated; the command's refusal branch stops it.
void sstoper(HWND hwnd, int cmd);
// Brings the timer and the state of menu item `id` in line with the flag.
void anionof(HWND hwnd, UINT id);
// The flag follows the check box `box`, unless the parameters cannot be
// animated: then the box is cleared and the flag with it. The toolbar's box and
// the settings dialog's box both go this way.
void animationFromBox(HWND box);
// Command 9: the toolbar's box decides, the timer follows, the figure repaints.
void animationCommand(HWND hwnd, HWND box);
// Command 109: the check box follows the flag.
void animationBoxCommand(HWND box);
