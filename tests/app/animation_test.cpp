// Starting, refusing and stopping the animation; the angle per repaint; Save As
// grey exactly while it runs; no ticks after it stops.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/curve_state.h"
#include "platform/gdi_host.h"
#include "ui/winmain.h"
#include "tests/app/figure.h"
#include "tests/app/harness.h"

static bool box(HWND hwnd) { return SendMessageA(ctl(hwnd, 9), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The first pixel of the back buffer, as a place for a mark; null when the buffer has no area.
// Callers fetch it again for each access and do not keep it.
static uint32_t *firstPixel()
{
    int w = 0, h = 0, stride = 0;
    uint32_t *px = rasterPixels(mainBackBuffer(), &w, &h, &stride);
    return w > 0 && h > 0 ? px : nullptr;
}

// Flag, check box, Save As, the timer and the ticks agree.
static void expectRunning(HWND hwnd, bool on, const char *what)
{
    using Timers = std::vector<std::pair<UINT_PTR, int>>;
    EXPECT_EQ(cs.anitest, on) << what;
    EXPECT_EQ(box(hwnd), on) << what;
    EXPECT_EQ(menuState(hwnd, 40001), on ? (UINT)MFS_GRAYED : 0u) << what;
    EXPECT_EQ(menuAction(hwnd, 40001)->isEnabled(), !on) << what;
    // Timer 1 of the main window, every 50 ms, exactly while the animation runs.
    const Timers want = on ? Timers{{1, 50}} : Timers{};
    // The whole list is compared, so a second timer, a wrong period or a timer left over would
    // each fail.
    EXPECT_EQ(runningTimers(hwnd), want) << what;
    // A mark in the buffer survives exactly when no tick repaints it.
    paintNow(hwnd);
    // The paint just before clears what was pending; left over, it would wipe the mark and look
    // like a tick after the stop. It also comes before t0 is read, because a paint turns a running
    // figure.
    ASSERT_NE(firstPixel(), nullptr);
    *firstPixel() = 0x123456;
    const int t0 = cs.t0;
    watchMessages(hwnd);
    if (on) {
        // Both are awaited together: a changed angle alone would not show that the figure was
        // drawn. The 5000 ms are a limit, not a delay.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cs.t0 != t0 && *firstPixel() != 0x123456u; }, 5000))
            << what << ": no tick turned and repainted the figure";
        std::vector<WPARAM> ticks = received(WM_TIMER);
        EXPECT_FALSE(ticks.empty()) << what;
        EXPECT_EQ(std::count(ticks.begin(), ticks.end(), 1u), (long)ticks.size()) << what << ": a tick not of timer 1";
    } else {
        // 260 ms is just over five periods of 50 ms, so a timer still running would show.
        settle(260);
        EXPECT_EQ(received(WM_TIMER).size(), 0u) << what << ": the timer still runs";
        EXPECT_EQ(cs.t0, t0) << what << ": ticks after the stop";
        EXPECT_EQ(*firstPixel(), 0x123456u) << what << ": repainted after the stop";
    }
}

TEST(Animation, StartIsRefusedForSetsThatCannotTurn)
{
    struct Case { const char *r, *z, *e; int n4; int mode; bool runs; };
    // Steps are z x n: 5 x 100 = 500 runs, 6 x 84 = 504 does not. The envelope needs z x e / R of
    // at most 1: 3 x 40 / 120 = 1 runs, 3 x 41 / 120 = 1.025 does not. The 504 case has 6 x 20 /
    // 120 = 1, which is allowed, so the steps alone refuse it. With z 1 the mode decides.
    const Case cases[] = {
        {"120", "5", "20", 100, 6, true},   // 500 steps
        {"120", "6", "20", 84, 6, false},   // 504 steps
        {"120", "3", "40", 30, 6, true},    // envelope at equality
        {"120", "3", "41", 30, 6, false},   // no envelope
        {"120", "1", "20", 30, 6, true},
        {"120", "1", "20", 30, 7, false},
        {"120", "1", "20", 30, 8, false},
        {"120", "-1", "20", 30, 7, true},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            type(ctl(hwnd, 3), c.r);
            type(ctl(hwnd, 4), c.z);
            type(ctl(hwnd, 5), c.e);
            // Tab leaves the last field, so that e too is in cs before setFigure passes the values
            // back with the new resolution.
            key(hwnd, Qt::Key_Tab);
            // The resolution has no toolbar field.
            setFigure(cs.r0_d, cs.e_d, cs.z, c.n4, currentMode(), cs.t0);
            click(ctl(hwnd, c.mode));
            click(ctl(hwnd, 9));
            std::string what = std::string("z ") + c.z + " e " + c.e + " n " + std::to_string(c.n4) +
                               " mode " + std::to_string(c.mode);
            expectRunning(hwnd, c.runs, what.c_str());
            // A click toggles: after a refusal it would ask for a start again.
            if (cs.anitest)
                click(ctl(hwnd, 9));
            expectRunning(hwnd, false, "after");
        }
    });
}

TEST(Animation, ChangesThatStopIt)
{
    struct Case { int field; const char *typed; int modeClick; bool stops; };
    // A modeClick of 0 means that no mode is clicked. R 90 keeps the envelope because 3 x 20 / 90
    // is about 0.67.
    const Case cases[] = {
        {4, "7", 0, true},    // z 7: no envelope
        {5, "41", 0, true},   // e 41: no envelope
        {3, "50", 0, true},   // R 50: 3 x 20 / 50 > 1, no envelope
        {3, "90", 0, false},  // R 90: the envelope stays
        {4, "1", 7, true},    // z 1, then "out"
        {4, "1", 8, true},    // z 1, then "all"
        {4, "1", 6, false},   // z 1, then "in"
        {4, "4", 0, false},
        {3, "abc", 0, false}, // rejected: nothing changes, still running
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            click(ctl(hwnd, 6));
            click(ctl(hwnd, 9));
            ASSERT_TRUE(cs.anitest);
            type(ctl(hwnd, c.field), c.typed);
            key(hwnd, Qt::Key_Tab);
            if (c.modeClick)
                click(ctl(hwnd, c.modeClick));
            bool expectStop = c.stops;
            std::string what = std::to_string(c.field) + " " + c.typed + " " + std::to_string(c.modeClick);
            expectRunning(hwnd, !expectStop, what.c_str());
            if (c.field == 4) {
                EXPECT_EQ(text(ctl(hwnd, 4)), c.typed); // the new value stays
            }
            if (cs.anitest)
                click(ctl(hwnd, 9));
        }
    });
}

TEST(Animation, OneStepPerRepaintAndTheWrap)
{
    runZirkora([](HWND hwnd) {
        click(ctl(hwnd, 9));
        ASSERT_TRUE(cs.anitest);
        struct Case { int t0, t2, invalidations, paints, after; };
        // 32399 + 10 = 32409, less 32400 is 9. Three paints of 10 take 100 to 130, while three
        // invalidations before one paint give only 110. A negative angle just moves up: -32399 +
        // 90 = -32309.
        const Case cases[] = {
            {32399, 10, 1, 1, 9},
            {32390, 10, 1, 1, 32400 - 32400}, // 32400 wraps to 0
            {100, 10, 3, 1, 110},             // several invalidations, one paint
            {100, 10, 1, 3, 130},
            {-32399, 90, 1, 1, -32309},
        };
        for (const Case &c : cases) {
            cs.t0 = c.t0;
            cs.t2 = c.t2;
            for (int p = 0; p < c.paints; p++) {
                for (int i = 0; i < c.invalidations; i++)
                    InvalidateRect(hwnd, nullptr, FALSE);
                // UpdateWindow paints within the call, with no message loop in between, so no
                // timer tick adds a step of its own.
                UpdateWindow(hwnd);
            }
            EXPECT_EQ(cs.t0, c.after) << c.t0 << " +" << c.t2;
            EXPECT_TRUE(showsFigure(hwnd));
        }
    });
}

TEST(Animation, TimerTicksTurnTheFigureAndStopWithIt)
{
    runZirkora([](HWND hwnd) {
        click(ctl(hwnd, 9));
        expectRunning(hwnd, true, "on");
        // No number of ticks is assumed, only that the angle has moved on and is a multiple of
        // ten.
        EXPECT_EQ(cs.t0 % 10, 0);
        EXPECT_GT(cs.t0, 0);
        paintNow(hwnd);
        EXPECT_TRUE(showsFigure(hwnd));
        click(ctl(hwnd, 9));
        expectRunning(hwnd, false, "off");
        // The picture stays at the last angle.
        InvalidateRect(hwnd, nullptr, FALSE);
        paintNow(hwnd);
        EXPECT_TRUE(showsFigure(hwnd));
    });
}

TEST(Animation, AnyTimerMessageRepaintsTheDrawingArea)
{
    runZirkora([](HWND hwnd) {
        paintNow(hwnd);
        // The angle is changed directly after a paint, with no invalidation, so a picture at 45
        // must come from the timer message. Its id 77 is not the animation's timer, and with the
        // animation off the angle must stay.
        cs.t0 = 45;
        SendMessageA(hwnd, WM_TIMER, 77, 0);
        paintNow(hwnd);
        EXPECT_TRUE(showsFigure(hwnd));
        EXPECT_EQ(cs.t0, 45);
    });
}

TEST(Animation, CheckBoxFollowsTheFlagOnCommand109)
{
    runZirkora([](HWND hwnd) {
        // The flag is set directly, without a click, so that the box can only follow through
        // command 109.
        cs.anitest = true;
        SendMessageA(hwnd, WM_COMMAND, 109, 0);
        EXPECT_TRUE(box(hwnd));
        cs.anitest = false;
        SendMessageA(hwnd, WM_COMMAND, 109, 0);
        EXPECT_FALSE(box(hwnd));
    });
}
