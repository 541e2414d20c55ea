// Timers: WM_TIMER with the identifier, restart on a second SetTimer, periods missed
// while busy give one message, timers end with their window.
#include "win_fixture.h"

#include <QThread>

using namespace wintest;

TEST_F(WinTest, ABusyHandlerGetsOneTimerMessageAfterIt)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    int ticks = 0;
    g_hook = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
        if (m != WM_TIMER)
            return false;
        EXPECT_EQ(wp, 1u);
        if (++ticks == 1)
            QThread::msleep(300);     // busy for six periods
        *r = 0;
        return true;
    };
    ASSERT_EQ(SetTimer(h, 1, 50, nullptr), 1u);
    ASSERT_TRUE(waitFor([&] { return ticks >= 1; }));
    // Right after the busy handler, one message at most for all the missed periods.
    QElapsedTimer t;
    t.start();
    pump(30);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(KillTimer(h, 1));
    EXPECT_FALSE(KillTimer(h, 1));
    int now = ticks;
    pump(120);
    EXPECT_EQ(ticks, now);
}

TEST_F(WinTest, SettingAnExistingTimerRestartsIt)
{
    HWND h = top();
    int ticks = 0;
    g_hook = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT *) {
        if (m == WM_TIMER)
            ticks++;
        return false;
    };
    SetTimer(h, 7, 150, nullptr);
    pump(100);
    SetTimer(h, 7, 150, nullptr);   // starts its period again
    pump(100);
    EXPECT_EQ(ticks, 0);
    ASSERT_TRUE(waitFor([&] { return ticks >= 1; }));
    KillTimer(h, 7);
}

static int g_procTicks;
static void timerProc(HWND, UINT m, UINT_PTR id, DWORD)
{
    if (m == WM_TIMER && id == 3)
        g_procTicks++;
}

TEST_F(WinTest, TimersWithAProcedureAndTimersDieWithTheirWindow)
{
    HWND h = top();
    g_procTicks = 0;
    SetTimer(h, 3, 10, timerProc);
    ASSERT_TRUE(waitFor([&] { return g_procTicks >= 1; }));
    EXPECT_EQ(count(WM_TIMER), 0);
    SetTimer(h, 4, 10, nullptr);
    DestroyWindow(h);
    int was = g_procTicks;
    g_log.clear();
    pump(60);
    EXPECT_EQ(g_procTicks, was);
    EXPECT_EQ(count(WM_TIMER), 0);
}

// A timer message dispatched by the loop runs the procedure it names only when
// that procedure belongs to a live timer of the window; any other value in it is
// never called.
TEST_F(WinTest, ADispatchedTimerMessageCallsOnlyAProcedureOfALiveTimer)
{
    HWND h = top();
    g_procTicks = 0;
    SetTimer(h, 3, 100000, timerProc);
    struct Case { UINT_PTR id; LPARAM proc; int ticks; };
    for (Case c : {Case{3, (LPARAM)timerProc, 1}, Case{4, (LPARAM)timerProc, 0}, Case{3, (LPARAM)0x12345, 0},
                   Case{3, (LPARAM)&g_procTicks, 0}}) {
        SCOPED_TRACE(c.id);
        g_procTicks = 0;
        MSG m{};
        m.hwnd = h;
        m.message = WM_TIMER;
        m.wParam = c.id;
        m.lParam = c.proc;
        DispatchMessageA(&m);
        EXPECT_EQ(g_procTicks, c.ticks);
    }
    KillTimer(h, 3);
    g_procTicks = 0;
    MSG m{h, WM_TIMER, 3, (LPARAM)timerProc, 0, {}};
    DispatchMessageA(&m);
    EXPECT_EQ(g_procTicks, 0);
}
