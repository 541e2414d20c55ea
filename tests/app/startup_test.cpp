// The program as it starts: window, toolbar, menu, icon, picture and focus.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <algorithm>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "engine/curve_state.h"
#include "tests/app/figure.h"
#include "tests/app/harness.h"

// Each test hands runZirkora a callback that receives the main window's handle, and all checks on
// the window run inside that callback. The checks compare what the user sees (control texts, check
// marks, menu entries, icon, focus) with the defaults, and the first test also reads the shared
// state cs behind them. That test then paints once and follows the picture from the working radii
// through the back buffer to the screen pixels.
TEST(Startup, WindowToolbarMenuAndPicture)
{
    int rc = runZirkora([](HWND hwnd) {
        EXPECT_EQ(text(hwnd), "Zirkora");

        // Controls 3, 4 and 5 hold R, z and e in that order, so the same numbers must turn up
        // below in cs.r0_d, cs.z and cs.e_d.
        EXPECT_EQ(text(ctl(hwnd, 3)), "120");
        EXPECT_EQ(text(ctl(hwnd, 4)), "3");
        EXPECT_EQ(text(ctl(hwnd, 5)), "20");
        EXPECT_EQ(SendMessageA(ctl(hwnd, 6), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageA(ctl(hwnd, 7), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(SendMessageA(ctl(hwnd, 8), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(SendMessageA(ctl(hwnd, 9), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(text(ctl(hwnd, 9)), "ｱﾆﾒｰｼｮﾝ");

        EXPECT_EQ(menuState(hwnd, 40005), (UINT)MFS_CHECKED);
        EXPECT_EQ(menuState(hwnd, 40001), 0u);
        EXPECT_FALSE(cs.anitest);
        EXPECT_EQ(cs.r0_d, 120);
        EXPECT_EQ(cs.e_d, 20);
        EXPECT_EQ(cs.z, 3);
        EXPECT_EQ(cs.n4, 30);
        // With these defaults n1 equals n4 times z: 30 x 3 = 90.
        EXPECT_EQ(cs.n1, 90);
        EXPECT_EQ(cs.ck1, 0);
        EXPECT_EQ(cs.n0, 1);
        EXPECT_EQ(cs.t0, 0);
        EXPECT_EQ(cs.t2, 10);

        // Fitted to the client height: 2 r0 + 2 e + 2 r0 / 3 = H - 40 with e = r0 / 6.
        RECT cr = {};
        GetClientRect(hwnd, &cr);
        // The divisor comes to 3, so a client height of 440 would give r0 = 400 / 3, about 133.3.
        // The working radius therefore follows the window, while r0_d above stays at the user's
        // 120.
        EXPECT_DOUBLE_EQ(cs.r0, (cr.bottom - 40) / (2 / 6.0 + 2 + 2 / 3.0));
        EXPECT_DOUBLE_EQ(cs.e, cs.r0 / 6);

        paintNow(hwnd);
        int W = 0, H = 0;
        std::vector<uint32_t> got = backBuffer(&W, &H);
        EXPECT_EQ(W, cr.right);
        EXPECT_EQ(H, cr.bottom - 20);
        EXPECT_TRUE(showsFigure(hwnd));
        // Blue curve on grey: the figure is there at all.
        EXPECT_NE(std::count(got.begin(), got.end(), 0x0000FFu), 0);

        // The window shows the buffer 25 pixels down.
        HDC dc = GetDC(hwnd);
        int hits = 0;
        // The buffer is 20 rows shorter than the client area but is shown 25 rows down, so its
        // last 5 rows fall below the window. The bound on y + 25 keeps GetPixel inside the client
        // area, and the step of 3 samples one pixel in nine.
        for (int y = 0; y + 25 < cr.bottom; y += 3)
            for (int x = 0; x < W; x += 3) {
                COLORREF c = GetPixel(dc, x, y + 25);
                uint32_t p = got[(size_t)y * W + x];
                // The buffer stores red in the high byte, a COLORREF in the low one. Blue 0x0000FF
                // must become RGB(0, 0, 255), which is 0xFF0000, before the two can be compared.
                COLORREF want = RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
                hits += c == want;
                EXPECT_EQ(c, want) << x << "," << y;
                // One mismatch is enough; leaving both loops here keeps a shifted picture from
                // reporting thousands of failures.
                if (c != want)
                    goto done;
            }
    done:
        // Guards against an empty pass: with a client height of 25 or less the loop would compare
        // nothing and report no error.
        EXPECT_GT(hits, 0);
        ReleaseDC(hwnd, dc);

        EXPECT_EQ(GetFocus(), hwnd);
    });
    EXPECT_EQ(rc, 0);
}

// Frame, caption and menu bar included.
TEST(Startup, OuterSizeIs500By500)
{
    runZirkora([](HWND hwnd) {
        RECT wr = {};
        GetWindowRect(hwnd, &wr);
        EXPECT_EQ(wr.right - wr.left, 500);
        EXPECT_EQ(wr.bottom - wr.top, 500);
    });
}

TEST(Startup, MenuTextsAndStates)
{
    runZirkora([](HWND hwnd) {
        QMenuBar *bar = frame(hwnd)->findChild<QMenuBar *>();
        // A failed ASSERT returns from this lambda only, which is why the lambda must return void;
        // runZirkora itself still carries on.
        ASSERT_NE(bar, nullptr);
        QStringList titles;
        for (QAction *a : bar->actions())
            titles << a->text();
        EXPECT_EQ(titles, (QStringList{"ファイル(&F)", "編集(&E)", "その他(&H)"}));

        // The text only labels failure messages. The real wording is compared in the layout list
        // below, so a changed menu text has to be updated in both places.
        struct Item { UINT id; const char *text; bool enabled; };
        const Item items[] = {
            {40001, "名前を付けて保存(&A)", true}, {40002, "終了(&X)", true},
            {40003, "コピー(&C)", true},          {40004, "リセット(&R)", true},
            {40005, "オートリサイズ(&A)", true},  {40006, "設定(&P)", true},
            {40007, "ヘルプ(&H)", false},         {40008, "バージョン情報(&A)", true},
        };
        for (const Item &it : items) {
            QAction *a = menuAction(hwnd, it.id);
            ASSERT_NE(a, nullptr) << it.text;
            EXPECT_EQ(a->isEnabled(), it.enabled) << it.text;
        }
        EXPECT_EQ(menuState(hwnd, 40007), (UINT)MFS_GRAYED);
        EXPECT_TRUE(menuAction(hwnd, 40005)->isChecked());
        // Every pop-up, item by item, separators in their places ("-").
        QStringList layout;
        // The "|" closes each pop-up, so an entry that moves to a neighbouring menu changes the
        // list even if the overall order stays the same.
        for (QAction *top : bar->actions()) {
            ASSERT_NE(top->menu(), nullptr) << top->text().toStdString();
            for (QAction *a : top->menu()->actions())
                layout << (a->isSeparator() ? QString("-") : a->text());
            layout << "|";
        }
        EXPECT_EQ(layout, (QStringList{"名前を付けて保存(&A)", "-", "終了(&X)", "|",
                                       "コピー(&C)", "-", "リセット(&R)", "オートリサイズ(&A)", "-", "設定(&P)", "|",
                                       "ヘルプ(&H)", "-", "バージョン情報(&A)", "|"}));
        // Only auto-resize carries a mark.
        for (const Item &it : items)
            EXPECT_EQ(menuAction(hwnd, it.id)->isChecked(), it.id == 40005) << it.text;
        // The state word is compared whole: 40005 must be checked and nothing else, 40007 grayed,
        // and the remaining items exactly 0.
        for (const Item &it : items)
            EXPECT_EQ(menuState(hwnd, it.id), it.id == 40005 ? (UINT)MFS_CHECKED : it.enabled ? 0u : (UINT)MFS_GRAYED)
                << it.text;
    });
}

TEST(Startup, WindowIconIsTheProgramsOwn)
{
    runZirkora([](HWND hwnd) {
        QIcon icon = frame(hwnd)->windowIcon();
        ASSERT_FALSE(icon.isNull());
        QImage img = icon.pixmap(32, 32).toImage();
        ASSERT_FALSE(img.isNull());
        int blue = 0;
        // The mask drops the alpha byte, so opaque blue 0xFF0000FF counts as 0x0000FF. One such
        // pixel at 32 x 32 is enough.
        for (int y = 0; y < img.height(); y++)
            for (int x = 0; x < img.width(); x++)
                blue += (img.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
        EXPECT_GT(blue, 0);
    });
}

TEST(Startup, TabFromTheMainWindowEntersAtR)
{
    runZirkora([](HWND hwnd) {
        // Shift+Tab on a real X11 keyboard arrives as Backtab with Shift.
        const int keys[][2] = {{Qt::Key_Tab, 0}, {Qt::Key_Tab, Qt::ShiftModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}};
        for (auto &k : keys) {
            // The previous round left the focus on control 3, so it must go back to the window or
            // the next key would start from the wrong place.
            SetFocus(hwnd);
            ASSERT_EQ(GetFocus(), hwnd);
            key(hwnd, Qt::Key_A); // other keys do nothing
            EXPECT_EQ(GetFocus(), hwnd);
            key(hwnd, k[0], k[1]);
            // Backward tabbing ends on the same control as forward tabbing, the field that holds
            // R.
            EXPECT_EQ(GetFocus(), ctl(hwnd, 3)) << k[0] << " " << k[1];
        }
    });
}
