// The version box: how it ends and what it leaves alone, also with the animation
// running behind it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstring>

#include "engine/curve_state.h"
#include "platform/qt/qwin.h"
#include "tests/app/dialogs.h"
#include "tests/app/figure.h"
#include "tests/app/harness.h"

// Equality is exact, since nothing may recompute these fields while the box is open. anitest is
// compared before t0 is let off, so a box that started or stopped the animation still fails.
static bool sameState(const CurveState &a, const CurveState &b)
{
    return a.z == b.z && a.r0 == b.r0 && a.e == b.e && a.n0 == b.n0 && a.n1 == b.n1 && a.n4 == b.n4 &&
           a.ck1 == b.ck1 && a.t2 == b.t2 && a.r0_d == b.r0_d && a.e_d == b.e_d && a.anitest == b.anitest &&
           (a.anitest || a.t0 == b.t0); // a running animation turns the angle
}

TEST(About, OkGivesOneTheCloseBoxTwoAndNothingChanges)
{
    enum How { ClickOk, EnterKey, EscapeKey, CloseBox };
    struct Case { bool byKeys; bool animating; How how; INT_PTR want; };
    // Escape is expected to end like OK, with 1; only the close box gives 2.
    const Case cases[] = {
        {true, false, ClickOk, 1},  {false, false, CloseBox, 2}, {false, true, ClickOk, 1},
        {true, true, CloseBox, 2},  {false, false, EnterKey, 1}, {false, false, EscapeKey, 1},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            click(ctl(hwnd, 7));
            // Control 9 toggles, so it is clicked only when the flag is not yet what the case
            // wants.
            if (c.animating != cs.anitest)
                click(ctl(hwnd, 9));
            ASSERT_EQ(cs.anitest, c.animating);
            const CurveState before = cs;
            const UINT saveAs = menuState(hwnd, 40001), fit = menuState(hwnd, 40005);
            std::string what = std::to_string(c.how) + (c.byKeys ? " keys" : " menu") +
                               (c.animating ? " animating" : "");
            auto open = [&] {
                if (c.byKeys)
                    menuKeys(hwnd, Qt::Key_H, Qt::Key_A);
                else
                    command(hwnd, 40008);
            };
            INT_PTR r = withDialog(open, [&](HWND dlg) {
                // The key cases below depend on this: they send Return or Escape to whatever has
                // the focus.
                EXPECT_EQ(GetFocus(), item(dlg, 1)) << what;
                // The main window is disabled while the box is open, and must be enabled again
                // once it has ended, which is checked further down.
                EXPECT_FALSE(IsWindowEnabled(hwnd)) << what;
                if (c.animating) {
                    // The figure turns behind the box and is repainted.
                    int t0 = cs.t0;
                    // t0 is read before this paint, since a paint also turns a running figure; 250
                    // ms then leaves room for about five ticks of a 50 ms timer.
                    paintNow(hwnd);
                    settle(250);
                    EXPECT_NE(cs.t0, t0) << what;
                    EXPECT_TRUE(showsFigure(hwnd)) << what;
                }
                if (c.how == ClickOk)
                    clickButton(item(dlg, 1));
                else if (c.how == EnterKey)
                    QTest::keyClick(widgetOf(GetFocus()), Qt::Key_Return);
                else if (c.how == EscapeKey)
                    QTest::keyClick(widgetOf(GetFocus()), Qt::Key_Escape);
                else
                    closeBox(dlg);
                // Checked before the callback returns, so it is the click or key itself that must
                // have ended the box.
                EXPECT_TRUE(ended(dlg)) << what;
            });
            EXPECT_EQ(r, c.want) << what;
            EXPECT_TRUE(sameState(before, cs)) << what;
            EXPECT_EQ(menuState(hwnd, 40001), saveAs) << what;
            EXPECT_EQ(menuState(hwnd, 40005), fit) << what;
            EXPECT_TRUE(IsWindowEnabled(hwnd)) << what;
            if (c.animating) {
                // The angle is read afresh, so that turns made behind the box cannot pass for
                // turning after it.
                int t0 = cs.t0;
                settle(200);
                EXPECT_NE(cs.t0, t0) << what << ": still turning after the box";
                click(ctl(hwnd, 9));
            }
            // The main window takes keys again: Tab enters the toolbar.
            SetFocus(hwnd);
            key(hwnd, Qt::Key_Tab);
            EXPECT_EQ(GetFocus(), ctl(hwnd, 3)) << what;
        }
    });
}
