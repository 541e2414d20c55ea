// Painting: invalidations gather into one WM_PAINT from Qt's paint event, erasing only
// when asked or after a size change, BitBlt onto a window, WM_SIZE on every change.
#include "win_fixture.h"

#include <QImage>

using namespace wintest;

namespace {

// A procedure that paints its client area in one colour through BeginPaint.
COLORREF g_paintColour = RGB(10, 200, 30);
bool paintHook(HWND h, UINT m, WPARAM, LPARAM, LRESULT *r)
{
    if (m != WM_PAINT)
        return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH b = CreateSolidBrush(g_paintColour);
    FillRect(dc, &ps.rcPaint, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    *r = 0;
    return true;
}

QRgb pixelOf(HWND h, int x, int y)
{
    QImage img = widgetOf(h)->grab().toImage();
    return img.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST_F(WinTest, SeveralInvalidationsGiveOnePaintWithoutErase)
{
    g_hook = paintHook;
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frameOf(h)));
    pump(50);
    EXPECT_GE(count(WM_PAINT), 1);
    EXPECT_EQ(count(WM_ERASEBKGND), 1);     // the first paint of a new window erases
    g_log.clear();
    RECT a{0, 0, 10, 10}, b{50, 50, 60, 60}, c{5, 5, 80, 20};
    InvalidateRect(h, &a, FALSE);
    InvalidateRect(h, &b, FALSE);
    InvalidateRect(h, &c, FALSE);
    EXPECT_EQ(count(WM_PAINT), 0);          // nothing before the event loop runs
    pump(100);
    EXPECT_EQ(count(WM_PAINT), 1);
    EXPECT_EQ(count(WM_ERASEBKGND), 0);
    // Validated: nothing more to paint.
    g_log.clear();
    pump(50);
    EXPECT_EQ(count(WM_PAINT), 0);
    // An erase is done only when asked for.
    InvalidateRect(h, nullptr, TRUE);
    pump(100);
    EXPECT_EQ(count(WM_PAINT), 1);
    EXPECT_EQ(count(WM_ERASEBKGND), 1);
    // ValidateRect cancels a pending paint.
    g_log.clear();
    InvalidateRect(h, nullptr, FALSE);
    ValidateRect(h, nullptr);
    pump(50);
    EXPECT_EQ(count(WM_PAINT), 0);
}

TEST_F(WinTest, PaintedPixelsShowAndDefaultEraseUsesTheClassBrush)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frameOf(h)));
    pump(30);
    // The default handling erased with the light-grey stock brush.
    EXPECT_EQ(pixelOf(h, 5, 5), 0xC0C0C0u);
    g_hook = paintHook;
    InvalidateRect(h, nullptr, FALSE);
    pump(50);
    EXPECT_EQ(pixelOf(h, 5, 5), 0x0AC81Eu);
}

TEST_F(WinTest, BitBltFromAMemoryContextShowsOnTheWindow)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frameOf(h)));
    pump(30);
    HDC wdc = GetDC(h);
    ASSERT_TRUE(wdc);
    HDC mem = CreateCompatibleDC(wdc);
    HBITMAP bmp = CreateCompatibleBitmap(wdc, 40, 30);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 40, 30};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(mem, &all, blue);
    SetPixel(mem, 0, 0, RGB(255, 0, 0));
    ASSERT_TRUE(BitBlt(wdc, 20, 25, 40, 30, mem, 0, 0, SRCCOPY));
    EXPECT_EQ(ReleaseDC(h, wdc), 1);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteObject(blue);
    DeleteDC(mem);
    QImage img = widgetOf(h)->grab().toImage();
    EXPECT_EQ(img.pixel(20, 25) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(21, 26) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.pixel(59, 54) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.pixel(60, 55) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(img.pixel(19, 25) & 0xFFFFFF, 0xC0C0C0u);
}

TEST_F(WinTest, SizeChangesInvalidateAndEraseTheWholeRedrawClass)
{
    g_hook = paintHook;
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frameOf(h)));
    pump(50);
    g_log.clear();
    MoveWindow(h, 10, 10, 320, 200, TRUE);
    pump(100);
    ASSERT_EQ(count(WM_SIZE), 1);
    EXPECT_EQ(LOWORD(g_log.front().lp), 320);
    EXPECT_GE(count(WM_PAINT), 1);
    EXPECT_GE(count(WM_ERASEBKGND), 1);
    RECT rc;
    GetClientRect(h, &rc);
    EXPECT_EQ(rc.right, 320);
    // The paint covered the whole client area, not only the new strip.
    EXPECT_EQ(pixelOf(h, 1, 1), 0x0AC81Eu);
    EXPECT_EQ(pixelOf(h, 315, 1), 0x0AC81Eu);
}

// A size no backing can take, then the size the window had before: the return is
// a change of size too and repaints the whole client area.
TEST_F(WinTest, ReturningFromASizeBeyondAnyBitmapRepaintsTheWholeWindow)
{
    g_hook = paintHook;
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frameOf(h)));
    pump(50);
    RECT before;
    GetClientRect(h, &before);
    g_paintColour = RGB(10, 200, 30);
    MoveWindow(h, 10, 10, 70000, 200, TRUE);
    pump(50);
    g_paintColour = RGB(200, 20, 90);
    g_log.clear();
    MoveWindow(h, 10, 10, 300, 200, TRUE);
    pump(100);
    RECT rc;
    GetClientRect(h, &rc);
    EXPECT_EQ(rc.right, before.right);
    EXPECT_EQ(count(WM_SIZE), 1);
    EXPECT_GE(count(WM_PAINT), 1);
    EXPECT_EQ(pixelOf(h, 1, 1), 0xC8145Au);
    EXPECT_EQ(pixelOf(h, rc.right - 2, rc.bottom - 2), 0xC8145Au);
    g_paintColour = RGB(10, 200, 30);
}

TEST_F(WinTest, MinimisingReportsAnEmptyClientAreaAndRestoringTheRealOne)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    pump(20);
    g_log.clear();
    ShowWindow(h, SW_MINIMIZE);
    pump(20);
    ASSERT_GE(count(WM_SIZE), 1);
    Msg first{};
    for (auto &m : g_log)
        if (m.msg == WM_SIZE) {
            first = m;
            break;
        }
    EXPECT_EQ(first.wp, 1u);                 // SIZE_MINIMIZED
    EXPECT_EQ(first.lp, 0);
    RECT rc;
    GetClientRect(h, &rc);
    EXPECT_EQ(rc.right, 0);
    g_log.clear();
    ShowWindow(h, SW_RESTORE);
    pump(20);
    ASSERT_GE(count(WM_SIZE), 1);
    for (auto &m : g_log)
        if (m.msg == WM_SIZE) {
            EXPECT_EQ(m.wp, 0u);
            EXPECT_EQ(LOWORD(m.lp), 300);
        }
    // The client area grew from 0 x 0: the redraw styles repaint all of it.
    EXPECT_GE(count(WM_PAINT), 1);
    EXPECT_GE(count(WM_ERASEBKGND), 1);
}

TEST_F(WinTest, UpdateWindowPaintsAtOnce)
{
    g_hook = paintHook;
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frameOf(h)));
    pump(30);
    g_log.clear();
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
    EXPECT_EQ(count(WM_PAINT), 1);
    pump(50);
    EXPECT_EQ(count(WM_PAINT), 1);
}
