// The routing of the main window's numbered commands, and the commands that
// belong to no other part of the program: Exit and Reset.
#pragma once
#include "platform/user.h"
#include "ui/window.h"

void command(HWND hwnd, UINT code, UINT notify, MainWin &w);
// 40004: the default parameters, mode "in", angle 0, step 10. The animation flag
// and the auto-resize mark stay as they are.
void Reset(HWND hwnd, HWND hwnd1[10]);
// 40002: close the main window; its destruction ends the program.
void Exit(HWND hwnd);
