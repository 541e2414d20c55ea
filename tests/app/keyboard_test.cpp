// The toolbar's own keyboard ring, Enter, the arrows and Space, and the mode
// following the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstring>

#include "engine/curve_state.h"
#include "platform/qt/qwin.h"
#include "tests/app/figure.h"
#include "tests/app/harness.h"

// Sends keys, clicks and messages to toolbar controls 3 to 9 and checks where the focus goes and
// what changes in the shared curve state `cs`. Each test gives a script to runZirkora, which runs
// it inside the program's own loop, so the checks see the state between two inputs. modeName()
// turns `cs` into the text of the matching mode button, and the tests compare it with the button
// checks to show that both agree.
static const char *modeName()
{
    // n0 has to be looked at first: "all" is held as ck1 1 with n0 2, so a test of ck1 alone would
    // report it as "out".
    if (cs.n0 == 2)
        return "all";
    return cs.ck1 == 1 ? "out" : "in";
}

TEST(Toolbar, TypingTakesEffectOnlyWhenTheFieldIsLeft)
{
    runZirkora([](HWND hwnd) {
        paintNow(hwnd);
        const std::vector<uint32_t> before = backBuffer();
        type(ctl(hwnd, 3), "200");
        // Gives the loop time to act on the typed text, so a commit or repaint that came too early
        // would show in the checks below.
        settle();
        paintNow(hwnd);
        EXPECT_EQ(cs.r0_d, 120);
        EXPECT_EQ(backBuffer(), before);
        EXPECT_EQ(GetFocus(), ctl(hwnd, 3));
        key(hwnd, Qt::Key_Tab);
        EXPECT_EQ(cs.r0_d, 200);
        EXPECT_EQ(GetFocus(), ctl(hwnd, 4));
        EXPECT_EQ(text(ctl(hwnd, 3)), "200");
        // The picture is compared only after pending paints have run; before that the buffer could
        // still hold the figure for R 120.
        paintNow(hwnd);
        EXPECT_NE(backBuffer(), before);
        EXPECT_TRUE(showsFigure(hwnd));
    });
}

TEST(Toolbar, TabRingFollowsTheMode)
{
    // Shift+Tab on a real X11 keyboard arrives as Backtab with Shift.
    struct Case { int modeId; int key; int mods; std::vector<int> ring; };
    // Each ring is the walk from field 3 back to field 3. Only the checked mode button is a stop:
    // with 7 checked, Tab gives 4, 5, 7, 9, 3 and skips 6 and 8; with Shift the same stops come in
    // reverse.
    const Case cases[] = {
        {7, Qt::Key_Tab, 0, {4, 5, 7, 9, 3}},
        {7, Qt::Key_Tab, Qt::ShiftModifier, {9, 7, 5, 4, 3}},
        {6, Qt::Key_Tab, 0, {4, 5, 6, 9, 3}},
        {8, Qt::Key_Tab, Qt::ShiftModifier, {9, 8, 5, 4, 3}},
        {6, Qt::Key_Backtab, Qt::ShiftModifier, {9, 6, 5, 4, 3}},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            click(ctl(hwnd, c.modeId));
            // The ring depends on the checked button, so a wrong one makes the rest pointless. A
            // failing ASSERT leaves the script, not the enclosing test body.
            ASSERT_EQ(SendMessageA(ctl(hwnd, c.modeId), BM_GETCHECK, 0, 0), BST_CHECKED);
            // The rings are written down from field 3 on, so the walk must not start at the button
            // just clicked.
            SetFocus(ctl(hwnd, 3));
            for (int id : c.ring) {
                key(hwnd, c.key, c.mods);
                EXPECT_EQ(GetFocus(), ctl(hwnd, id)) << "mode " << c.modeId << " mods " << c.mods;
            }
            // Tab lands on the checked button: the mode never changes on the way.
            EXPECT_EQ(SendMessageA(ctl(hwnd, c.modeId), BM_GETCHECK, 0, 0), BST_CHECKED);
        }
    });
}

TEST(Toolbar, ArrowsMoveTheModeWithTheFocus)
{
    struct Step { int key; int focus; const char *mode; };
    // The steps build on each other, so their order matters. The walk goes 6, 7, 8 and stays at 8,
    // then back to 6 and stays there: the arrows stop at both ends and do not wrap round. Down
    // acts like Right, and Up like Left.
    const Step steps[] = {
        {Qt::Key_Right, 7, "out"}, {Qt::Key_Right, 8, "all"}, {Qt::Key_Right, 8, "all"},
        {Qt::Key_Left, 7, "out"},  {Qt::Key_Left, 6, "in"},   {Qt::Key_Left, 6, "in"},
        {Qt::Key_Down, 7, "out"},  {Qt::Key_Down, 8, "all"},  {Qt::Key_Up, 7, "out"},
        {Qt::Key_Up, 6, "in"},     {Qt::Key_Up, 6, "in"},
    };
    runZirkora([&](HWND hwnd) {
        SetFocus(ctl(hwnd, 6));
        for (const Step &s : steps) {
            key(hwnd, s.key);
            EXPECT_EQ(GetFocus(), ctl(hwnd, s.focus));
            EXPECT_STREQ(modeName(), s.mode);
            for (int id = 6; id <= 8; id++)
                EXPECT_EQ(SendMessageA(ctl(hwnd, id), BM_GETCHECK, 0, 0), id == s.focus ? 1 : 0);
        }
    });
}

// The arrows start from the current mode, not from the button that has the
// focus: Reset from the menu leaves the focus on "all" with the mode back at "in".
TEST(Toolbar, ArrowsAndSpaceGoByTheModeNotByTheFocusedButton)
{
    struct Case { int key; int focus; const char *mode; };
    const Case cases[] = {
        {Qt::Key_Right, 7, "out"}, // from "in", not from "all"
        {Qt::Key_Down, 7, "out"},
        {Qt::Key_Left, 8, "in"},   // "in" has no left neighbour: nothing moves
        {Qt::Key_Up, 8, "in"},
        {Qt::Key_Space, 8, "all"}, // Space selects the focused button
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            click(ctl(hwnd, 8));
            ASSERT_EQ(GetFocus(), ctl(hwnd, 8));
            // Resets the mode without moving the focus. The two ASSERTs after it make sure that
            // focus and mode really differ before the key is sent; otherwise the case would prove
            // nothing.
            command(hwnd, 40004);
            ASSERT_STREQ(modeName(), "in");
            ASSERT_EQ(GetFocus(), ctl(hwnd, 8));
            key(hwnd, c.key);
            EXPECT_EQ(GetFocus(), ctl(hwnd, c.focus)) << c.key;
            EXPECT_STREQ(modeName(), c.mode) << c.key;
            // The expected button follows from the mode, not from the focus: after Left the focus
            // is still on 8, yet 6 must be the checked one.
            for (int id = 6; id <= 8; id++)
                EXPECT_EQ(SendMessageA(ctl(hwnd, id), BM_GETCHECK, 0, 0),
                          std::strcmp(c.mode, "in") == 0 ? id == 6 : std::strcmp(c.mode, "out") == 0 ? id == 7 : id == 8)
                    << c.key << " " << id;
        }
    });
}

TEST(Toolbar, ClickingAModeButtonSetsTheMode)
{
    struct Case { int id; int ck1; int n0; };
    // The order makes each click change something: "all" raises n0 to 2, "out" lowers it to 1 with
    // ck1 kept, "in" clears ck1, and the last "all" has to set both again.
    const Case cases[] = {{8, 1, 2}, {7, 1, 1}, {6, 0, 1}, {8, 1, 2}};
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            click(ctl(hwnd, c.id));
            EXPECT_EQ(cs.ck1, c.ck1);
            EXPECT_EQ(cs.n0, c.n0);
            paintNow(hwnd);
            EXPECT_TRUE(showsFigure(hwnd)) << c.id;
            // Counts the checked buttons, so that one left checked from the case before is
            // noticed.
            int checked = 0;
            for (int id = 6; id <= 8; id++)
                checked += SendMessageA(ctl(hwnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
            EXPECT_EQ(checked, 1);
        }
    });
}

// A button is its whole rectangle: a click beside its text counts as well.
TEST(Toolbar, ButtonsClickAnywhereInTheirRectangle)
{
    struct Case { int id; QPoint at; const char *mode; bool animating; };
    // Points are relative to the button itself. They lie near the edges: (64, 19) is the last
    // pixel of the 65 by 20 check box. The two rows for 9 belong together, the first switching the
    // animation on and the second off, with the mode still "in" from the row before.
    const Case cases[] = {
        {7, QPoint(38, 18), "out", false}, {8, QPoint(39, 1), "all", false},
        {6, QPoint(36, 10), "in", false},  {9, QPoint(63, 2), "in", true},
        {9, QPoint(64, 19), "in", false},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            QWidget *w = widgetOf(ctl(hwnd, c.id));
            ASSERT_NE(w, nullptr);
            // The harness's click() aims at the indicator, so the point is passed to the widget
            // directly here.
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, c.at);
            EXPECT_STREQ(modeName(), c.mode) << c.id;
            EXPECT_EQ(cs.anitest, c.animating) << c.id;
            EXPECT_EQ(SendMessageA(ctl(hwnd, 9), BM_GETCHECK, 0, 0), c.animating ? BST_CHECKED : BST_UNCHECKED);
        }
    });
}

TEST(Toolbar, EnterCommitsInPlace)
{
    runZirkora([](HWND hwnd) {
        type(ctl(hwnd, 4), "5");
        // Still the old value: typing alone commits nothing, so the 5 seen below comes from
        // Return.
        EXPECT_EQ(cs.z, 3);
        key(hwnd, Qt::Key_Return);
        EXPECT_EQ(cs.z, 5);
        EXPECT_EQ(cs.n1, 150);
        EXPECT_EQ(GetFocus(), ctl(hwnd, 4));
        paintNow(hwnd);
        EXPECT_TRUE(showsFigure(hwnd));
    });
}

TEST(Toolbar, EnterAndSpaceOnTheButtons)
{
    runZirkora([](HWND hwnd) {
        // Enter on a mode button does nothing; Space keeps the checked one.
        SetFocus(ctl(hwnd, 6));
        key(hwnd, Qt::Key_Return);
        EXPECT_EQ(GetFocus(), ctl(hwnd, 6));
        EXPECT_STREQ(modeName(), "in");
        key(hwnd, Qt::Key_Space);
        EXPECT_STREQ(modeName(), "in");
        EXPECT_EQ(SendMessageA(ctl(hwnd, 6), BM_GETCHECK, 0, 0), BST_CHECKED);

        // Space on the check box switches the animation; Enter there only bounces.
        SetFocus(ctl(hwnd, 9));
        key(hwnd, Qt::Key_Space);
        EXPECT_TRUE(cs.anitest);
        // The box is on at this point, so a Return that toggled it as Space does would switch the
        // animation off and be caught.
        key(hwnd, Qt::Key_Return);
        EXPECT_TRUE(cs.anitest);
        EXPECT_EQ(GetFocus(), ctl(hwnd, 9));
        key(hwnd, Qt::Key_Space);
        EXPECT_FALSE(cs.anitest);
    });
}

TEST(Toolbar, FieldsNeverTakeTabOrCarriageReturn)
{
    runZirkora([](HWND hwnd) {
        for (int id = 3; id <= 5; id++) {
            HWND f = ctl(hwnd, id);
            SetFocus(f);
            std::string before = text(f);
            // Tab (9) and carriage return (13) are sent as characters straight to the field, past
            // the key handling, so the field's own procedure has to drop them.
            SendMessageA(f, WM_CHAR, 9, 0);
            SendMessageA(f, WM_CHAR, 13, 0);
            EXPECT_EQ(text(f), before);
            EXPECT_EQ(GetFocus(), f);
        }
    });
}

TEST(Toolbar, FocusCommandsGoToEachControl)
{
    runZirkora([](HWND hwnd) {
        // A code is the control's identifier plus 200, so 203 goes to field 3 and 209 to the check
        // box. Counting upwards, 208 is the last code that reaches a mode button, which is why the
        // mode ends at "all".
        for (int code = 203; code <= 209; code++) {
            SendMessageA(hwnd, WM_COMMAND, code, 0);
            EXPECT_EQ(GetFocus(), ctl(hwnd, code - 200)) << code;
        }
        // 207 lands on "out", which selects itself.
        EXPECT_STREQ(modeName(), "all");
    });
}
