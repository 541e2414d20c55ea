// Menu items chosen with the mouse, as the user does, while a field is edited.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "engine/curve_state.h"
#include "tests/app/harness.h"

// Opens the pop-up of `title` in the menu bar and clicks the item of command `id`.
static void chooseWithMouse(HWND hwnd, const char *title, UINT id)
{
    QMenuBar *bar = frame(hwnd)->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QAction *top = nullptr;
    for (QAction *a : bar->actions())
        if (a->text() == QString::fromUtf8(title))
            top = a;
    ASSERT_NE(top, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
    QMenu *menu = top->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QAction *item = menuAction(hwnd, id);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000);
}

TEST(Menu, AutoResizeByMouseCommitsTheFieldBeingEdited)
{
    runZirkora([](HWND hwnd) {
        type(ctl(hwnd, 3), "60");
        chooseWithMouse(hwnd, "編集(&E)", 40005);
        EXPECT_EQ(menuState(hwnd, 40005), 0u);
        EXPECT_EQ(cs.r0_d, 60);
        EXPECT_EQ(cs.r0, 60);
        EXPECT_EQ(GetFocus(), ctl(hwnd, 3));
    });
}

TEST(Menu, ResetByMouseDropsTheEditAndExitEnds)
{
    int rc = runZirkora([](HWND hwnd) {
        type(ctl(hwnd, 5), "33");
        chooseWithMouse(hwnd, "編集(&E)", 40004);
        EXPECT_EQ(text(ctl(hwnd, 5)), "20");
        EXPECT_EQ(cs.e_d, 20);
        chooseWithMouse(hwnd, "ファイル(&F)", 40002);
        EXPECT_FALSE(IsWindow(hwnd));
    });
    EXPECT_EQ(rc, 0);
}
