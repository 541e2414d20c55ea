// The keyboard conventions of the Linux desktop on top of the program's own: F10
// gives the keyboard to the menu bar as Alt does, and every toolbar control that has
// the focus shows it in its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "platform/qt/qwin.h"
#include "tests/app/harness.h"

namespace {

namespace {
// What the menu bar's keyboard mode looks like from outside: the bar has Qt's focus,
// its first item is highlighted and no menu is open.
struct BarState {
    bool barFocused;
    QAction *highlighted;
    bool menuOpen;
    bool operator==(const BarState &o) const
    {
        return barFocused == o.barFocused && highlighted == o.highlighted && menuOpen == o.menuOpen;
    }
};
} // namespace

BarState barState(QMenuBar *bar)
{
    return {QApplication::focusWidget() == bar, bar->activeAction(), QApplication::activePopupWidget() != nullptr};
}

} // namespace

TEST(DesktopKeys, F10GivesTheMenuBarTheKeyboardAsAltDoes)
{
    // From a field, a mode button, the check box and the bare window.
    const int focusIds[] = {7, 3, 9, 0};
    runZirkora([&](HWND hwnd) {
        QMenuBar *bar = frame(hwnd)->findChild<QMenuBar *>();
        ASSERT_NE(bar, nullptr);
        const BarState rest = barState(bar);
        for (int id : focusIds) {
            HWND want = id ? ctl(hwnd, id) : hwnd;
            SetFocus(want);
            settle();
            for (int k : {Qt::Key_Alt, Qt::Key_F10}) {
                key(hwnd, k, k == Qt::Key_Alt ? Qt::AltModifier : 0);
                settle();
                const BarState open = barState(bar);
                EXPECT_TRUE(open.barFocused) << id << " " << k;
                EXPECT_EQ(open.highlighted, bar->actions().value(0)) << id << " " << k;
                EXPECT_FALSE(open.menuOpen) << id << " " << k;
                // Escape leaves the bar and the keyboard goes back where it was.
                QTest::keyClick(bar, Qt::Key_Escape);
                settle();
                EXPECT_EQ(barState(bar), rest) << id << " " << k;
                EXPECT_EQ(GetFocus(), want) << id << " " << k;
                EXPECT_EQ(QApplication::focusWidget(), id ? widgetOf(want) : frame(hwnd)->focusWidget())
                    << id << " " << k;
            }
        }
        // Down opens the first menu; Escape closes it, Escape again leaves the bar.
        SetFocus(ctl(hwnd, 3));
        settle();
        key(hwnd, Qt::Key_F10);
        settle();
        QTest::keyClick(bar, Qt::Key_Down);
        QMenu *first = bar->actions().value(0)->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, 2000));
        QTest::keyClick(first, Qt::Key_Escape);
        settle();
        QTest::keyClick(bar, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(first->isVisible());
        EXPECT_EQ(GetFocus(), ctl(hwnd, 3));
    });
}

TEST(DesktopKeys, EveryToolbarControlShowsTheFocus)
{
    // The fields, the mode buttons and the check box, each reached by Tab from the
    // control before it in the ring (a mode button once it is the mode), and compared
    // with itself once the focus has moved on to another field.
    struct Case { int id, from; };
    const Case cases[] = {{3, 9}, {4, 3}, {5, 4}, {6, 5}, {7, 5}, {8, 5}, {9, 8}};
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            if (c.id >= 6 && c.id <= 8)
                SendMessageA(hwnd, WM_COMMAND, c.id, 0);
            SetFocus(ctl(hwnd, c.from));
            key(hwnd, Qt::Key_Tab);
            settle();
            ASSERT_EQ(GetFocus(), ctl(hwnd, c.id)) << c.id;
            QWidget *w = widgetOf(ctl(hwnd, c.id));
            const QImage focused = w->grab().toImage();
            SetFocus(ctl(hwnd, c.id == 4 ? 5 : 4));
            settle();
            EXPECT_NE(focused, w->grab().toImage()) << c.id;
        }
    });
}
