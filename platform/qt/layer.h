// Private state of the core windowing files (windows, classes, keys, focus, paints).
// Dialog files use qwin.h only.
#pragma once
#include "platform/qt/qwin.h"
#include "platform/gdi_host.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QMenuBar;
class QTimer;
class QKeyEvent;

enum WndKind { K_CLASS, K_STATIC, K_EDIT, K_BUTTON, K_SCROLLBAR };

struct WndClassRec {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE inst = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH brush = nullptr;
    LPCSTR menuName = nullptr;     // MAKEINTRESOURCE value or points into menuNameStore
    std::string menuNameStore;
    ATOM atom = 0;
    int liveWindows = 0;
};

struct Wnd {
    HWND h = nullptr;
    WndKind kind = K_CLASS;
    WndClassRec *cls = nullptr;    // registered class (K_CLASS only)
    std::string clsName;
    WNDPROC proc = nullptr;
    HINSTANCE inst = nullptr;
    DWORD style = 0, exStyle = 0;
    int id = 0;
    LONG_PTR user = 0;
    HWND parent = nullptr;         // parent of a child, owner of a top-level
    bool child = false;
    QPointer<QWidget> frame;       // top-level widget of a top-level window
    QPointer<QWidget> widget;      // client area or the control itself
    QPointer<QMenuBar> menuBar;
    HMENU menu = nullptr;
    HBITMAP backing = nullptr;     // client pixels of a class window
    std::vector<HDC> dcs;          // contexts handed out by GetDC / BeginPaint
    QRegion invalid;
    bool erase = false;
    HFONT font = nullptr;
    HICON icon = nullptr;          // SS_ICON picture
    std::string text;              // text of windows that are not edit fields
    std::vector<HWND> children;    // in creation order
    std::map<UINT_PTR, QTimer *> timers;
    int sMin = 0, sMax = 100, sPos = 0, sTrack = 0;
    UINT sPage = 0;
    int lastW = -1, lastH = -1;    // client size last told with WM_SIZE
    int seenW = -1, seenH = -1;    // client size the backing and the invalid area last followed
    bool minimized = false;
    Qt::WindowStates asked;        // top-level: the state ShowWindow asked for last
    bool enabled = true;
    HWND lastFocus = nullptr;      // top-level: the window inside it that had the focus last
    int depth = 0;                 // messages being handled; the record outlives them
    bool destroying = false;
    bool dead = false;
    bool quietText = false;        // no change notification while the layer sets the text
};

// Window records.
Wnd *liveWnd(HWND h);              // same as wndOf
Wnd *topLevelOf(Wnd *w);           // the top-level window a window belongs to
void holdWnd(Wnd *w);              // keep the record while a message runs
void releaseWnd(Wnd *w);
LRESULT sendTo(Wnd *w, UINT msg, WPARAM wp, LPARAM lp);
void notifyParent(Wnd *w, WORD code); // WM_COMMAND MAKEWPARAM(id, code), control in lParam
std::vector<Wnd *> allWnds();

// Qt callbacks bracket themselves with QtEntry so that a window destroyed inside one
// has its widgets deleted later, once Qt is done with them.
struct QtEntry {
    QtEntry();
    ~QtEntry();
};
int qtEntryDepth();
void installLayerFilter();

// Built-in window procedures of the control classes.
LRESULT staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT editProc(HWND, UINT, WPARAM, LPARAM);
LRESULT buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT scrollProc(HWND, UINT, WPARAM, LPARAM);
QWidget *makeControl(Wnd *w, QWidget *parent);   // widgets of the control classes
QWidget *makeScrollBar(Wnd *w, QWidget *parent);
void controlSetText(Wnd *w, const std::string &text);
std::string controlText(Wnd *w);
void applyFont(Wnd *w);
void autoRadioClick(Wnd *w);                      // check, clear the group, notify

// Client widgets of class windows and the top-level frame.
QWidget *makeClientWidget(Wnd *w, QWidget *parent);
QWidget *makeFrameWidget(Wnd *w, QWidget *ownerFrame);
void layoutFrame(Wnd *w);
void keepMinimum(Wnd *top);        // the smallest size a sizable top-level keeps
void clientResized(Wnd *w, int cx, int cy);
void sendSize(Wnd *w);
COLORREF classFill(Wnd *w);

// Focus and activation.
void focusTo(HWND h, bool byMouse);
void dropFocusOf(Wnd *w);                        // a window (and its children) is going
void activateTop(Wnd *top);                      // the layer's own notion of the active window
void deactivateTop(Wnd *top);
extern HWND g_focus;
extern HWND g_active;

// Keys: the key being delivered to the procedures.
struct KeyCtx {
    HWND target = nullptr;
    bool downReached = false, charReached = false;
    bool hasChar = false;
    Qt::KeyboardModifiers mods;
};
extern KeyCtx *g_keyCtx;
extern bool g_mouseFocus;

// Menus and timers die with their window.
void attachMenu(Wnd *w, HMENU menu);
void menuBarKeyboard(Wnd *top);                  // the menu bar takes the keyboard, as after Alt
void destroyMenu(HMENU menu);
void killAllTimers(Wnd *w);
bool isTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);   // proc runs a live timer of hwnd
HMENU loadMenuRes(const MenuRes *res);

// Texts and input.
int copyText(const std::string &s, char *buf, int max);
std::string windowText(Wnd *w);
void setWindowTextRaw(Wnd *w, const char *text);
bool inputAllowed(Wnd *w);
void paintNow(Wnd *w);             // WM_PAINT when the window has something invalid
// The active window, or while none of ours is (a toolkit dialog has just
// closed), the one that was active last.
HWND lastActiveWindow();
