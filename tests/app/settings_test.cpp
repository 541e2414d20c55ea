// The settings dialog driven with real keys and clicks: opening fills it from the
// state, every control changes the state at once and the main window follows, and
// every way of closing keeps the changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <string>

#include "engine/curve_state.h"
#include "platform/qt/qwin.h"
#include "tests/app/dialogs.h"
#include "tests/app/figure.h"
#include "tests/app/harness.h"

// The keys go where the focus is.
static void press(int k, int mods = 0)
{
    QWidget *w = widgetOf(GetFocus());
    QTest::keyClick(w ? w : QApplication::focusWidget(), (Qt::Key)k, (Qt::KeyboardModifiers)mods);
}

static bool checked(HWND h) { return SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED; }

static INT_PTR settings(HWND hwnd, const std::function<void(HWND)> &body)
{
    return withDialog([hwnd] { command(hwnd, 40006); }, body);
}

// The flag, both boxes, the timer's mark on Save As agree, as `on` says.
static void expectAnimation(HWND hwnd, HWND dlg, bool on, const std::string &what)
{
    EXPECT_EQ(cs.anitest, on) << what;
    EXPECT_EQ(checked(item(dlg, 40012)), on) << what;
    EXPECT_EQ(checked(ctl(hwnd, 9)), on) << what;
    EXPECT_EQ(menuState(hwnd, 40001), on ? (UINT)MFS_GRAYED : 0u) << what;
}

// What the dialog shows: the fields R, z, e, the read-outs and bars of n and t2,
// and the checked mode button.
static void expectShown(HWND dlg, const char *r, const char *z, const char *e, int n4, int t2, int mode)
{
    EXPECT_EQ(text(item(dlg, 40023)), r);
    EXPECT_EQ(text(item(dlg, 40024)), z);
    EXPECT_EQ(text(item(dlg, 40025)), e);
    EXPECT_EQ(text(item(dlg, 40013)), std::to_string(n4));
    EXPECT_EQ(text(item(dlg, 40015)), std::to_string(t2));
    EXPECT_EQ(barPos(item(dlg, 40010)), n4);
    EXPECT_EQ(barPos(item(dlg, 40014)), t2);
    for (int id = 40018; id <= 40020; id++)
        EXPECT_EQ(checked(item(dlg, id)), id == mode) << id;
}

TEST(Settings, OpensByItsKeysFilledFromTheStateAndEnterClosesAtOnce)
{
    // The toolbar's mode button → the dialog's.
    struct Case { int toolbarMode, dialogMode; };
    const Case cases[] = {{6, 40018}, {7, 40019}, {8, 40020}};
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            click(ctl(hwnd, c.toolbarMode));
            SCOPED_TRACE(c.toolbarMode);
            type(ctl(hwnd, 4), "-2.5");
            key(hwnd, Qt::Key_Tab);
            INT_PTR r = withDialog([hwnd] { menuKeys(hwnd, Qt::Key_E, Qt::Key_P); }, [&](HWND dlg) {
                EXPECT_EQ(GetFocus(), item(dlg, 2)) << "the focus starts on OK";
                expectShown(dlg, "120", "-2", "20", 30, 10, c.dialogMode);
                EXPECT_TRUE(checked(item(dlg, 40022)));
                EXPECT_FALSE(checked(item(dlg, 40012)));
                press(Qt::Key_Return);
                EXPECT_TRUE(ended(dlg));
            });
            EXPECT_EQ(r, 2) << c.toolbarMode;
        }
    });
}

// Enter in a field gives the hidden default button's command: the field commits
// and the dialog stays; the toolbar shows the new value and the figure follows.
TEST(Settings, EnterInAFieldCommitsAndKeepsTheDialog)
{
    struct Case { int field; const char *typed; const char *shown; int toolbar; const char *toolbarShows; };
    const Case cases[] = {
        {40024, "7", "7", 4, "7"},
        {40024, "2.9", "2", 4, "2"},                 // z keeps its whole part
        {40024, "0", "3", 4, "3"},                   // rejected: the old value again
        {40023, "abc", "120", 3, "120"},
        {40025, "25.5", "25.5", 5, "25.500000"},     // the toolbar shows the stored value
        {40023, "80", "80", 3, "80"},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            settings(hwnd, [&](HWND dlg) {
                HWND f = item(dlg, c.field);
                type(f, c.typed);
                press(Qt::Key_Return);
                EXPECT_FALSE(ended(dlg)) << c.typed;
                EXPECT_EQ(GetFocus(), f) << c.typed;
                EXPECT_EQ(text(f), c.shown) << c.typed;
                EXPECT_EQ(text(ctl(hwnd, c.toolbar)), c.toolbarShows) << c.typed;
                paintNow(hwnd);
                EXPECT_TRUE(showsFigure(hwnd)) << c.typed;
                press(Qt::Key_Escape);
            });
        }
        EXPECT_EQ(cs.r0_d, 80);
        SendMessageA(hwnd, WM_COMMAND, 40004, 0);
        settings(hwnd, [&](HWND dlg) {
            type(item(dlg, 40024), "7");
            press(Qt::Key_Return);
            EXPECT_EQ(cs.z, 7);
            EXPECT_EQ(cs.n1, 7 * 30);
            press(Qt::Key_Escape);
        });
    });
}

// Tab runs through exactly the template's tab stops in order: the mode group has
// none, the arrows reach it and move within it, and the mode follows.
TEST(Settings, TabOrderAndTheArrowsInTheModeGroup)
{
    runZirkora([&](HWND hwnd) {
        settings(hwnd, [&](HWND dlg) {
            const int ring[] = {40023, 40024, 40025, 40010, 40014, 40016, 40017,
                                40012, 40022, 40026, 40027, 40021, 1, 2};
            for (int id : ring) {
                press(Qt::Key_Tab);
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
            }
            press(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1);

            SetFocus(item(dlg, 40018));
            struct Step { int key; int focus; int ck1, n0; };
            const Step steps[] = {{Qt::Key_Right, 40019, 1, 1}, {Qt::Key_Down, 40020, 1, 2},
                                  {Qt::Key_Right, 40018, 0, 1}, {Qt::Key_Left, 40020, 1, 2},
                                  {Qt::Key_Up, 40019, 1, 1}};
            for (const Step &s : steps) {
                press(s.key);
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus);
                EXPECT_TRUE(checked(item(dlg, s.focus))) << s.focus;
                EXPECT_TRUE(checked(ctl(hwnd, s.focus - 40012))) << "the toolbar follows " << s.focus;
                EXPECT_EQ(cs.ck1, s.ck1) << s.focus;
                EXPECT_EQ(cs.n0, s.n0) << s.focus;
            }
            // Tab leaves the group for the next tab stop, and comes back past it.
            press(Qt::Key_Tab);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), 40010);
            press(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), 40025);
            EXPECT_EQ(cs.ck1, 1);
            EXPECT_EQ(cs.n0, 1);
            press(Qt::Key_Escape);
        });
    });
}

// A scroll bar reached by Tab shows the focus: the style's focus frame, changed
// pixels along all four edges; the frame goes with the focus.
TEST(Settings, AFocusedScrollBarShowsAFrame)
{
    struct Case { int bar, from, next; };
    const Case cases[] = {{40010, 40025, 40014}, {40014, 40010, 40016}};
    runZirkora([&](HWND hwnd) {
        settings(hwnd, [&](HWND dlg) {
            for (const Case &c : cases) {
                QWidget *w = widgetOf(item(dlg, c.bar));
                SetFocus(item(dlg, c.next));
                settle();
                const QImage plain = w->grab().toImage();
                SetFocus(item(dlg, c.from));
                press(Qt::Key_Tab);
                settle();
                ASSERT_EQ(GetFocus(), item(dlg, c.bar));
                const QImage focused = w->grab().toImage();
                ASSERT_EQ(focused.size(), plain.size());
                // Which sides of the bar changed.
                const int ring = 2, W = plain.width(), H = plain.height();
                bool top = false, bottom = false, left = false, right = false;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        if (plain.pixel(x, y) == focused.pixel(x, y))
                            continue;
                        top = top || y < ring;
                        bottom = bottom || y >= H - ring;
                        left = left || x < ring;
                        right = right || x >= W - ring;
                    }
                EXPECT_TRUE(top && bottom && left && right) << c.bar << ": no frame all round";

                press(Qt::Key_Tab);
                settle();
                ASSERT_EQ(GetFocus(), item(dlg, c.next));
                EXPECT_EQ(w->grab().toImage(), plain) << c.bar << ": the frame stays";
            }
            press(Qt::Key_Escape);
        });
    });
}

// Real clicks and keys on the two bars. The bars reach 1..100 and 1..90 (their
// maxima 109 and 99 less the page of 10, plus one).
TEST(Settings, ScrollBarsKeepTheirValueInRange)
{
    enum How { ClickLeftArrow, ClickRightArrow, ClickLeftOfThumb, ClickRightOfThumb, KeyEnd, KeyHome, KeyPgDn, KeyPgUp };
    struct Case { int bar; int start; How how; int want; };
    const Case cases[] = {
        {40010, 95, ClickRightOfThumb, 100}, {40010, 95, KeyPgDn, 100},
        {40010, 30, KeyEnd, 100},            {40010, 1, ClickLeftArrow, 1},
        {40010, 50, ClickRightArrow, 51},    {40010, 50, KeyHome, 1},
        {40010, 50, ClickLeftOfThumb, 40},
        {40014, 10, KeyEnd, 90},             {40014, 5, ClickLeftOfThumb, 1},
        {40014, 5, KeyPgUp, 1},              {40014, 89, ClickRightArrow, 90},
        {40014, 90, ClickRightArrow, 90},    {40014, 10, ClickRightOfThumb, 20},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            if (c.bar == 40010)
                cs.n4 = c.start;
            else
                cs.t2 = c.start;
            std::string what = std::to_string(c.bar) + " from " + std::to_string(c.start) + " by " +
                               std::to_string(c.how);
            settings(hwnd, [&](HWND dlg) {
                HWND bar = item(dlg, c.bar);
                QWidget *w = widgetOf(bar);
                ASSERT_EQ(barPos(bar), c.start) << what;
                const int part[] = {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                    QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage};
                const int keys[] = {Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp};
                if (c.how <= ClickRightOfThumb) {
                    QRect r = barPart(bar, part[c.how]);
                    ASSERT_FALSE(r.isEmpty()) << what;
                    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, r.center());
                } else {
                    SetFocus(bar);
                    press(keys[c.how - KeyEnd]);
                }
                int value = c.bar == 40010 ? cs.n4 : cs.t2;
                EXPECT_EQ(value, c.want) << what;
                EXPECT_EQ(barPos(bar), c.want) << what;
                EXPECT_EQ(text(item(dlg, c.bar == 40010 ? 40013 : 40015)), std::to_string(c.want)) << what;
                if (c.bar == 40010) {
                    EXPECT_EQ(cs.n1, 3 * c.want) << what;
                    paintNow(hwnd);
                    EXPECT_TRUE(showsFigure(hwnd)) << what;
                } else {
                    EXPECT_EQ(cs.n4, 30) << what;
                }
                press(Qt::Key_Escape);
            });
        }
    });
}

// Dragging the thumb changes nothing until it is released; then the value is
// where it was let go.
TEST(Settings, DraggingTheThumbTakesEffectOnRelease)
{
    runZirkora([&](HWND hwnd) {
        settings(hwnd, [&](HWND dlg) {
            HWND bar = item(dlg, 40010);
            QWidget *w = widgetOf(bar);
            QRect thumb = barPart(bar, QStyle::SC_ScrollBarSlider);
            ASSERT_FALSE(thumb.isEmpty());
            QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, thumb.center());
            QTest::mouseMove(w, thumb.center() + QPoint(20, 0));
            EXPECT_EQ(cs.n4, 30);
            EXPECT_EQ(text(item(dlg, 40013)), "30");
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, thumb.center() + QPoint(20, 0));
            EXPECT_GT(cs.n4, 30);
            EXPECT_LE(cs.n4, 100);
            EXPECT_EQ(barPos(bar), cs.n4);
            EXPECT_EQ(text(item(dlg, 40013)), std::to_string(cs.n4));
            EXPECT_EQ(cs.n1, 3 * cs.n4);
            press(Qt::Key_Escape);
        });
    });
}

// "<<戻る" and "進む>>" step by t2 and wrap at ±32400; "t0=0" sets 0. While the
// animation runs the steps do nothing and "t0=0" still works.
TEST(Settings, AngleButtons)
{
    struct Case { bool animating; int t0, t2; int button; int want; };
    const Case cases[] = {
        {false, -32399, 1, 40016, 0},     {false, 32399, 10, 40017, 9},
        {false, -32399, 10, 40016, -9},   {false, 100, 90, 40016, 10},
        {false, 1234, 10, 40026, 0},      {true, 500, 10, 40016, 500},
        {true, 500, 10, 40017, 500},      {true, 500, 10, 40026, 0},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            cs.t2 = c.t2;
            std::string what = std::to_string(c.button) + " from " + std::to_string(c.t0);
            settings(hwnd, [&](HWND dlg) {
                if (c.animating) {
                    click(item(dlg, 40012));
                    ASSERT_TRUE(cs.anitest);
                }
                cs.t0 = c.t0; // no repaint runs between this and the click
                clickButton(item(dlg, c.button));
                EXPECT_EQ(cs.t0, c.want) << what;
                EXPECT_FALSE(ended(dlg));
                if (c.animating) {
                    // The figure goes on turning from there, one step per repaint.
                    settle(200);
                    EXPECT_NE(cs.t0, c.want) << what;
                    EXPECT_EQ((cs.t0 - c.want) % 10, 0) << what;
                    click(item(dlg, 40012));
                } else {
                    paintNow(hwnd);
                    EXPECT_EQ(cs.t0, c.want) << what;
                    EXPECT_TRUE(showsFigure(hwnd)) << what;
                }
                press(Qt::Key_Escape);
            });
        }
    });
}

// The animation box of the dialog, and the changes that stop the animation: the
// flag, both boxes and Save As always agree.
TEST(Settings, AnimationStartsRefusesAndStops)
{
    enum Act { None, TypeZ1ThenOut, TypeZ1ThenAll, TypeZ1ThenIn, LineRight, TypeE41, TypeR200 };
    struct Case { const char *z; int n4; Act act; bool startRuns, endRuns; };
    const Case cases[] = {
        {"6", 100, None, false, false},        // 600 steps: refused at once
        {"5", 100, None, true, true},          // 500 steps: allowed
        {"6", 83, LineRight, true, false},     // 498, then 504: stops
        {"5", 99, LineRight, true, true},      // 495, then 500: runs on
        {"3", 30, TypeZ1ThenOut, true, false}, // z 1 on the outer side cannot turn
        {"3", 30, TypeZ1ThenAll, true, false},
        {"3", 30, TypeZ1ThenIn, true, true},
        {"3", 30, TypeE41, true, false},       // no envelope
        {"3", 30, TypeR200, true, true},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            cs.n4 = c.n4;
            std::string what = std::string("z ") + c.z + " n " + std::to_string(c.n4) + " act " +
                               std::to_string(c.act);
            settings(hwnd, [&](HWND dlg) {
                type(item(dlg, 40024), c.z);
                press(Qt::Key_Return);
                click(item(dlg, 40012));
                expectAnimation(hwnd, dlg, c.startRuns, what + " start");
                if (c.startRuns) {
                    int t0 = cs.t0;
                    settle(200);
                    EXPECT_NE(cs.t0, t0) << what << ": the figure turns behind the dialog";
                }
                switch (c.act) {
                case None: break;
                case LineRight:
                    QTest::mouseClick(widgetOf(item(dlg, 40010)), Qt::LeftButton, Qt::NoModifier,
                                      barPart(item(dlg, 40010), QStyle::SC_ScrollBarAddLine).center());
                    EXPECT_EQ(cs.n4, c.n4 + 1);
                    break;
                case TypeZ1ThenOut: case TypeZ1ThenAll: case TypeZ1ThenIn:
                    type(item(dlg, 40024), "1");
                    press(Qt::Key_Return);
                    EXPECT_TRUE(cs.anitest) << what << ": z 1 turns in mode in";
                    click(item(dlg, c.act == TypeZ1ThenOut ? 40019 : c.act == TypeZ1ThenAll ? 40020 : 40018));
                    break;
                case TypeE41: type(item(dlg, 40025), "41"); press(Qt::Key_Tab); break;
                case TypeR200: type(item(dlg, 40023), "200"); press(Qt::Key_Tab); break;
                }
                expectAnimation(hwnd, dlg, c.endRuns, what + " end");
                int t0 = cs.t0;
                settle(200);
                EXPECT_EQ(cs.t0 != t0, c.endRuns) << what << ": ticks";
                if (cs.anitest)
                    click(item(dlg, 40012));
                expectAnimation(hwnd, dlg, false, what + " off");
                press(Qt::Key_Escape);
            });
        }
    });
}

// "ｵｰﾙﾘｾｯﾄ" brings back the defaults into the state and into every control; the
// animation switch stays as it was and the focus stays on the button.
TEST(Settings, AllResetRefillsEveryControl)
{
    for (bool animating : {false, true}) {
        runZirkora([&](HWND hwnd) {
            settings(hwnd, [&](HWND dlg) {
                type(item(dlg, 40023), "80");
                type(item(dlg, 40024), "5");
                type(item(dlg, 40025), "10");
                click(item(dlg, 40020));
                SetFocus(item(dlg, 40010));
                press(Qt::Key_End);
                SetFocus(item(dlg, 40014));
                press(Qt::Key_End);
                clickButton(item(dlg, 40017));
                ASSERT_EQ(cs.n4, 100);
                ASSERT_EQ(cs.t2, 90);
                ASSERT_EQ(cs.t0, 90);
                ASSERT_EQ(cs.n0, 2);
                if (animating)
                    click(item(dlg, 40012)); // 5 x 100 = 500 steps: allowed
                expectAnimation(hwnd, dlg, animating, "before");
                clickButton(item(dlg, 40021));
                EXPECT_EQ(GetFocus(), item(dlg, 40021));
                EXPECT_EQ(cs.r0_d, 120);
                EXPECT_EQ(cs.z, 3);
                EXPECT_EQ(cs.e_d, 20);
                EXPECT_EQ(cs.ck1, 0);
                EXPECT_EQ(cs.n0, 1);
                EXPECT_EQ(cs.n4, 30);
                EXPECT_EQ(cs.n1, 90);
                EXPECT_EQ(cs.t2, 10);
                EXPECT_EQ(cs.t0, 0);
                expectShown(dlg, "120", "3", "20", 30, 10, 40018);
                EXPECT_TRUE(checked(ctl(hwnd, 6)));
                EXPECT_EQ(text(item(dlg, 40016)), "<<戻る");
                EXPECT_EQ(text(item(dlg, 40017)), "進む>>");
                EXPECT_TRUE(checked(item(dlg, 40022)));
                expectAnimation(hwnd, dlg, animating, "after");
                if (animating)
                    click(item(dlg, 40012));
                press(Qt::Key_Escape);
            });
        });
    }
}

// Clearing the auto-resize box clears the menu's mark and shows the figure at the
// user's R and e at once; checking it fits the figure again. The box shows the
// menu's mark when the dialog opens.
TEST(Settings, AutoResizeBoxAndTheMenuAgree)
{
    runZirkora([&](HWND hwnd) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        settings(hwnd, [&](HWND dlg) {
            type(item(dlg, 40023), "90");
            press(Qt::Key_Return);
            click(item(dlg, 40022));
            EXPECT_FALSE(checked(item(dlg, 40022)));
            EXPECT_EQ(menuState(hwnd, 40005), 0u);
            EXPECT_EQ(cs.r0, 90);
            EXPECT_EQ(cs.e, 20);
            paintNow(hwnd);
            EXPECT_TRUE(showsFigure(hwnd));
            click(item(dlg, 40022));
            EXPECT_EQ(menuState(hwnd, 40005), (UINT)MFS_CHECKED);
            // 20 <= 90 / 3: 2 R + 2 e + 2 R / 3 fills the height less 40.
            double r0 = (rc.bottom - 40) / (2 / 4.5 + 2 + 2 / 3.0);
            EXPECT_DOUBLE_EQ(cs.r0, r0);
            EXPECT_DOUBLE_EQ(cs.e, r0 / 4.5);
            paintNow(hwnd);
            EXPECT_TRUE(showsFigure(hwnd));
            press(Qt::Key_Escape);
        });
        command(hwnd, 40005);
        ASSERT_EQ(menuState(hwnd, 40005), 0u);
        settings(hwnd, [&](HWND dlg) {
            EXPECT_FALSE(checked(item(dlg, 40022)));
            press(Qt::Key_Escape);
        });
    });
}

// Escape, "OK" and the close box all end the dialog with 2; a field edit still
// pending then commits as the field loses the focus, and every change stays.
TEST(Settings, EveryWayOfClosingKeepsTheChanges)
{
    enum How { Escape, ClickOk, CloseBox };
    runZirkora([&](HWND hwnd) {
        for (How how : {Escape, ClickOk, CloseBox}) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            INT_PTR r = settings(hwnd, [&](HWND dlg) {
                click(item(dlg, 40019));
                SetFocus(item(dlg, 40014));
                press(Qt::Key_End);
                type(item(dlg, 40024), "4");
                if (how == Escape)
                    press(Qt::Key_Escape);
                else if (how == ClickOk)
                    clickButton(item(dlg, 2));
                else
                    closeBox(dlg);
                EXPECT_TRUE(ended(dlg)) << how;
            });
            EXPECT_EQ(r, 2) << how;
            EXPECT_EQ(cs.z, 4) << how;
            EXPECT_EQ(text(ctl(hwnd, 4)), "4") << how;
            EXPECT_EQ(cs.t2, 90) << how;
            EXPECT_EQ(cs.ck1, 1) << how;
            EXPECT_TRUE(checked(ctl(hwnd, 7))) << how;
            EXPECT_TRUE(IsWindowEnabled(hwnd)) << how;
            paintNow(hwnd);
            EXPECT_TRUE(showsFigure(hwnd)) << how;
        }
    });
}

// "ｺﾋﾟｰ" asks the main window to copy and leaves the dialog open.
TEST(Settings, CopyLeavesTheDialogOpen)
{
    runZirkora([&](HWND hwnd) {
        settings(hwnd, [&](HWND dlg) {
            clickButton(item(dlg, 40027));
            EXPECT_FALSE(ended(dlg));
            SetFocus(item(dlg, 40027));
            press(Qt::Key_Space);
            press(Qt::Key_Return);
            EXPECT_FALSE(ended(dlg));
            EXPECT_EQ(GetFocus(), item(dlg, 40027));
            press(Qt::Key_Escape);
        });
    });
}
