// Reset, the ways out of the program, and the commands that do nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "engine/curve_state.h"
#include "platform/gdi_host.h"
#include "tests/app/harness.h"
#include "ui/resources/resources.h"
#include "ui/winmain.h"

// Checks how the program ends, how Reset behaves while the animation runs, which commands change
// nothing, and what the entry does when it cannot start. The first three tests run a script
// through runZirkora; the last calls WinMain itself, because no main window appears there for a
// script to wait for. Counts of live bitmaps taken before and after show whether drawing objects
// were released.
TEST(Lifecycle, EveryWayOutEndsWithZero)
{
    enum How { MenuExit, MenuExitByMouse, MenuExitByKeys, CloseBox, AltF4, ExitWhileAnimating };
    for (How how : {MenuExit, MenuExitByMouse, MenuExitByKeys, CloseBox, AltF4, ExitWhileAnimating}) {
        // Taken before the run, since the window makes its buffer inside it.
        const int before = rasterLiveBitmaps();
        bool closed = false;
        int rc = runZirkora([&](HWND hwnd) {
            if (how == ExitWhileAnimating) {
                click(ctl(hwnd, 9));
                // Lets the animation run for a while, so that the exit comes with the timer
                // active.
                settle(120);
            }
            if (how == MenuExit || how == ExitWhileAnimating)
                command(hwnd, 40002);
            else if (how == MenuExitByMouse)
                chooseWithMouse(hwnd, 40002);
            else if (how == MenuExitByKeys)
                chooseWithKeys(hwnd, Qt::Key_F, Qt::Key_X); // File, Exit
            else if (how == CloseBox)
                frame(hwnd)->close();
            else
                QTest::keyClick(frame(hwnd), Qt::Key_F4, Qt::AltModifier);
            settle(20);
            // Has to be read inside the script: the harness closes the window afterwards anyway,
            // so a later check would pass even if the chosen way out had done nothing.
            closed = !IsWindow(hwnd);
        });
        EXPECT_TRUE(closed) << how;
        EXPECT_EQ(rc, 0) << how;
        // The buffer, its context and the pens went with the window.
        EXPECT_EQ(rasterLiveBitmaps(), before) << how;
    }
}

TEST(Lifecycle, ResetWhileAnimatingContinuesFromZero)
{
    runZirkora([](HWND hwnd) {
        type(ctl(hwnd, 4), "5");
        key(hwnd, Qt::Key_Tab);
        click(ctl(hwnd, 8));
        // Written straight into the state to differ from the 10 that Reset must restore.
        cs.t2 = 45;
        click(ctl(hwnd, 9));
        ASSERT_TRUE(cs.anitest);
        settle(200);
        // The second round shows that Reset left the animation running and that it can be sent
        // back to zero again.
        for (int round = 0; round < 2; round++) {
            // Without this the check for 0 after Reset could pass on an angle that had not moved
            // at all.
            ASSERT_NE(cs.t0, 0);
            command(hwnd, 40004);
            EXPECT_EQ(cs.t0, 0);
            EXPECT_EQ(cs.t2, 10);
            EXPECT_EQ(cs.z, 3);
            EXPECT_EQ(cs.ck1, 0);
            EXPECT_EQ(cs.n0, 1);
            EXPECT_EQ(SendMessageA(ctl(hwnd, 6), BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_EQ(SendMessageA(ctl(hwnd, 8), BM_GETCHECK, 0, 0), BST_UNCHECKED);
            EXPECT_TRUE(cs.anitest);
            EXPECT_EQ(SendMessageA(ctl(hwnd, 9), BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_EQ(menuState(hwnd, 40001), (UINT)MFS_GRAYED);
            settle(200);
            EXPECT_GT(cs.t0, 0);
            // A remainder would reveal another start or step: a single step of 45, for example,
            // leaves 5.
            EXPECT_EQ(cs.t0 % 10, 0); // from 0 in steps of 10
        }
    });
}

TEST(Lifecycle, CommandsWithoutEffect)
{
    runZirkora([](HWND hwnd) {
        paintNow(hwnd);
        // A copy by value, so later changes to `cs` do not reach it.
        const CurveState before = cs;
        const std::vector<uint32_t> picture = backBuffer();
        // 202 and 210 lie just outside the focus commands 203 to 209. The codes are sent as
        // messages because a grey item such as 40007 cannot be chosen from the menu.
        for (UINT code : {0u, 1u, 2u, 11u, 102u, 106u, 110u, 202u, 210u, 40000u, 40007u, 40009u, 65535u})
            SendMessageA(hwnd, WM_COMMAND, code, 0);
        paintNow(hwnd);
        EXPECT_EQ(cs.r0_d, before.r0_d);
        EXPECT_EQ(cs.z, before.z);
        EXPECT_EQ(cs.t0, before.t0);
        EXPECT_EQ(cs.anitest, before.anitest);
        EXPECT_EQ(backBuffer(), picture);
        EXPECT_TRUE(IsWindow(hwnd));
        // Help stays grey.
        EXPECT_FALSE(menuAction(hwnd, 40007)->isEnabled());
    });
}

// Only fills the procedure slot of the class registered below; the test creates no window of that
// class.
static LRESULT otherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The class name is taken already: the entry gives up at once with -1 and makes
// no window.
TEST(Lifecycle, EntryReturnsMinusOneWhenTheClassCannotBeRegistered)
{
    // Window classes are told apart by name and module, so the name must be taken under the same
    // instance that WinMain gets.
    HINSTANCE inst = RegisterModule(&zirkRes);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = otherProc;
    wc.hInstance = inst;
    wc.lpszClassName = "ZIRK";
    ASSERT_NE(RegisterClassA(&wc), 0);
    const int before = rasterLiveBitmaps();
    const qsizetype windows = QApplication::topLevelWidgets().size();
    EXPECT_EQ(WinMain(inst, nullptr, nullptr, 0), -1);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    EXPECT_EQ(mainBackBuffer(), nullptr);
    EXPECT_EQ(rasterLiveBitmaps(), before);
    // Frees the name again; otherwise later runs in this process could not register their class
    // either.
    UnregisterClassA("ZIRK", inst);
}
