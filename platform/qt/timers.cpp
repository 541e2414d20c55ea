// Timers: QTimer per identifier; a period missed while the program was busy is not
// repeated, so several periods give one WM_TIMER.
#include "platform/qt/layer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <map>

namespace {
// Runs one parentless QTimer per identifier, kept in the window's own map or, without a window, in
// a map shared here. Each tick enters through a QtEntry guard, finds its window or entry again by
// handle or identifier, and calls the procedure or sends WM_TIMER. Timers leave through dropTimer,
// which defers deletion while Qt is on the stack. The procedure is also stored with the timer so
// that isTimerProc can vouch for a posted WM_TIMER before it is dispatched.
struct FreeTimer { QTimer *t; TIMERPROC proc; };
} // namespace
static std::map<UINT_PTR, FreeTimer> g_freeTimers;   // timers without a window
static UINT_PTR g_nextFreeId = 0x7F00;

static void dropTimer(QTimer *t)
{
    t->stop();
    if (qtEntryDepth() > 0)
        t->deleteLater();     // it may be the timer whose tick is running now
    else
        delete t;
}

static DWORD tick() { return (DWORD)QDateTime::currentMSecsSinceEpoch(); }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc)
{
    if (!QCoreApplication::instance())
        return 0;
    if (!hwnd) {
        // Without a window the layer picks the identifier.
        UINT_PTR nid = g_nextFreeId++;
        auto *t = new QTimer;
        t->setTimerType(Qt::CoarseTimer);
        QObject::connect(t, &QTimer::timeout, t, [nid] {
            QtEntry guard;
            // Looked up by identifier, not held by reference, because the entry may have been
            // erased by KillTimer.
            auto it = g_freeTimers.find(nid);
            if (it != g_freeTimers.end() && it->second.proc)
                it->second.proc(nullptr, WM_TIMER, nid, tick());
        });
        g_freeTimers[nid] = FreeTimer{t, proc};
        t->start((int)ms);
        return nid;
    }
    Wnd *w = wndOf(hwnd);
    if (!w)
        return 0;
    QTimer *t;
    auto it = w->timers.find(id);
    if (it != w->timers.end()) {
        t = it->second;
        // Drops the old tick handler. Without this a timer set twice would run both the old and
        // the new procedure on each tick.
        t->disconnect();
    } else {
        t = new QTimer;
        t->setTimerType(Qt::PreciseTimer);
        w->timers[id] = t;
    }
    // The handler's captured procedure cannot be read back, so a copy is kept here for isTimerProc
    // to compare.
    t->setProperty("zkProc", QVariant((qulonglong)(uintptr_t)proc));
    QObject::connect(t, &QTimer::timeout, t, [hwnd, id, proc] {
        QtEntry guard;
        Wnd *w = wndOf(hwnd);
        if (!w)
            return;
        if (proc)
            proc(hwnd, WM_TIMER, id, tick());
        else
            sendTo(w, WM_TIMER, id, 0);
    });
    t->start((int)ms);   // setting an existing identifier starts its period again
    // Zero is the failure result, so a timer with identifier 0 reports 1; it stays filed under 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    if (!hwnd) {
        auto it = g_freeTimers.find(id);
        if (it == g_freeTimers.end())
            return FALSE;
        dropTimer(it->second.t);
        g_freeTimers.erase(it);
        return TRUE;
    }
    Wnd *w = wndOf(hwnd);
    if (!w)
        return FALSE;
    auto it = w->timers.find(id);
    if (it == w->timers.end())
        return FALSE;
    dropTimer(it->second);
    w->timers.erase(it);
    return TRUE;
}

bool isTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc)
{
    if (!proc)
        return false;
    if (!hwnd) {
        auto it = g_freeTimers.find(id);
        return it != g_freeTimers.end() && it->second.proc == proc;
    }
    Wnd *w = wndOf(hwnd);
    if (!w)
        return false;
    auto it = w->timers.find(id);
    return it != w->timers.end() && it->second->property("zkProc").toULongLong() == (qulonglong)(uintptr_t)proc;
}

// DestroyWindow calls this before WM_NCDESTROY. The timers have no Qt parent, so deleting the
// window's widgets would not stop them.
void killAllTimers(Wnd *w)
{
    for (auto &p : w->timers)
        dropTimer(p.second);
    w->timers.clear();
}
