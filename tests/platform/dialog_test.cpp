// Modal dialog boxes: results, the owner running on behind them, focus on opening
// and closing, and the layout from dialog units.
#include "dialog_fixture.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <algorithm>

using namespace dlgtest;

namespace {

namespace {
struct DlgLog {
    HWND dlg = nullptr;
    WPARAM initFocus = 0;
    LPARAM initParam = 0;
    INT_PTR initAnswer = TRUE;
    int focusOnInit = 0;              // a control to focus in WM_INITDIALOG
    bool endOnCommand = true;
    bool handleClose = false;
    int closes = 0;
    std::vector<std::pair<int, int>> commands;
};
} // namespace
DlgLog g_dlg;

INT_PTR testProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        g_dlg.dlg = h;
        g_dlg.initFocus = wp;
        g_dlg.initParam = lp;
        if (g_dlg.focusOnInit)
            SetFocus(GetDlgItem(h, g_dlg.focusOnInit));
        return g_dlg.initAnswer;
    case WM_COMMAND:
        g_dlg.commands.push_back({LOWORD(wp), HIWORD(wp)});
        if (g_dlg.endOnCommand && HIWORD(wp) == BN_CLICKED)
            EndDialog(h, LOWORD(wp));
        return TRUE;
    case WM_CLOSE:
        ++g_dlg.closes;
        if (g_dlg.handleClose) {
            EndDialog(h, 77);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

INT_PTR open(const char *templ, HWND owner, LPARAM init = 0)
{
    return DialogBoxParamA(module(), templ, owner, testProc, init);
}

void reset() { g_dlg = DlgLog(); }

} // namespace

TEST(Dialog, OwnerKeepsTickingAndPaintingWhileOpen)
{
    reset();
    HWND owner = makeOwner();
    SetTimer(owner, 1, 20, nullptr);
    int ticks = -1, paints = -1;
    BOOL ownerEnabled = TRUE;
    HWND parentOfDialog = nullptr;
    whileModal([&] {
        ownerEnabled = IsWindowEnabled(owner);
        parentOfDialog = GetParent(g_dlg.dlg);
        g_owner.timers = g_owner.paints = 0;
        for (int i = 0; i < 5; ++i) {
            InvalidateRect(owner, nullptr, FALSE);
            QTest::qWait(60);
        }
        ticks = g_owner.timers;
        paints = g_owner.paints;
        EndDialog(g_dlg.dlg, 7);
    });
    EXPECT_EQ(open("PLAIN", owner, 1234), 7);
    EXPECT_EQ(g_dlg.initParam, 1234);
    EXPECT_GE(ticks, 3);
    EXPECT_GE(paints, 3);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(parentOfDialog, owner);   // a dialog finds its owner as its parent
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(g_dlg.dlg));
    KillTimer(owner, 1);
    DestroyWindow(owner);
}

// Clicks and keys meant for the owner do not reach it while the dialog runs.
TEST(Dialog, OwnerTakesNoInputWhileOpen)
{
    reset();
    g_dlg.endOnCommand = false;
    HWND edit = nullptr;
    HWND owner = makeOwner(&edit);
    HWND focusAfter = nullptr;
    whileModal([&] {
        waitFor([] { return frameOf(g_dlg.dlg) && frameOf(g_dlg.dlg)->isVisible(); });
        HWND before = GetFocus();
        QWidget *e = widgetOf(edit);
        QTest::mouseClick(e->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          e->mapTo(e->window(), QPoint(5, 5)));
        focusAfter = GetFocus();
        EXPECT_EQ(focusAfter, before);
        EndDialog(g_dlg.dlg, 1);
    });
    open("PLAIN", owner);
    EXPECT_NE(focusAfter, edit);
    DestroyWindow(owner);
}

// How the dialog is ended → what DialogBoxParamA returns.
TEST(Dialog, EndResults)
{
    struct Case {
        const char *name;
        bool handleClose;
        std::function<void()> act;
        INT_PTR expect;
    };
    const Case cases[] = {
        {"click OK", false, [] { QTest::mouseClick(widgetOf(GetDlgItem(g_dlg.dlg, 1)), Qt::LeftButton); }, 1},
        {"click Other", false, [] { QTest::mouseClick(widgetOf(GetDlgItem(g_dlg.dlg, 5)), Qt::LeftButton); }, 5},
        {"Escape", false, [] { key(Qt::Key_Escape); }, 2},
        {"close box", false, [] { frameOf(g_dlg.dlg)->close(); }, 2},
        {"close box handled", true, [] { frameOf(g_dlg.dlg)->close(); }, 77},
        {"Alt+F4", false, [] { key(Qt::Key_F4, Qt::AltModifier); }, 2},
    };
    HWND owner = makeOwner();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        g_dlg.handleClose = c.handleClose;
        whileModal([&] {
            ASSERT_TRUE(waitFor([] { return frameOf(g_dlg.dlg) && frameOf(g_dlg.dlg)->isVisible(); }));
            c.act();
        });
        // A failed action would leave the dialog open: end it from outside.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { EndDialog(g_dlg.dlg, -99); });
        guard.start(4000);
        EXPECT_EQ(open("PLAIN", owner), c.expect);
        EXPECT_FALSE(IsWindow(g_dlg.dlg));
        EXPECT_TRUE(IsWindow(owner));
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetFocus(), owner);
    }
    DestroyWindow(owner);
}

TEST(Dialog, CloseBoxSendsCloseThenCancel)
{
    reset();
    HWND owner = makeOwner();
    whileModal([] {
        waitFor([] { return frameOf(g_dlg.dlg) && frameOf(g_dlg.dlg)->isVisible(); });
        frameOf(g_dlg.dlg)->close();
    });
    EXPECT_EQ(open("PLAIN", owner), 2);
    EXPECT_EQ(g_dlg.closes, 1);
    ASSERT_EQ(g_dlg.commands.size(), 1u);
    EXPECT_EQ(g_dlg.commands[0], std::make_pair(2, 0));
    DestroyWindow(owner);
}

TEST(Dialog, BadTemplateOrOwnerGivesMinusOne)
{
    reset();
    HWND edit = nullptr;
    HWND owner = makeOwner(&edit);
    SetFocus(edit);
    EXPECT_EQ(open("NOSUCH", owner), -1);
    EXPECT_EQ(open("BADCTL", owner), -1);
    EXPECT_EQ(GetFocus(), edit);   // nothing showed, nothing moved
    EXPECT_EQ(DialogBoxParamA(module(), MAKEINTRESOURCEA(999), owner, testProc, 0), -1);
    EXPECT_EQ(open("PLAIN", (HWND)(intptr_t)0x7654321), -1);
    HWND gone = makeOwner();
    DestroyWindow(gone);
    EXPECT_EQ(open("PLAIN", gone), -1);
    EXPECT_EQ(g_dlg.dlg, nullptr);   // no dialog procedure ever ran
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(EndDialog(owner, 1), FALSE);   // not a dialog
    EXPECT_EQ(EndDialog(nullptr, 1), FALSE);
    DestroyWindow(owner);
}

TEST(Dialog, WithoutOwner)
{
    reset();
    whileModal([] { key(Qt::Key_Return); });
    EXPECT_EQ(open("PLAIN", nullptr), 1);
}

TEST(Dialog, EndInInitDialogNeverShows)
{
    reset();
    HWND owner = makeOwner();
    struct P {
        static INT_PTR proc(HWND h, UINT msg, WPARAM, LPARAM)
        {
            if (msg == WM_INITDIALOG) {
                EndDialog(h, 42);
                return TRUE;
            }
            return FALSE;
        }
    };
    EXPECT_EQ(DialogBoxParamA(module(), "PLAIN", owner, P::proc, 0), 42);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// WM_INITDIALOG's answer: TRUE puts the focus on the first tab stop (its wParam);
// FALSE keeps a focus the procedure placed itself.
TEST(Dialog, FocusAfterInitDialog)
{
    HWND owner = makeOwner();
    struct Case {
        INT_PTR answer;
        int focusOnInit;
        int expectId;
    };
    for (const Case &c : {Case{TRUE, 0, 1}, Case{TRUE, 5, 1}, Case{FALSE, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " focus " << c.focusOnInit);
        reset();
        g_dlg.initAnswer = c.answer;
        g_dlg.focusOnInit = c.focusOnInit;
        int focused = -1;
        HWND first = nullptr;
        whileModal([&] {
            focused = GetDlgCtrlID(GetFocus());
            first = GetDlgItem(g_dlg.dlg, 1);
            EndDialog(g_dlg.dlg, 0);
        });
        open("PLAIN", owner);
        EXPECT_EQ((HWND)g_dlg.initFocus, first);
        EXPECT_EQ(focused, c.expectId);
    }
    DestroyWindow(owner);
}

TEST(Dialog, OwnerFieldLosesFocusWhenDialogOpens)
{
    reset();
    HWND edit = nullptr;
    HWND owner = makeOwner(&edit);
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    g_owner.commands.clear();
    bool killed = false;
    whileModal([&] {
        for (auto &c : g_owner.commands)
            killed |= c == std::make_pair(50, (int)EN_KILLFOCUS);
        EndDialog(g_dlg.dlg, 1);
    });
    open("UNITS", owner);
    EXPECT_TRUE(killed);
    // Afterwards the owner window has the focus itself.
    EXPECT_EQ(GetFocus(), owner);
    DestroyWindow(owner);
}

// A dialog field that holds the focus when the dialog ends loses it while the
// dialog procedure still hears about it.
TEST(Dialog, FocusedFieldCommitsWhenDialogCloses)
{
    reset();
    g_dlg.endOnCommand = false;
    HWND owner = makeOwner();
    whileModal([] {
        SetFocus(GetDlgItem(g_dlg.dlg, 40023));
        g_dlg.commands.clear();
        EndDialog(g_dlg.dlg, 2);
    });
    EXPECT_EQ(open("UNITS", owner), 2);
    bool killed = false;
    for (auto &c : g_dlg.commands)
        killed |= c == std::make_pair(40023, (int)EN_KILLFOCUS);
    EXPECT_TRUE(killed);
    DestroyWindow(owner);
}

// 100 x 200 dialog units at 20, 20 from the owner's client area, with the base
// units of the dialog's font.
TEST(Dialog, DialogUnitsFromFontBaseUnits)
{
    reset();
    HWND owner = makeOwner();
    RECT client = {}, win = {}, edit = {};
    QPoint ownerOrigin, editAt;
    int bx = 0, by = 0;
    bool fixedSize = false;
    whileModal([&] {
        HWND e = GetDlgItem(g_dlg.dlg, 40023);
        QWidget *frame = frameOf(g_dlg.dlg);
        fixedSize = frame->minimumSize() == frame->maximumSize();
        QFont f = fontOf((HFONT)SendMessageA(e, WM_GETFONT, 0, 0));
        QFontMetrics fm(f);
        bx = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
        by = fm.height();
        GetClientRect(g_dlg.dlg, &client);
        GetWindowRect(g_dlg.dlg, &win);
        GetWindowRect(e, &edit);
        ownerOrigin = widgetOf(owner)->mapToGlobal(QPoint(0, 0));
        QPoint d0 = widgetOf(g_dlg.dlg)->mapToGlobal(QPoint(0, 0));
        editAt = QPoint(edit.left - d0.x(), edit.top - d0.y());
        EndDialog(g_dlg.dlg, 1);
    });
    open("UNITS", owner);
    auto mx = [&](int v) { return (v * bx * 2 + 4) / 8; };   // rounded to nearest
    auto my = [&](int v) { return (v * by * 2 + 8) / 16; };
    ASSERT_GT(bx, 2);
    ASSERT_GT(by, 5);
    EXPECT_EQ(client.right - client.left, mx(100));
    EXPECT_EQ(client.bottom - client.top, my(200));
    EXPECT_EQ(win.left, ownerOrigin.x() + mx(20));
    EXPECT_EQ(win.top, ownerOrigin.y() + my(20));
    EXPECT_EQ(edit.right - edit.left, mx(50));
    EXPECT_EQ(edit.bottom - edit.top, my(14));
    EXPECT_EQ(editAt, QPoint(mx(20), my(10)));
    EXPECT_TRUE(fixedSize);   // no sizing border in the template
    DestroyWindow(owner);
}

// An icon static names its icon in the template and takes the icon's size.
TEST(Dialog, IconStaticTakesIconSize)
{
    reset();
    HWND owner = makeOwner();
    RECT rc = {};
    LRESULT icon = 0;
    char text[32] = {};
    whileModal([&] {
        HWND ic = GetDlgItem(g_dlg.dlg, 0);
        GetClientRect(ic, &rc);
        icon = SendMessageA(ic, STM_GETICON, 0, 0);
        GetDlgItemTextA(g_dlg.dlg, -1, text, sizeof text);
        EndDialog(g_dlg.dlg, 1);
    });
    EXPECT_EQ(open("ICON", owner), 1);
    EXPECT_NE(icon, 0);
    EXPECT_EQ(rc.right, 6);
    EXPECT_EQ(rc.bottom, 4);
    EXPECT_STREQ(text, "Zirkora\nversion");
    DestroyWindow(owner);
}

// The owner going away takes the dialog with it and ends the loop.
TEST(Dialog, OwnerDestroyedWhileOpen)
{
    reset();
    HWND owner = makeOwner();
    whileModal([&] { DestroyWindow(owner); });
    open("PLAIN", owner);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(g_dlg.dlg));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A dialog whose visible button is the cancel button and whose default button is
// hidden: Enter right after opening presses the focused button and ends the
// dialog; Enter in a field gives command 1, which the procedure answers by taking
// the focus away and back, so the field commits and the dialog stays.
namespace {
std::vector<std::pair<int, int>> g_bounce;
INT_PTR bounceProc(HWND h, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        g_dlg.dlg = h;
        return TRUE;
    case WM_COMMAND:
        g_bounce.push_back({LOWORD(wp), HIWORD(wp)});
        if (LOWORD(wp) == 1) {
            HWND f = GetFocus();
            if (f) {
                SetFocus(nullptr);
                SetFocus(f);
            }
        } else if (LOWORD(wp) == 2) {
            EndDialog(h, 2);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    return FALSE;
}
} // namespace

TEST(Dialog, EnterWithHiddenDefaultButton)
{
    HWND owner = makeOwner();
    reset();
    g_bounce.clear();
    whileModal([] { key(Qt::Key_Return); });
    EXPECT_EQ(DialogBoxParamA(module(), "UNITS", owner, bounceProc, 0), 2);
    EXPECT_EQ(g_bounce, (std::vector<std::pair<int, int>>{{2, BN_CLICKED}}));

    reset();
    g_bounce.clear();
    bool openAfterEnter = false;
    std::vector<std::pair<int, int>> seen;
    whileModal([&] {
        HWND field = GetDlgItem(g_dlg.dlg, 40023);
        SetFocus(field);
        QTest::keyClicks(widgetOf(field), QStringLiteral("7"));
        g_bounce.clear();
        key(Qt::Key_Return);
        seen = g_bounce;
        openAfterEnter = IsWindow(g_dlg.dlg) && GetFocus() == field;
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(DialogBoxParamA(module(), "UNITS", owner, bounceProc, 0), 2);
    EXPECT_TRUE(openAfterEnter);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(1, (int)BN_CLICKED));
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(40023, (int)EN_KILLFOCUS)), seen.end());
    DestroyWindow(owner);
}

// A dialog opened from a dialog: the inner one ends first and gives the focus back
// to the outer one, which goes on running.
TEST(Dialog, NestedDialogs)
{
    reset();
    HWND owner = makeOwner();
    HWND outer = nullptr;
    INT_PTR inner = 0;
    BOOL outerEnabledInside = TRUE, outerEnabledAfter = FALSE;
    HWND focusAfter = nullptr, outerOk = nullptr;
    whileModal([&] {
        outer = g_dlg.dlg;
        outerOk = GetDlgItem(outer, 1);
        whileModal([&] {
            outerEnabledInside = IsWindowEnabled(outer);
            key(Qt::Key_Escape);
        });
        inner = DialogBoxParamA(module(), "PLAIN", outer, testProc, 0);
        outerEnabledAfter = IsWindowEnabled(outer);
        focusAfter = GetFocus();
        EndDialog(outer, 9);
    });
    EXPECT_EQ(open("PLAIN", owner), 9);
    EXPECT_EQ(inner, 2);
    EXPECT_FALSE(outerEnabledInside);
    EXPECT_TRUE(outerEnabledAfter);
    EXPECT_EQ(focusAfter, outerOk);   // the outer dialog's focused button again
    EXPECT_NE(outerOk, nullptr);
    EXPECT_EQ(GetFocus(), owner);
    DestroyWindow(owner);
}
