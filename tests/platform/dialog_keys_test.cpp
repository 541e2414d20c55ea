// The keyboard of dialog boxes, driven with real key events on the focused control.
#include "dialog_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>


using namespace dlgtest;

namespace {

HWND g_dlgWnd = nullptr;
std::vector<int> g_cmds;
std::vector<int> g_scrolls;   // request codes from the scroll bar

INT_PTR keysProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        g_dlgWnd = h;
        CheckRadioButton(h, 20, 22, 21);
        return TRUE;
    case WM_HSCROLL:
        g_scrolls.push_back(LOWORD(wp));
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wp) == BN_CLICKED)
            g_cmds.push_back(LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

// Opens `templ`, runs `body` inside it and closes it.
void withDialog(const char *templ, const std::function<void()> &body)
{
    g_cmds.clear();
    g_scrolls.clear();
    g_dlgWnd = nullptr;
    HWND owner = makeOwner();
    whileModal([&] {
        waitFor([] { return frameOf(g_dlgWnd) && frameOf(g_dlgWnd)->isVisible(); });
        body();
        EndDialog(g_dlgWnd, 0);
    });
    DialogBoxParamA(module(), templ, owner, keysProc, 0);
    DestroyWindow(owner);
}

int focusedId() { return GetDlgCtrlID(GetFocus()); }

} // namespace

// Tab visits exactly the template's tab stops in order, skipping the disabled
// button: a radio group without a tab stop is left to the arrow keys, one with a
// tab stop is entered at its checked button. Shift+Tab goes back.
TEST(DialogKeys, TabOrder)
{
    struct Case {
        const char *templ;
        int first;
        std::vector<int> forward, backward;   // from the first tab stop, then back
        int backtab;
    };
    const Case cases[] = {
        {"KEYS", 10, {11, 12, 14, 1, 10, 11, 12}, {11, 10, 1, 14, 12, 11, 10}, 1},
        {"RADIOTAB", 10, {21, 12, 10, 21}, {10, 12, 21, 10}, 12},
    };
    for (const Case &c : cases) {
        withDialog(c.templ, [&] {
            EXPECT_EQ(focusedId(), c.first) << c.templ;
            std::vector<int> forward, backward;
            for (size_t i = 0; i < c.forward.size(); ++i) {
                key(Qt::Key_Tab);
                forward.push_back(focusedId());
            }
            for (size_t i = 0; i < c.backward.size(); ++i) {
                key(Qt::Key_Tab, Qt::ShiftModifier);
                backward.push_back(focusedId());
            }
            EXPECT_EQ(forward, c.forward) << c.templ;
            EXPECT_EQ(backward, c.backward) << c.templ;
            // An X11 Shift+Tab arrives as Backtab.
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(focusedId(), c.backtab) << c.templ;
            EXPECT_TRUE(g_cmds.empty()) << c.templ;
            for (int id = 20; id <= 22; ++id)
                EXPECT_EQ(IsDlgButtonChecked(g_dlgWnd, id), id == 21 ? 1u : 0u) << c.templ << " button " << id;
        });
    }
}

// A group that is a tab stop is entered at the button checked last.
TEST(DialogKeys, TabEntersARadioGroupAtItsCheckedButton)
{
    withDialog("RADIOTAB", [] {
        SetFocus(GetDlgItem(g_dlgWnd, 21));
        key(Qt::Key_Right);
        ASSERT_EQ(IsDlgButtonChecked(g_dlgWnd, 22), 1u);
        key(Qt::Key_Tab);
        EXPECT_EQ(focusedId(), 12);
        key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focusedId(), 22);
    });
}

TEST(DialogKeys, TabIntoEditSelectsItsText)
{
    withDialog("KEYS", [] {
        SetDlgItemTextA(g_dlgWnd, 11, "123");
        key(Qt::Key_Tab);
        ASSERT_EQ(focusedId(), 11);
        QLineEdit *le = qobject_cast<QLineEdit *>(widgetOf(GetDlgItem(g_dlgWnd, 11)));
        if (!le)
            le = widgetOf(GetDlgItem(g_dlgWnd, 11))->findChild<QLineEdit *>();
        ASSERT_NE(le, nullptr);
        EXPECT_EQ(le->selectedText(), QStringLiteral("123"));
    });
}

// The arrows move within the radio group, wrapping, and the button reached
// checks itself; in an edit field they stay with the field.
TEST(DialogKeys, ArrowsWithinRadioGroup)
{
    withDialog("KEYS", [] {
        SetFocus(GetDlgItem(g_dlgWnd, 21));
        struct Step {
            Qt::Key key;
            int focus;
        };
        const Step steps[] = {{Qt::Key_Right, 22}, {Qt::Key_Down, 20}, {Qt::Key_Left, 22},
                              {Qt::Key_Up, 21}, {Qt::Key_Up, 20}};
        for (const Step &s : steps) {
            key(s.key);
            EXPECT_EQ(focusedId(), s.focus);
            for (int id = 20; id <= 22; ++id)
                EXPECT_EQ(IsDlgButtonChecked(g_dlgWnd, id), id == s.focus ? 1u : 0u) << "button " << id;
        }
        // The group has no tab stop: Tab passes it by.
        SetFocus(GetDlgItem(g_dlgWnd, 11));
        key(Qt::Key_Tab);
        EXPECT_EQ(focusedId(), 12);

        SetFocus(GetDlgItem(g_dlgWnd, 11));
        key(Qt::Key_Right);
        key(Qt::Key_Left);
        EXPECT_EQ(focusedId(), 11);
        EXPECT_EQ(IsDlgButtonChecked(g_dlgWnd, 20), 1u);
    });
}

// A scroll bar with the focus takes the arrows itself: right is a line right.
TEST(DialogKeys, ScrollBarTakesArrows)
{
    withDialog("KEYS", [] {
        SCROLLINFO si = {sizeof si, SIF_ALL, 1, 109, 10, 50, 0};
        SetScrollInfo(GetDlgItem(g_dlgWnd, 14), SB_CTL, &si, TRUE);
        SetFocus(GetDlgItem(g_dlgWnd, 14));
        key(Qt::Key_Right);
        key(Qt::Key_Left);
        EXPECT_EQ(focusedId(), 14);
        EXPECT_EQ(g_scrolls, (std::vector<int>{SB_LINERIGHT, SB_LINELEFT}));
    });
}

// Enter: the focused push button's command, else the default button's (here a
// zero-size one with identifier 1), else IDOK; Escape: IDCANCEL.
TEST(DialogKeys, EnterAndEscape)
{
    withDialog("KEYS", [] {
        SetFocus(GetDlgItem(g_dlgWnd, 12));
        key(Qt::Key_Return);
        SetFocus(GetDlgItem(g_dlgWnd, 11));
        key(Qt::Key_Return);
        SetFocus(GetDlgItem(g_dlgWnd, 21));
        key(Qt::Key_Enter, Qt::KeypadModifier);
        SetFocus(GetDlgItem(g_dlgWnd, 11));
        key(Qt::Key_Escape);
        EXPECT_EQ(g_cmds, (std::vector<int>{12, 1, 1, 2}));
        EXPECT_TRUE(IsWindow(g_dlgWnd));   // the procedure decides; nothing ends by itself
    });
    withDialog("NODEF", [] {
        SetFocus(GetDlgItem(g_dlgWnd, 30));
        key(Qt::Key_Return);
        SetFocus(GetDlgItem(g_dlgWnd, 31));
        key(Qt::Key_Return);
        EXPECT_EQ(g_cmds, (std::vector<int>{1, 31}));
    });
}

// Keys outside any dialog are left alone.
TEST(DialogKeys, OwnerKeysUntouched)
{
    HWND edit = nullptr;
    HWND owner = makeOwner(&edit);
    g_dlgWnd = nullptr;
    g_cmds.clear();
    whileModal([] { EndDialog(g_dlgWnd, 0); });
    DialogBoxParamA(module(), "KEYS", owner, keysProc, 0);
    SetFocus(edit);
    g_owner.commands.clear();
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    EXPECT_EQ(GetFocus(), edit);
    for (auto &c : g_owner.commands)
        EXPECT_NE(c.first, IDCANCEL);
    EXPECT_TRUE(g_cmds.empty());
    DestroyWindow(owner);
}
