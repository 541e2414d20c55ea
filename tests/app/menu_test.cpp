// Menu commands chosen while a field holds an edit that is not committed yet: the
// ones that act on the values commit it first, Reset drops it. Each is chosen with
// the mouse through the menu bar and by triggering the item.
#include <gtest/gtest.h>

#include "engine/curve_state.h"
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
