// Keyboard focus and keys: the kill-focus notification arrives inside SetFocus, keys
// pass through the subclass chain before Qt sees them, Qt never moves the focus by
// itself, and activation gives the focus to the window.
#include "win_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

using namespace wintest;

namespace {

enum { ID_A = 3, ID_B = 4, COMMIT = 900 };

namespace {
struct Fields {
    HWND top, a, b;
};
} // namespace


class FocusTest : public WinTest {
protected:
    Fields make(bool visible)
    {
        Fields f;
        f.top = top(WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 400, 200, "TESTMENU");
        f.a = record(child(f.top, "EDIT", "12", ES_AUTOHSCROLL, ID_A, 0, 0, 50, 20, WS_EX_CLIENTEDGE));
        f.b = record(child(f.top, "EDIT", "", ES_AUTOHSCROLL, ID_B, 60, 0, 50, 20, WS_EX_CLIENTEDGE));
        return f;
    }
    // The parent commits a field when it hears EN_KILLFOCUS, with a nested command.
    std::vector<std::string> trace;
    void commitOnKillFocus(HWND parent)
    {
        g_hook = [this, parent](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
            if (h != parent || m != WM_COMMAND)
                return false;
            if (HIWORD(wp) == EN_KILLFOCUS) {
                trace.push_back("kill " + std::to_string(LOWORD(wp)));
                SendMessageA(parent, WM_COMMAND, COMMIT, 0);
            } else if (LOWORD(wp) == COMMIT) {
                char buf[128];
                GetWindowTextA(GetDlgItem(parent, ID_A), buf, 128);
                trace.push_back(std::string("commit ") + buf);
            } else if (HIWORD(wp) == EN_SETFOCUS) {
                trace.push_back("set " + std::to_string(LOWORD(wp)));
            }
            *r = 0;
            return true;
        };
    }
};
} // namespace

TEST_F(FocusTest, KillFocusAndItsCommitRunBeforeSetFocusReturns)
{
    for (bool visible : {true, false}) {
        trace.clear();
        Fields f = make(visible);
        if (visible)
            showActive(f.top);
        commitOnKillFocus(f.top);
        EXPECT_EQ(SetFocus(f.a), visible ? f.top : nullptr);
        EXPECT_EQ(GetFocus(), f.a);
        trace.clear();
        EXPECT_EQ(SetFocus(f.b), f.a);
        EXPECT_EQ(trace, (std::vector<std::string>{"kill 3", "commit 12", "set 4"})) << visible;
        EXPECT_EQ(GetFocus(), f.b);
        if (visible) {
            EXPECT_EQ(QApplication::focusWidget(), widgetOf(f.b));
        }
        // No window: the field is told, nobody gets the focus.
        trace.clear();
        EXPECT_EQ(SetFocus(nullptr), f.b);
        EXPECT_EQ(trace, (std::vector<std::string>{"kill 4", "commit 12"}));
        EXPECT_EQ(GetFocus(), nullptr);
        // The focus bounce: away and back, committing on the way.
        SetFocus(f.a);
        trace.clear();
        HWND was = GetFocus();
        SetFocus(nullptr);
        SetFocus(was);
        EXPECT_EQ(trace, (std::vector<std::string>{"kill 3", "commit 12", "set 3"}));
        g_hook = nullptr;
        DestroyWindow(f.top);
        pump();
    }
}

TEST_F(FocusTest, ASubclassThatSwallowsTabAndEnterKeepsThemFromTheField)
{
    Fields f = make(true);
    showActive(f.top);
    std::vector<std::pair<int, bool>> tabs;   // (key, shift down)
    g_hook = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
        if (h != f.a)
            return false;
        if (m == WM_KEYDOWN && (wp == VK_TAB || wp == VK_RETURN)) {
            tabs.push_back({(int)wp, GetKeyState(VK_SHIFT) < 0});
            *r = 0;
            return true;
        }
        if (m == WM_CHAR && (wp == 9 || wp == 13)) {
            *r = 0;
            return true;
        }
        return false;
    };
    SetFocus(f.a);
    auto *edit = qobject_cast<QLineEdit *>(widgetOf(f.a));
    ASSERT_TRUE(edit);
    edit->setText("");
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(edit->text(), "a5");
    EXPECT_EQ(tabs, (std::vector<std::pair<int, bool>>{{9, false}, {9, true}, {9, true}, {13, false}}));
    EXPECT_EQ(GetFocus(), f.a);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Keys reach the procedure as key-down then character, with upper-case codes.
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (auto &m : g_log)
        if (m.h == f.a && (m.msg == WM_KEYDOWN || m.msg == WM_CHAR))
            keys.push_back({m.msg, m.wp});
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair((UINT)WM_KEYDOWN, (WPARAM)'A'));
    EXPECT_EQ(keys[1], std::make_pair((UINT)WM_CHAR, (WPARAM)'a'));
    // Japanese text typed through an input method reaches the field too.
    QKeyEvent ime(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ア"));
    QApplication::sendEvent(edit, &ime);
    EXPECT_EQ(edit->text(), QStringLiteral("a5ア"));
}

TEST_F(FocusTest, QtNeverMovesTheFocusWithTabAndTheWindowGetsItsOwnKeys)
{
    Fields f = make(true);
    showActive(f.top);
    // The window itself holds the focus after activation, not the last control.
    EXPECT_EQ(GetFocus(), f.top);
    QWidget *client = widgetOf(f.top);
    EXPECT_EQ(QApplication::focusWidget(), client);
    g_log.clear();
    QTest::keyClick(client, Qt::Key_Tab);
    EXPECT_EQ(count(WM_KEYDOWN, f.top), 1);
    EXPECT_EQ(g_log.front().wp, (WPARAM)VK_TAB);
    EXPECT_EQ(GetFocus(), f.top);
    // Tab on a field without a subclass that takes it: the field keeps the focus.
    SetFocus(f.b);
    QTest::keyClick(widgetOf(f.b), Qt::Key_Tab);
    QTest::keyClick(widgetOf(f.b), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(GetFocus(), f.b);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(f.b));
    EXPECT_EQ(qobject_cast<QLineEdit *>(widgetOf(f.b))->text(), "");
}

TEST_F(FocusTest, AMouseClickMovesTheFocusThroughTheSameSteps)
{
    Fields f = make(true);
    showActive(f.top);
    commitOnKillFocus(f.top);
    SetFocus(f.a);
    trace.clear();
    QTest::mouseClick(widgetOf(f.b), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(GetFocus(), f.b);
    EXPECT_EQ(trace, (std::vector<std::string>{"kill 3", "commit 12", "set 4"}));
}

TEST_F(FocusTest, OpeningAMenuLeavesTheFieldFocusedAndSelected)
{
    Fields f = make(true);
    showActive(f.top);
    commitOnKillFocus(f.top);
    SetFocus(f.a);
    auto *edit = qobject_cast<QLineEdit *>(widgetOf(f.a));
    edit->selectAll();
    trace.clear();
    auto *bar = frameOf(f.top)->findChild<QMenuBar *>();
    ASSERT_TRUE(bar);
    QMenu *menu = bar->actions().at(0)->menu();
    ASSERT_TRUE(menu);
    bar->setActiveAction(bar->actions().at(0));
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    pump(20);
    menu->hide();
    pump(20);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(GetFocus(), f.a);
    EXPECT_EQ(edit->selectedText(), "12");
}

TEST_F(FocusTest, AnotherWindowTakesTheFocusAndClosingItGivesItToTheOwner)
{
    Fields f = make(true);
    showActive(f.top);
    commitOnKillFocus(f.top);
    SetFocus(f.a);
    trace.clear();
    HWND pop = CreateWindowExA(0, "TESTWIN", "pop", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20,
                               100, 80, f.top, nullptr, inst, nullptr);
    made.push_back(pop);
    ASSERT_TRUE(pop);
    EXPECT_EQ(GetParent(pop), f.top);
    EXPECT_EQ(trace, (std::vector<std::string>{"kill 3", "commit 12"}));
    EXPECT_EQ(GetFocus(), pop);
    EXPECT_EQ(GetActiveWindow(), pop);
    DestroyWindow(pop);
    EXPECT_EQ(GetActiveWindow(), f.top);
    EXPECT_EQ(GetFocus(), f.top);
    pump(50);
    EXPECT_EQ(GetFocus(), f.top);
}

TEST_F(FocusTest, ADisabledWindowTakesNoInputButKeepsItsControlsEnabled)
{
    Fields f = make(true);
    showActive(f.top);
    EXPECT_FALSE(EnableWindow(f.top, FALSE));
    EXPECT_FALSE(IsWindowEnabled(f.top));
    EXPECT_TRUE(widgetOf(f.a)->isEnabled());
    g_log.clear();
    QTest::keyClick(widgetOf(f.top), Qt::Key_Tab);
    frameOf(f.top)->close();
    EXPECT_EQ(count(WM_KEYDOWN), 0);
    EXPECT_EQ(count(WM_CLOSE), 0);
    EXPECT_TRUE(EnableWindow(f.top, TRUE));
    EXPECT_TRUE(IsWindowEnabled(f.top));
}

TEST_F(FocusTest, AToolkitWindowTakingOverTakesTheFocusFromTheField)
{
    Fields f = make(true);
    showActive(f.top);
    commitOnKillFocus(f.top);
    SetFocus(f.a);
    trace.clear();
    {
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_EQ(trace, (std::vector<std::string>{"kill 3", "commit 12"}));
        EXPECT_EQ(GetFocus(), nullptr);
        EXPECT_EQ(GetActiveWindow(), nullptr);
    }
    // Coming back activates the window itself, not the field.
    frameOf(f.top)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frameOf(f.top)));
    pump(20);
    EXPECT_EQ(GetActiveWindow(), f.top);
    EXPECT_EQ(GetFocus(), f.top);
}

// The parent destroys the window that is about to get the focus, or the whole
// window, while it hears that the field lost it: SetFocus returns safely and
// nobody is left with the focus.
TEST_F(FocusTest, AWindowDestroyedDuringTheKillFocusNeverGetsTheFocus)
{
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole);
        Fields f = make(true);
        showActive(f.top);
        SetFocus(f.a);
        HWND gone = whole ? f.top : f.b;
        g_hook = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
            if (h != f.top || m != WM_COMMAND || HIWORD(wp) != EN_KILLFOCUS)
                return false;
            DestroyWindow(gone);
            *r = 0;
            return true;
        };
        EXPECT_EQ(SetFocus(f.b), f.a);
        g_hook = nullptr;
        EXPECT_FALSE(IsWindow(f.b));
        EXPECT_EQ(GetFocus(), nullptr);
        if (!whole) {
            SetFocus(f.a);
            EXPECT_EQ(GetFocus(), f.a);
        }
        DestroyWindow(f.top);
        pump();
    }
}

// A click into a field of a window that is not the active one activates that
// window and gives the field the focus, as it does in the active window.
TEST_F(FocusTest, AClickIntoAnInactiveWindowsFieldActivatesItAndFocusesTheField)
{
    Fields f = make(true);
    showActive(f.top);
    HWND other = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100);
    showActive(other);
    ASSERT_EQ(GetActiveWindow(), other);
    commitOnKillFocus(f.top);
    trace.clear();
    QTest::mouseClick(widgetOf(f.a), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    waitFor([&] { return GetFocus() == f.a; });
    EXPECT_EQ(GetActiveWindow(), f.top);
    EXPECT_EQ(GetFocus(), f.a);
    EXPECT_EQ(trace, (std::vector<std::string>{"set 3"}));
}

// The parent moves the focus elsewhere while it hears that a field lost it: the
// call still ends with the focus where it was asked to go, and the window that had
// it meanwhile is told it lost it, so its own edit commits too.
TEST_F(FocusTest, AFocusMovedDuringTheKillFocusIsTakenBackWithItsOwnKillFocus)
{
    Fields f = make(true);
    showActive(f.top);
    HWND c = record(child(f.top, "EDIT", "", ES_AUTOHSCROLL, 5, 120, 0, 50, 20, WS_EX_CLIENTEDGE));
    SetFocus(f.a);
    std::vector<std::string> seen;
    bool moved = false;
    g_hook = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
        if (h != f.top || m != WM_COMMAND)
            return false;
        if (HIWORD(wp) == EN_KILLFOCUS) {
            seen.push_back("kill " + std::to_string(LOWORD(wp)));
            if (!moved) {
                moved = true;
                SetFocus(c);
            }
        } else if (HIWORD(wp) == EN_SETFOCUS) {
            seen.push_back("set " + std::to_string(LOWORD(wp)));
        }
        *r = 0;
        return true;
    };
    EXPECT_EQ(SetFocus(f.b), f.a);
    g_hook = nullptr;
    EXPECT_EQ(seen, (std::vector<std::string>{"kill 3", "set 5", "kill 5", "set 4"}));
    EXPECT_EQ(GetFocus(), f.b);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(f.b));
}
