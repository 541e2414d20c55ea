// Drives the real program: its entry runs with its own message loop, and a script
// runs inside that loop once the main window is active, then the window closes.
#pragma once
#include <QPoint>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/user.h"

class QWidget;
class QAction;

// Runs the entry; `script` gets the main window. Returns the entry's result.
int runZirkora(const std::function<void(HWND)> &script);

QWidget *frame(HWND hwnd);
HWND ctl(HWND hwnd, int id);                       // toolbar control by identifier
std::string text(HWND h);                          // a window's text
void key(HWND hwnd, int qtKey, int modifiers = 0); // one key press to the focused widget
void type(HWND field, const QString &s);           // click into a field, replace its text by typing
void click(HWND control);                          // left click inside a button's indicator
QAction *menuAction(HWND hwnd, UINT id);           // the menu bar's item of a command
void command(HWND hwnd, UINT id);                  // choose a menu item as the user does
void chooseWithMouse(HWND hwnd, UINT id);          // open its pop-up and click the item
UINT menuState(HWND hwnd, UINT id);                // MIIM_STATE of an item
// Alt with a pop-up's access letter, then, once the pop-up shows, an item's letter
// in it, as the user chooses from the keyboard. An item that opens a modal dialog
// returns when the dialog has ended.
void menuKeys(HWND hwnd, int menuKey, int itemKey);
// The same, then a pop-up still open (a grey item) is closed and the main window
// is active again.
void chooseWithKeys(HWND hwnd, int menuKey, int itemKey);
// From now on the main window's procedure is watched: the wParam of every `msg`
// it receives is kept, first to last.
void watchMessages(HWND hwnd);
std::vector<WPARAM> received(UINT msg);
// The window's running timers as the windowing layer holds them: identifier and
// period in milliseconds.
std::vector<std::pair<UINT_PTR, int>> runningTimers(HWND hwnd);
void paintNow(HWND hwnd);                          // let pending paints run
std::vector<uint32_t> backBuffer(int *w = nullptr, int *h = nullptr);
void settle(int ms = 30);
