// Starting and stopping the animation: timer 1 at 50 ms on the main window, and
// Save As grey exactly while it runs.
#pragma once
#include "platform/user.h"

// Sends `cmd` to `hwnd` when the animation runs and the parameters can no longer
// be animated; the command's refusal branch stops it.
void sstoper(HWND hwnd, int cmd);
// Brings the timer and the state of menu item `id` in line with the flag.
void anionof(HWND hwnd, UINT id);
// Command 9: the flag follows the check box unless the animation is refused.
void animationCommand(HWND hwnd, HWND box);
// Command 109: the check box follows the flag.
void animationBoxCommand(HWND box);
