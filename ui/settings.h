// The settings dialog "ZIRKD": every parameter in one place. Each change goes to
// the state at once and the main window follows it; the dialog only closes.
#pragma once
#include "platform/user.h"

// Command 40006: commit a pending toolbar edit, then run the dialog modally.
void settingsDialog(HWND hwnd);
INT_PTR DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
