// Windows: handles, classes, creation and destruction, window longs, text, geometry.
#include "platform/qt/qwin.h"

#include <QWidget>

bool (*g_dialogKeyHook)(HWND, UINT, bool) = nullptr;

Wnd *wndOf(HWND) { return nullptr; }
QWidget *widgetOf(HWND) { return nullptr; }
QWidget *frameOf(HWND) { return nullptr; }
HWND hwndOfWidget(const QWidget *) { return nullptr; }
const char *classNameOf(HWND) { return ""; }
const void *findResource(HINSTANCE, int, LPCSTR) { return nullptr; }
QPixmap iconPixmap(HICON) { return QPixmap(); }
QFont fontOf(HFONT) { return QFont(); }
QFont uiFont(const char *, int) { return QFont(); }
static int g_modal = 0;
void enterModal() { ++g_modal; }
void leaveModal() { --g_modal; }
int modalDepth() { return g_modal; }
