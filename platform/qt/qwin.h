// Internal interface of the Qt part of the windowing layer, shared by its files.
// Not for the program: the program only sees platform/user.h.
#pragma once
#include "platform/user.h"

#include <QFont>
#include <QPixmap>

class QWidget;

struct Wnd;                                    // one per live HWND
Wnd *wndOf(HWND h);                            // nullptr when 0, garbage or destroyed
QWidget *widgetOf(HWND h);                     // widget showing the window (client area / the control)
QWidget *frameOf(HWND h);                      // top-level QWidget of a top-level window, else nullptr
HWND hwndOfWidget(const QWidget *w);           // the HWND a widget (or its nearest ancestor) belongs to
const char *classNameOf(HWND h);               // "BUTTON", "EDIT", "STATIC", "SCROLLBAR" or the registered name
const void *findResource(HINSTANCE inst, int type, LPCSTR name); // by name or MAKEINTRESOURCE id; nullptr if none
QPixmap iconPixmap(HICON icon);                // the picture of a loaded icon (null pixmap for a bad handle)
QFont fontOf(HFONT font);                      // the Qt font behind a CreateFontA handle (default font for 0)
QFont uiFont(const char *face, int pixelHeightOrNegPoints); // face → nearest installed font with Japanese
                                               // glyphs when the face is not installed; > 0 pixels, < 0 points

// Before a key reaches the focused window's procedure the key filter asks this hook
// (when set); true = consumed (the dialog manager handled it).
extern bool (*g_dialogKeyHook)(HWND focus, UINT vk, bool shift);

// Nested modal loops (dialogs, message boxes, the save dialog) are counted so that
// the message loop and the quit message stay consistent while they run.
void enterModal();
void leaveModal();
int modalDepth();
