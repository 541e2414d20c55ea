// The clipboard takes the picture and the bitmap handed to it.
#include "platform/gdi_host.h"
#include "platform/user.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

// A 3 x 2 bitmap with distinct pixels; still selected into *dc when dc is given.
HBITMAP picture(HDC *dc = nullptr)
{
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 3, 2);
    HGDIOBJ old = SelectObject(mem, bmp);
    const COLORREF px[6] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                            RGB(1, 2, 3), RGB(200, 100, 50), RGB(255, 255, 255)};
    for (int i = 0; i < 6; ++i)
        SetPixel(mem, i % 3, i / 3, px[i]);
    if (dc) {
        *dc = mem;
    } else {
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    return bmp;
}

void expectPicture(const QImage &img)
{
    ASSERT_EQ(img.size(), QSize(3, 2));
    const QRgb want[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                          qRgb(1, 2, 3), qRgb(200, 100, 50), qRgb(255, 255, 255)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(img.pixel(i % 3, i / 3) & 0xffffff, want[i] & 0xffffff) << "pixel " << i;
}

bool alive(HBITMAP b)
{
    int w, h, s;
    return rasterPixels(b, &w, &h, &s) != nullptr;
}

} // namespace

TEST(Clipboard, TakesPictureAndBitmap)
{
    int before = rasterLiveBitmaps();
    HBITMAP bmp = picture();
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bmp), (HANDLE)bmp);
    EXPECT_TRUE(CloseClipboard());
    expectPicture(QGuiApplication::clipboard()->image());
    EXPECT_FALSE(alive(bmp));
    BITMAP info;
    EXPECT_EQ(GetObjectA(bmp, sizeof info, &info), 0);
    EXPECT_EQ(rasterLiveBitmaps(), before);
}

// A bitmap still selected into a context is released once it is free.
TEST(Clipboard, SelectedBitmapReleasedLater)
{
    int before = rasterLiveBitmaps();
    HDC dc = nullptr;
    HBITMAP bmp = picture(&dc);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bmp), (HANDLE)bmp);
    DeleteDC(dc);
    EXPECT_TRUE(CloseClipboard());
    expectPicture(QGuiApplication::clipboard()->image());
    EXPECT_FALSE(alive(bmp));
    EXPECT_EQ(rasterLiveBitmaps(), before);
}

// Refusals leave the caller's bitmap with the caller and the clipboard as it was.
TEST(Clipboard, Refusals)
{
    HBITMAP bmp = picture();
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bmp), nullptr);   // not open
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));                    // already open
    EXPECT_EQ(SetClipboardData(CF_DIB, bmp), nullptr);       // not a format we take
    EXPECT_EQ(SetClipboardData(CF_BITMAP, (HANDLE)(intptr_t)0x1234), nullptr);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, nullptr), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(OpenClipboard((HWND)(intptr_t)0x4321));     // not a window
    EXPECT_TRUE(alive(bmp));
    EXPECT_TRUE(DeleteObject(bmp));
}
