// Resizing: the figure follows the client height, the back buffer follows the
// client size and exactly one buffer bitmap exists; a minimised window is safe.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "engine/curve_state.h"
#include "platform/gdi_host.h"
#include "platform/qt/qwin.h"
#include "display/autoresize.h"
#include "tests/app/figure.h"
#include "tests/app/harness.h"

static void resizeTo(HWND hwnd, int w, int h)
{
    RECT wr = {};
    GetWindowRect(hwnd, &wr);
    MoveWindow(hwnd, wr.left, wr.top, w, h, TRUE);
    settle(10);
    paintNow(hwnd);
}

// The working R by the fit formulas for the defaults (e 20 <= 120 / 3).
static double fittedR(int H) { return (H - 40) / (2 / 6.0 + 2 + 2 / 3.0); }

TEST(Resize, FigureAndBufferFollowTheWindow)
{
    const int sizes[][2] = {{500, 500}, {800, 600}, {300, 900}, {640, 200}, {1200, 800}, {500, 500}};
    runZirkora([&](HWND hwnd) {
        paintNow(hwnd);
        const int live = rasterLiveBitmaps();
        for (auto &s : sizes) {
            resizeTo(hwnd, s[0], s[1]);
            RECT cr = {};
            GetClientRect(hwnd, &cr);
            EXPECT_DOUBLE_EQ(cs.r0, fittedR(cr.bottom)) << s[0] << "x" << s[1];
            EXPECT_DOUBLE_EQ(cs.e, cs.r0 / 6.0);
            int W = 0, H = 0;
            std::vector<uint32_t> got = backBuffer(&W, &H);
            EXPECT_EQ(W, cr.right);
            EXPECT_EQ(H, cr.bottom - 20);
            EXPECT_TRUE(showsFigure(hwnd)) << s[0] << "x" << s[1];
            EXPECT_EQ(rasterLiveBitmaps(), live);
        }
    });
}

// Sizes the window so that its client area is `h` pixels high.
static int clientHeightTo(HWND hwnd, int h)
{
    RECT wr = {}, cr = {};
    GetWindowRect(hwnd, &wr);
    int outer = 500;
    for (int i = 0; i < 4; i++) {
        MoveWindow(hwnd, wr.left, wr.top, 500, outer, TRUE);
        settle(10);
        GetClientRect(hwnd, &cr);
        if (cr.bottom == h)
            break;
        outer += h - cr.bottom;
    }
    paintNow(hwnd);
    return cr.bottom;
}

TEST(Resize, ClientHeight400GivesTheUserScale)
{
    runZirkora([](HWND hwnd) {
        ASSERT_EQ(clientHeightTo(hwnd, 400), 400);
        EXPECT_DOUBLE_EQ(cs.r0, 120);
        EXPECT_DOUBLE_EQ(cs.e, 20);
        ASSERT_EQ(clientHeightTo(hwnd, 440), 440);
        EXPECT_DOUBLE_EQ(cs.r0, 400 / 3.0);
        EXPECT_DOUBLE_EQ(cs.e, 400 / 3.0 / 6.0);
        // e 50 takes the other formula.
        type(ctl(hwnd, 5), "50");
        key(hwnd, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(cs.r0, 400 / (4 / 2.4 + 2));
    });
}

TEST(Resize, ManyResizesKeepOneBufferBitmap)
{
    runZirkora([](HWND hwnd) {
        paintNow(hwnd);
        const int live = rasterLiveBitmaps();
        RECT wr = {};
        GetWindowRect(hwnd, &wr);
        for (int i = 0; i < 60; i++) {
            MoveWindow(hwnd, wr.left, wr.top, 300 + (i * 37) % 500, 200 + (i * 53) % 600, TRUE);
            if (i % 7 == 0)
                paintNow(hwnd);
        }
        paintNow(hwnd);
        EXPECT_EQ(rasterLiveBitmaps(), live);
    });
}

TEST(Resize, TinyAndMinimisedWindowsAreSafe)
{
    runZirkora([](HWND hwnd) {
        paintNow(hwnd);
        const int live = rasterLiveBitmaps();
        RECT wr = {};
        GetWindowRect(hwnd, &wr);
        // Client heights at and below the toolbar strip, and none at all.
        const int heights[] = {0, 1, 20, 21, 39, 40, 41};
        for (int h : heights) {
            clientHeightTo(hwnd, h);
            // A timer tick and a paint on the tiny window.
            SendMessageA(hwnd, WM_TIMER, 1, 0);
            paintNow(hwnd);
            int W = 0, H = 0;
            backBuffer(&W, &H);
            RECT cr = {};
            GetClientRect(hwnd, &cr);
            EXPECT_EQ(H, cr.bottom > 20 ? cr.bottom - 20 : 0) << h;
            EXPECT_EQ(rasterLiveBitmaps(), live) << h;
        }
        ShowWindow(hwnd, SW_MINIMIZE);
        settle(50);
        paintNow(hwnd);
        EXPECT_EQ(rasterLiveBitmaps(), live);
        ShowWindow(hwnd, SW_RESTORE);
        clientHeightTo(hwnd, 455);
        settle(50);
        paintNow(hwnd);
        RECT cr = {};
        GetClientRect(hwnd, &cr);
        int W = 0, H = 0;
        std::vector<uint32_t> got = backBuffer(&W, &H);
        EXPECT_EQ(H, cr.bottom - 20);
        EXPECT_TRUE(showsFigure(hwnd));
        EXPECT_EQ(rasterLiveBitmaps(), live);
    });
}

// Minimising fits the figure to a client area of height 0; restoring must fit it
// again and repaint the new buffer, though the window has its old size again.
TEST(Resize, RestoreAfterMinimiseFitsAgain)
{
    runZirkora([](HWND hwnd) {
        paintNow(hwnd);
        RECT before = {};
        GetClientRect(hwnd, &before);
        ShowWindow(hwnd, SW_MINIMIZE);
        settle(50);
        paintNow(hwnd);
        EXPECT_DOUBLE_EQ(cs.r0, fittedR(0));
        ShowWindow(hwnd, SW_RESTORE);
        settle(50);
        paintNow(hwnd);
        RECT after = {};
        GetClientRect(hwnd, &after);
        EXPECT_EQ(after.bottom, before.bottom);
        EXPECT_TRUE(showsFigure(hwnd));
    });
}

TEST(Resize, AutoResizeToggle)
{
    runZirkora([](HWND hwnd) {
        command(hwnd, 40005);
        EXPECT_EQ(menuState(hwnd, 40005), 0u);
        EXPECT_EQ(cs.r0, 120);
        EXPECT_EQ(cs.e, 20);
        paintNow(hwnd);
        EXPECT_TRUE(showsFigure(hwnd));
        // One unit per pixel whatever the size.
        resizeTo(hwnd, 700, 700);
        EXPECT_EQ(cs.r0, 120);
        command(hwnd, 40005);
        EXPECT_EQ(menuState(hwnd, 40005), (UINT)MFS_CHECKED);
        RECT cr = {};
        GetClientRect(hwnd, &cr);
        EXPECT_DOUBLE_EQ(cs.r0, fittedR(cr.bottom));
        // Reset leaves the mark alone and draws at one unit per pixel when it is off.
        command(hwnd, 40005);
        command(hwnd, 40004);
        EXPECT_EQ(menuState(hwnd, 40005), 0u);
        EXPECT_EQ(cs.r0, 120);
    });
}

// The flag copied between the menu and a check box, both ways; nothing is
// recomputed.
TEST(Resize, GetResizeCopiesTheFlagBothWays)
{
    runZirkora([](HWND hwnd) {
        HWND box = CreateWindowExA(0, "BUTTON", "auto", WS_CHILD | BS_AUTOCHECKBOX, 0, 40, 60, 20, hwnd,
                                   (HMENU)(intptr_t)40022, nullptr, nullptr);
        ASSERT_NE(box, nullptr);
        const double r0 = cs.r0, e = cs.e;
        // Menu to box.
        for (bool on : {true, false, true}) {
            if ((menuState(hwnd, 40005) == MFS_CHECKED) != on)
                SendMessageA(hwnd, WM_COMMAND, 40005, 0);
            SendMessageA(box, BM_SETCHECK, on ? BST_UNCHECKED : BST_CHECKED, 0);
            GetResize(hwnd, box, 40005, true);
            EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), on ? BST_CHECKED : BST_UNCHECKED) << on;
        }
        // Box to menu: the mark follows, the scale waits for the next fit.
        EXPECT_EQ(menuState(hwnd, 40005), (UINT)MFS_CHECKED);
        SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
        GetResize(hwnd, box, 40005, false);
        EXPECT_EQ(menuState(hwnd, 40005), 0u);
        EXPECT_EQ(cs.r0, r0);
        EXPECT_EQ(cs.e, e);
        SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
        GetResize(hwnd, box, 40005, false);
        EXPECT_EQ(menuState(hwnd, 40005), (UINT)MFS_CHECKED);
        EXPECT_TRUE(menuAction(hwnd, 40005)->isChecked());
        DestroyWindow(box);
    });
}

// A window wider than any bitmap can be: the buffer in use stays (no bitmap is
// lost), painting is safe, and the picture comes back at a normal size.
TEST(Resize, SizeBeyondAnyBitmapKeepsTheBufferAndRecovers)
{
    runZirkora([](HWND hwnd) {
        paintNow(hwnd);
        const int live = rasterLiveBitmaps();
        int W0 = 0, H0 = 0;
        backBuffer(&W0, &H0);
        RECT wr = {};
        GetWindowRect(hwnd, &wr);
        for (int w : {70000, 65600}) {
            MoveWindow(hwnd, wr.left, wr.top, w, 300, TRUE);
            settle(10);
            SendMessageA(hwnd, WM_TIMER, 1, 0);
            paintNow(hwnd);
            // A system that caps the window's size may still give it a buffer.
            RECT cr = {};
            GetClientRect(hwnd, &cr);
            int W = 0, H = 0;
            backBuffer(&W, &H);
            const bool kept = W == W0 && H == H0, fits = W == cr.right && H == cr.bottom - 20;
            EXPECT_TRUE(kept || fits) << w << ": " << W << " x " << H;
            EXPECT_EQ(rasterLiveBitmaps(), live) << w;
            MoveWindow(hwnd, wr.left, wr.top, 500, 500, TRUE);
            settle(10);
            paintNow(hwnd);
            EXPECT_TRUE(showsFigure(hwnd)) << w << ": not repainted";
            EXPECT_EQ(rasterLiveBitmaps(), live) << w;
        }
    });
}

// However small the user makes the window, the menu bar stays on one line, every
// toolbar control stays whole and a row of the picture is left below them, so that
// Copy always gives a picture. (The window manager clamps a drag to the same
// minimum, which the frame asks of it.)
TEST(Resize, TheSmallestWindowKeepsMenuToolbarAndPicture)
{
    runZirkora([](HWND hwnd) {
        QWidget *frame = frameOf(hwnd);
        ASSERT_NE(frame, nullptr);
        auto *bar = frame->findChild<QMenuBar *>();
        ASSERT_NE(bar, nullptr);
        for (QSize asked : {QSize(1, 1), QSize(200, 30), QSize(600, 10)}) {
            SCOPED_TRACE(asked.width());
            frame->resize(asked);
            settle(20);
            paintNow(hwnd);
            int rowY = -1;
            for (QAction *a : bar->actions()) {
                QRect g = bar->actionGeometry(a);
                EXPECT_TRUE(bar->rect().contains(g)) << a->text().toStdString();
                rowY = rowY < 0 ? g.y() : rowY;
                EXPECT_EQ(g.y(), rowY) << a->text().toStdString() << " on another line";
            }
            RECT cr = {};
            GetClientRect(hwnd, &cr);
            EXPECT_GE(cr.bottom, 21);
            for (int id = 3; id <= 9; id++) {
                QRect g = widgetOf(ctl(hwnd, id))->geometry(); // in the client area
                EXPECT_LE(g.x() + g.width(), cr.right) << id;
                EXPECT_LE(g.y() + g.height(), cr.bottom) << id;
            }
            command(hwnd, 40003);
            QImage copied = QGuiApplication::clipboard()->image();
            EXPECT_EQ(copied.width(), cr.right);
            EXPECT_EQ(copied.height(), cr.bottom - 20);
            EXPECT_GE(copied.height(), 1);
        }
    });
}
