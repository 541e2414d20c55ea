// The rules of the R, z and e fields as the user meets them, with the steps that
// follow every commit.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <cstdlib>
#include <random>

#include "display/scaling.h"
#include "engine/curve_state.h"
#include "tests/app/figure.h"
#include "tests/app/harness.h"
#include "ui/fields.h"

namespace {
namespace {
// One typed entry with the stored value and the field text expected after Tab. A rejected entry
// carries the default value and text, because the reset before it has put those back.
struct Entry {
    int id;             // 3 R, 4 z, 5 e
    const char *typed;
    double value;       // stored afterwards
    const char *shown;  // field text afterwards
};
} // namespace
// Any id other than 3 and 4 reads e, so pass only the three field ids.
double stored(int id) { return id == 3 ? cs.r0_d : id == 4 ? cs.z : cs.e_d; }
} // namespace

// Pins the limits from both sides. R and e must be above 0 and at most 10000; z is cut to a whole
// number toward zero, must not be 0 and lies within 100 either way. Accepted R and e text stays as
// typed ("1e3"), while z is written back as the stored number, so "2.9" becomes 2 and "+4" shows
// 4.
TEST(Fields, CommitRulesAndEdgeCases)
{
    // Each entry starts from the defaults R 120, z 3, e 20 (Reset between).
    const Entry entries[] = {
        {3, "10000", 10000, "10000"},
        {3, "10000.5", 120, "120"},
        {3, "0", 120, "120"},
        {3, "-1", 120, "120"},
        {3, "abc", 120, "120"},
        {3, "", 120, "120"},
        {3, "  25", 25, "  25"},
        {3, "1e3", 1000, "1e3"},
        {3, "25mm", 25, "25mm"},
        {3, "12.5", 12.5, "12.5"},
        {3, "12.500000", 12.5, "12.500000"},
        {5, "10000", 10000, "10000"},
        {5, "10000.5", 20, "20"},
        {5, "0", 20, "20"},
        {5, "abc", 20, "20"},
        {5, "", 20, "20"},
        {4, "100", 100, "100"},
        {4, "-100", -100, "-100"},
        {4, "101", 3, "3"},
        {4, "0", 3, "3"},
        {4, "0.5", 3, "3"},
        {4, "-0.9", 3, "3"},
        {4, "2.9", 2, "2"},
        {4, "-3.5", -3, "-3"},
        {4, "+4", 4, "4"},
        {4, "abc", 3, "3"},
        {4, "1e1", 10, "10"},
    };
    runZirkora([&](HWND hwnd) {
        for (const Entry &en : entries) {
            // Without the reset a rejected entry would fall back to the value accepted before it,
            // not to the default in the table.
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            type(ctl(hwnd, en.id), QString::fromUtf8(en.typed));
            // Tab takes the focus off the field, and losing the focus is what commits the text.
            key(hwnd, Qt::Key_Tab);
            EXPECT_EQ(stored(en.id), en.value) << en.id << " '" << en.typed << "'";
            EXPECT_EQ(text(ctl(hwnd, en.id)), en.shown) << en.id << " '" << en.typed << "'";
            // The base curve's step count has to follow z without its sign: z -100 needs 100 * n4
            // steps, the same as z 100.
            EXPECT_EQ(cs.n1, std::abs((int)cs.z) * cs.n4);
        }
    });
}

// A rejected entry keeps the stored value but must still rescale, repaint and check the animation,
// as an accepted one does.
TEST(Fields, FollowUpStepsRunAfterARejectedEntryToo)
{
    runZirkora([](HWND hwnd) {
        RECT cr = {};
        GetClientRect(hwnd, &cr);
        // Fits the working radii to the current client height, so the r0 and e saved next are what
        // each commit has to arrive at again.
        scaleRadii(true, cr.bottom);
        const double r0 = cs.r0, e = cs.e;
        paintNow(hwnd);
        const std::vector<uint32_t> before = backBuffer();
        for (const char *bad : {"abc", "0", ""}) {
            cs.r0 = 1; // a stale scale: the commit must recompute it
            type(ctl(hwnd, 5), bad);
            key(hwnd, Qt::Key_Tab);
            EXPECT_EQ(cs.e_d, 20);
            EXPECT_EQ(cs.r0, r0);
            EXPECT_EQ(cs.e, e);
            paintNow(hwnd);
            // The same pixels after each bad entry show that the stale scale did not reach the
            // picture.
            EXPECT_EQ(backBuffer(), before);
        }
        // A running animation whose set can no longer turn stops on a rejected
        // entry as well.
        click(ctl(hwnd, 9));
        ASSERT_TRUE(cs.anitest);
        // The other arguments hand back the current state, so 200 is the one change that can make
        // the animation stop.
        setFigure(cs.r0_d, cs.e_d, cs.z, 200, currentMode(), cs.t0);
        type(ctl(hwnd, 3), "abc");
        key(hwnd, Qt::Key_Tab);
        // R is unchanged, so the stop below comes from the steps after the commit and not from a
        // new value.
        EXPECT_EQ(cs.r0_d, 120);
        EXPECT_FALSE(cs.anitest);
        EXPECT_EQ(SendMessageA(ctl(hwnd, 9), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // A state of 0 is neither checked nor grey: the menu item has to follow the flag and the
        // check box.
        EXPECT_EQ(menuState(hwnd, 40001), 0u);
    });
}

TEST(Fields, AcceptedEntryRescalesAndRepaints)
{
    runZirkora([](HWND hwnd) {
        paintNow(hwnd);
        const std::vector<uint32_t> before = backBuffer();
        type(ctl(hwnd, 5), "40");
        key(hwnd, Qt::Key_Tab);
        // e 40 = R / z: the second fit, 2 r0 + 2 e + 2 r0 / 3 = H - 40, e = r0 / 3.
        RECT cr = {};
        GetClientRect(hwnd, &cr);
        // The divisor is 2/3 + 2 + 2/3 = 10/3. A client area 640 pixels high, for example, would
        // give r0 = 600 / (10/3) = 180 and e = 60.
        EXPECT_DOUBLE_EQ(cs.r0, (cr.bottom - 40) / (2 / 3.0 + 2 + 2 / 3.0));
        EXPECT_DOUBLE_EQ(cs.e, cs.r0 / 3);
        paintNow(hwnd);
        EXPECT_NE(backBuffer(), before);
        // This check works out its radii from R, z, e and the client size, so it does not merely
        // repeat the program's own r0.
        EXPECT_TRUE(showsFigure(hwnd));
    });
}

// The cut is made in bytes before the number is read, so leading blanks use up the length although
// they do not count toward the value.
TEST(Fields, OnlyTheFirst127BytesCount)
{
    struct Case { int spaces; double value; };
    // 125 blanks + "25" is 127 bytes; one blank more cuts the 5 off.
    const Case cases[] = {{125, 25}, {126, 2}};
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            std::string s(c.spaces, ' ');
            s += "25";
            // The text is set directly, without key presses, so the field needs the focus first;
            // otherwise Tab would not commit it.
            SetFocus(ctl(hwnd, 3));
            SetWindowTextA(ctl(hwnd, 3), s.c_str());
            key(hwnd, Qt::Key_Tab);
            EXPECT_EQ(cs.r0_d, c.value) << c.spaces;
        }
    });
}

TEST(Fields, DisplayFormatAndRefreshCommands)
{
    // The value points into the program's state, so each case changes the state behind the field's
    // back and the command has to bring the text up to date.
    struct Case { UINT cmd; double *value; double set; int id; const char *shown; };
    const Case cases[] = {
        {103, &cs.r0_d, 12.5, 3, "12.500000"},
        {103, &cs.r0_d, 0.25, 3, "0.250000"},
        {103, &cs.r0_d, 10000, 3, "10000"},
        {103, &cs.r0_d, 9999.5, 3, "9999.500000"},
        {104, &cs.z, -100, 4, "-100"},
        {105, &cs.e_d, 1e-7, 5, "0.000000"},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            *c.value = c.set;
            // Commands 103 to 105 refresh fields 3 to 5. A whole number is shown without decimals
            // and any other with six, hence "10000" but "9999.500000".
            SendMessageA(hwnd, WM_COMMAND, c.cmd, 0);
            EXPECT_EQ(text(ctl(hwnd, c.id)), c.shown);
        }
        // e is one ten-millionth and reads 0.000000: committing that text is
        // rejected and the value stays.
        SetFocus(ctl(hwnd, 5));
        key(hwnd, Qt::Key_Tab);
        // The text reads as 0, which is out of range for e. Leaving a refreshed field untouched
        // must not replace the small value.
        EXPECT_EQ(cs.e_d, 1e-7);
        EXPECT_EQ(text(ctl(hwnd, 5)), "0.000000");
    });
}

// Covers messages that must not commit, and the focus bounce of command 10 with a field, nothing
// and a button holding the focus.
TEST(Fields, OtherNotificationsAndTheFocusBounce)
{
    runZirkora([](HWND hwnd) {
        // Typing leaves the focus in the field, so 77 is still uncommitted when the notifications
        // arrive.
        type(ctl(hwnd, 3), "77");
        for (UINT code : {3u, 4u, 5u})
            SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(code, EN_CHANGE), 0);
        EXPECT_EQ(cs.r0_d, 120);
        // The bounce commits and leaves the focus where it was.
        SendMessageA(hwnd, WM_COMMAND, 10, 0);
        EXPECT_EQ(cs.r0_d, 77);
        EXPECT_EQ(GetFocus(), ctl(hwnd, 3));
        // No focus at all: nothing happens.
        SetFocus(nullptr);
        SendMessageA(hwnd, WM_COMMAND, 10, 0);
        EXPECT_EQ(GetFocus(), nullptr);
        // A button holding the focus keeps it.
        SetFocus(ctl(hwnd, 9));
        SendMessageA(hwnd, WM_COMMAND, 10, 0);
        EXPECT_EQ(GetFocus(), ctl(hwnd, 9));
        // Giving the focus back to the button must not press it, which would start the animation.
        EXPECT_FALSE(cs.anitest);
    });
}

TEST(Fields, TypedJapaneseAndControlCharacters)
{
    runZirkora([](HWND hwnd) {
        const QString inputs[] = {
            QString::fromUtf8("１２０"), QString::fromUtf8("半径"), QString::fromUtf8("12あ"),
            QString::fromUtf8("あ12"), QString::fromUtf8("ｱﾆﾒｰｼｮﾝ"),
        };
        // A number ends at the first character that cannot belong to it, so "12あ" gives 12. Text
        // that begins with such a character holds no number and leaves the default 120.
        const double want[] = {120, 120, 12, 120, 120};
        for (size_t i = 0; i < std::size(inputs); i++) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            type(ctl(hwnd, 3), inputs[i]);
            key(hwnd, Qt::Key_Tab);
            EXPECT_EQ(cs.r0_d, want[i]) << i;
        }
    });
}

// Whatever lands in a field, the state stays in its ranges and nothing breaks.
TEST(Fields, ControlCharactersSetIntoAField)
{
    // The literals are split after the escape because a hex escape takes in every hex digit that
    // follows: unsplit, the 5 would become part of the character code.
    struct Case { const char *text; double value; };
    // Leading white space is skipped; other control characters stop the number.
    const Case cases[] = {{"\x01" "5", 120}, {"\x1b" "7", 120}, {" 5\x01", 5}, {"6\x7f", 6}};
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            SetFocus(ctl(hwnd, 3));
            // Set directly, so the control characters arrive in the field as they are and not as
            // key presses.
            SetWindowTextA(ctl(hwnd, 3), c.text);
            key(hwnd, Qt::Key_Tab);
            EXPECT_EQ(cs.r0_d, c.value) << c.text;
        }
    });
}

TEST(Fields, AnyTextKeepsTheStateInRange)
{
    runZirkora([](HWND hwnd) {
        // The fixed seed gives the same texts on each run, so the round number in a failure is
        // enough to find its text again.
        std::mt19937 rng(20261220);
        const char *pieces[] = {"1", "9", "0", ".", "-", "+", "e", "E", " ", "\t", "x", "inf",
                                "nan", "0x1p3", "1e308", "1e-320", "あ", "ｱﾆ", "\xff", "\x80", "\x01",
                                "\x7f", "10000", "100", "-100", "1e400"};
        // There is no reset between rounds: each entry meets the state left by the ones before it.
        // The four kinds take turns, 100 rounds each.
        for (int round = 0; round < 400; round++) {
            std::string s;
            int kind = round % 4;
            if (kind == 0) { // random bytes
                // Bytes run from 1 to 255; a zero would end the string early.
                int n = rng() % 200;
                for (int i = 0; i < n; i++)
                    s += (char)(1 + rng() % 255);
            } else if (kind == 1) { // numbers with noise
                int n = 1 + rng() % 8;
                for (int i = 0; i < n; i++)
                    s += pieces[rng() % std::size(pieces)];
            } else if (kind == 2) { // long
                // 200 equal digits go past the 127 bytes that count.
                s.assign(200, (char)('0' + rng() % 10));
            } else {
                // Whole parts from -15000 to 14999 fall on both sides of the limits of all three
                // fields.
                s = std::to_string((int)(rng() % 30000) - 15000) + "." + std::to_string(rng() % 1000);
            }
            int id = 3 + (int)(rng() % 3);
            HWND f = ctl(hwnd, id);
            SetWindowTextA(f, s.c_str());
            // Sends the notification itself, so the commit runs without moving the focus.
            SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
            ASSERT_TRUE(cs.r0_d > 0 && cs.r0_d <= 10000) << round;
            ASSERT_TRUE(cs.e_d > 0 && cs.e_d <= 10000) << round;
            ASSERT_TRUE(cs.z == std::trunc(cs.z) && std::fabs(cs.z) >= 1 && std::fabs(cs.z) <= 100) << round;
            ASSERT_EQ(cs.n1, std::abs((int)cs.z) * cs.n4);
            if (round % 50 == 0)
                paintNow(hwnd);
        }
        // The last paint in the loop was at round 350, so the buffer must catch up before it is
        // compared with the final state.
        paintNow(hwnd);
        EXPECT_TRUE(showsFigure(hwnd));
    });
}

// Calls the reader directly, outside any commit: mode 0 applies the radius rule and mode 1 the
// rule for z.
TEST(Fields, GetValueAloneOnManyStrings)
{
    runZirkora([](HWND hwnd) {
        std::mt19937 rng(7);
        HWND f = ctl(hwnd, 3);
        for (int i = 0; i < 2000; i++) {
            std::string s;
            // Lengths from 0 to 159 cover the empty text and both sides of the 127-byte limit.
            int n = rng() % 160;
            for (int k = 0; k < n; k++)
                s += (char)(1 + rng() % 255);
            SetWindowTextA(f, s.c_str());
            // These starting values must survive a rejected text, so finding them again is a valid
            // outcome.
            double v0 = 42.0, v1 = 3.0;
            getvalue1(f, 0, &v0);
            ASSERT_TRUE(v0 == 42.0 || (v0 > 0 && v0 <= 10000)) << i;
            // The text is set again so that the second call starts from the same bytes, whatever
            // the first left in the field.
            SetWindowTextA(f, s.c_str());
            getvalue1(f, 1, &v1);
            // The cast rejects fractions such as 0.5, which would turn into a z of 0.
            ASSERT_TRUE(v1 == 3.0 || (v1 >= -100 && v1 <= 100 && (int)v1 != 0)) << i;
        }
    });
}
