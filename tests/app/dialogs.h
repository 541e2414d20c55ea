// The program's modal dialogs driven from inside their own loops: the dialog is
// the active modal window, found by a timer started before the loop starts.
#pragma once
#include <QRect>
#include <functional>

#include "platform/user.h"

// Runs `open` (a menu choice, keys, a command) and, once the dialog it starts is
// shown, `body` with the dialog. A dialog the body leaves open is ended with -99.
// Returns the dialog's result, or -98 when no dialog showed.
INT_PTR withDialog(const std::function<void()> &open, const std::function<void(HWND dlg)> &body);
bool ended(HWND dlg);                         // EndDialog has run: the dialog goes when its loop ends
HWND item(HWND dlg, int id);                  // a control of the dialog
void closeBox(HWND dlg);                      // the caption's close box
void clickButton(HWND button);                // a left click in the middle of a push button
// A part of a scroll bar (QStyle::SC_ScrollBarAddLine, SubPage, ...) in the
// bar's own coordinates, for a real click on it.
QRect barPart(HWND bar, int subControl);
int barPos(HWND bar);                         // the position the bar shows
