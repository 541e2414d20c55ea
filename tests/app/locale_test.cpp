// Under a comma-decimal locale the fields still read "." and the picture is the
// same as under "C".
#include <gtest/gtest.h>

#include <clocale>

#include "engine/curve_state.h"
#include "tests/app/harness.h"

TEST(Locale, CommaDecimalLocaleChangesNothing)
{
    std::vector<uint32_t> reference;
    runZirkora([&](HWND hwnd) {
        type(ctl(hwnd, 3), "12.5");
        key(hwnd, Qt::Key_Tab);
        type(ctl(hwnd, 5), "3.25");
        key(hwnd, Qt::Key_Tab);
        paintNow(hwnd);
        reference = backBuffer();
    });
    ASSERT_FALSE(reference.empty());
    if (!setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    runZirkora([&](HWND hwnd) {
        // The toolkit may have set the locale again: set it once more, now.
        setlocale(LC_ALL, "de_DE.UTF-8");
        type(ctl(hwnd, 3), "12.5");
        key(hwnd, Qt::Key_Tab);
        EXPECT_EQ(cs.r0_d, 12.5);
        type(ctl(hwnd, 5), "3.25");
        key(hwnd, Qt::Key_Tab);
        EXPECT_EQ(cs.e_d, 3.25);
        // A comma is no decimal point here.
        type(ctl(hwnd, 4), "2,5");
        key(hwnd, Qt::Key_Tab);
        EXPECT_EQ(cs.z, 2);
        type(ctl(hwnd, 4), "3");
        key(hwnd, Qt::Key_Tab);
        cs.r0_d = 0.5;
        SendMessageA(hwnd, WM_COMMAND, 103, 0);
        EXPECT_EQ(text(ctl(hwnd, 3)), "0.500000");
        cs.r0_d = 12.5;
        SendMessageA(hwnd, WM_COMMAND, 103, 0);
        paintNow(hwnd);
        EXPECT_EQ(backBuffer(), reference);
    });
    setlocale(LC_ALL, "C");
}
