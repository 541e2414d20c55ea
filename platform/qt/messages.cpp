// Messages: sending, the posted queue and the program's own loop, default handling.
#include "platform/qt/layer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>

#include <deque>

#define SC_CLOSE 0xF060
#define WA_INACTIVE 0

static std::deque<MSG> g_posted;
static bool g_quit = false;
static int g_quitCode = 0;
static int g_modal = 0;

static void wake();
void enterModal()
{
    ++g_modal;
    if (!g_posted.empty())
        wake();
}
void leaveModal() { if (g_modal > 0) --g_modal; }
int modalDepth() { return g_modal; }

LRESULT SendMessageA(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return sendTo(wndOf(h), msg, wp, lp);
}

namespace {
// Delivers what was posted while a nested loop (a dialog) runs instead of GetMessageA.
class PostedPump : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        QtEntry guard;
        while (g_modal > 0 && !g_posted.empty()) {
            MSG m = g_posted.front();
            g_posted.pop_front();
            DispatchMessageA(&m);
        }
        return true;
    }
};
} // namespace

static PostedPump *pump()
{
    static QPointer<QObject> p;
    if (!p && QCoreApplication::instance()) {
        p = new PostedPump;
        p->setParent(QCoreApplication::instance());
    }
    return static_cast<PostedPump *>(p.data());
}

static void wake()
{
    if (g_modal > 0 && pump())
        QCoreApplication::postEvent(pump(), new QEvent(QEvent::User));
    if (auto *d = QAbstractEventDispatcher::instance())
        d->wakeUp();
}

BOOL PostMessageA(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (h && !wndOf(h))
        return FALSE;
    MSG m{};
    m.hwnd = h;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    g_posted.push_back(m);
    wake();
    return TRUE;
}

void PostQuitMessage(int code)
{
    g_quit = true;
    g_quitCode = code;
    wake();
}

BOOL GetMessageA(MSG *msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg)
        return -1;
    for (;;) {
        if (!g_posted.empty()) {
            *msg = g_posted.front();
            g_posted.pop_front();
            return TRUE;
        }
        if (g_quit) {
            g_quit = false;
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = (WPARAM)(intptr_t)g_quitCode;
            return FALSE;
        }
        if (!QCoreApplication::instance()) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            return FALSE;
        }
        if (qtEntryDepth() == 0)      // widgets of windows destroyed in a Qt event
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
}

BOOL TranslateMessage(const MSG *) { return FALSE; }   // characters come with the key event

LRESULT DispatchMessageA(const MSG *m)
{
    if (!m)
        return 0;
    if (m->message == WM_TIMER && m->lParam) {
        // Only the procedure of a live timer is called: any other value would be a jump
        // to wherever it points.
        if (isTimerProc(m->hwnd, m->wParam, (TIMERPROC)m->lParam))
            ((TIMERPROC)m->lParam)(m->hwnd, WM_TIMER, m->wParam, 0);
        return 0;
    }
    if (!m->hwnd)
        return 0;
    return SendMessageA(m->hwnd, m->message, m->wParam, m->lParam);
}

static void eraseBackground(Wnd *w, HDC dc)
{
    if (!w->cls || !w->cls->brush || !dc || !w->widget)
        return;
    COLORREF c;
    if (!rasterBrushColor(w->cls->brush, &c))
        return;
    RECT rc{0, 0, w->widget->width(), w->widget->height()};
    FillRect(dc, &rc, w->cls->brush);
}

// The keys that reach the default: Alt+F4 closes the top-level window, F10 opens
// its menu bar; any other key tells a key being sent that it arrived.
static LRESULT defKey(Wnd *w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_SYSKEYDOWN && wp == VK_F4 && (lp & (1 << 29))) {
        sendTo(topLevelOf(w), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (msg == WM_SYSKEYDOWN && wp == VK_F10 && !(lp & (1 << 29))) {
        menuBarKeyboard(topLevelOf(w));
        return 0;
    }
    if (g_keyCtx && g_keyCtx->target == w->h)
        (msg == WM_CHAR ? g_keyCtx->charReached : g_keyCtx->downReached) = true;
    return 0;
}

// A window that becomes active takes the focus itself; a dialog gets back the
// control that had it.
static void activated(Wnd *w, WPARAM wp)
{
    if (LOWORD(wp) == WA_INACTIVE || w->minimized)
        return;
    Wnd *last = wndOf(w->lastFocus);
    if (w->clsName == "#32770" && last && topLevelOf(last) == w)
        SetFocus(last->h);
    else
        SetFocus(w->h);
}

LRESULT DefWindowProcA(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    Wnd *w = wndOf(h);
    if (!w)
        return 0;
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_CLOSE)
            sendTo(topLevelOf(w), WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
    case WM_CHAR:
        return defKey(w, msg, wp, lp);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        if (!w->cls || !w->cls->brush)
            return 0;
        eraseBackground(w, (HDC)wp);
        return 1;
    case WM_ACTIVATE:
        activated(w, wp);
        return 0;
    case WM_SETTEXT:
        setWindowTextRaw(w, (const char *)lp);
        return TRUE;
    case WM_GETTEXT:
        return copyText(windowText(w), (char *)lp, (int)wp);
    case WM_GETTEXTLENGTH:
        return (LRESULT)windowText(w).size();
    case WM_SETFONT:
        w->font = (HFONT)wp;
        applyFont(w);
        return 0;
    case WM_GETFONT:
        return (LRESULT)w->font;
    }
    return 0;
}
