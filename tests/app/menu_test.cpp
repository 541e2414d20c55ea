// The menu: commands chosen while a field holds an edit that is not committed yet
// (the ones that act on the values commit it first, Reset drops it), the items
// chosen from the keyboard, and the grey state of Save As.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <vector>

#include "engine/curve_state.h"
#include "tests/app/figure.h"
#include "tests/app/harness.h"

TEST(Menu, PendingEditAndTheCommandsThatActOnIt)
{
    struct Case { UINT id; bool mouse; };
    const Case cases[] = {{40005, true}, {40005, false}, {40004, true}, {40004, false}};
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SendMessageA(hwnd, WM_COMMAND, 40004, 0);
            if (menuState(hwnd, 40005) != MFS_CHECKED)
                SendMessageA(hwnd, WM_COMMAND, 40005, 0);
            const int field = c.id == 40005 ? 3 : 5;
            type(ctl(hwnd, field), "60");
            if (c.mouse)
                chooseWithMouse(hwnd, c.id);
            else
                command(hwnd, c.id);
            // The menu does not take the focus from the field.
            EXPECT_EQ(GetFocus(), ctl(hwnd, field)) << c.id << " " << c.mouse;
            if (c.id == 40005) {
                // Committed before the toggle: the new R at one unit per pixel.
                EXPECT_EQ(menuState(hwnd, 40005), 0u) << c.mouse;
                EXPECT_EQ(cs.r0_d, 60) << c.mouse;
                EXPECT_EQ(cs.r0, 60) << c.mouse;
            } else {
                // The default is shown at once, and is what the field commits later.
                EXPECT_EQ(text(ctl(hwnd, 5)), "20") << c.mouse;
                EXPECT_EQ(cs.e_d, 20) << c.mouse;
                key(hwnd, Qt::Key_Tab);
                EXPECT_EQ(cs.e_d, 20) << c.mouse;
            }
        }
    });
}

// The main window received the command since it was last watched.
static bool sent(UINT id)
{
    const std::vector<WPARAM> commands = received(WM_COMMAND);
    return std::find(commands.begin(), commands.end(), (WPARAM)id) != commands.end();
}

// The menus chosen from the keyboard: Alt and the pop-up's letter, then the item's
// letter. Each case starts from a figure that differs from the defaults (R, e, mode
// and angle), so that what Reset restores shows, and the figure is checked after.
TEST(Menu, ChosenByTheirKeys)
{
    struct Case { int menuKey, itemKey; UINT id; };
    const Case cases[] = {
        {Qt::Key_E, Qt::Key_R, 40004}, // Edit, Reset
        {Qt::Key_E, Qt::Key_A, 40005}, // Edit, Auto-resize: off
        {Qt::Key_E, Qt::Key_A, 40005}, // and on again
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            type(ctl(hwnd, 3), "90");
            type(ctl(hwnd, 5), "25");
            key(hwnd, Qt::Key_Tab);
            click(ctl(hwnd, 8));
            cs.t0 = 40;
            const UINT mark = menuState(hwnd, 40005);
            watchMessages(hwnd);
            chooseWithKeys(hwnd, c.menuKey, c.itemKey);
            EXPECT_TRUE(sent(c.id)) << c.id;
            if (c.id == 40004) {
                EXPECT_EQ(text(ctl(hwnd, 3)), "120");
                EXPECT_EQ(text(ctl(hwnd, 5)), "20");
                EXPECT_EQ(SendMessageA(ctl(hwnd, 6), BM_GETCHECK, 0, 0), BST_CHECKED);
                EXPECT_EQ(cs.t0, 0);
            } else {
                EXPECT_EQ(menuState(hwnd, 40005), mark == MFS_CHECKED ? 0u : (UINT)MFS_CHECKED);
            }
            paintNow(hwnd);
            EXPECT_TRUE(showsFigure(hwnd)) << c.id;
        }
    });
}

// While the animation runs Save As is grey and its letter does nothing; Copy stays
// available and its letter sends it; Help is always grey. When the animation stops
// Save As comes back.
TEST(Menu, GreyItemsChosenByTheirKeys)
{
    runZirkora([](HWND hwnd) {
        click(ctl(hwnd, 9));
        ASSERT_TRUE(cs.anitest);
        EXPECT_EQ(menuState(hwnd, 40001), (UINT)MFS_GRAYED);
        EXPECT_FALSE(menuAction(hwnd, 40001)->isEnabled());
        EXPECT_EQ(menuState(hwnd, 40003), 0u);
        EXPECT_TRUE(menuAction(hwnd, 40003)->isEnabled());
        watchMessages(hwnd);
        chooseWithKeys(hwnd, Qt::Key_F, Qt::Key_A); // File, Save As
        chooseWithKeys(hwnd, Qt::Key_E, Qt::Key_C); // Edit, Copy
        chooseWithKeys(hwnd, Qt::Key_H, Qt::Key_H); // Other, Help
        EXPECT_FALSE(sent(40001));
        EXPECT_TRUE(sent(40003));
        EXPECT_FALSE(sent(40007));
        click(ctl(hwnd, 9));
        ASSERT_FALSE(cs.anitest);
        EXPECT_EQ(menuState(hwnd, 40001), 0u);
        EXPECT_TRUE(menuAction(hwnd, 40001)->isEnabled());
        EXPECT_TRUE(menuAction(hwnd, 40003)->isEnabled());
    });
}
