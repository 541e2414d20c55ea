// Object lifetimes: handle checks, selection, deletion rules, leaks, host objects.
#include <gtest/gtest.h>

#include "platform/gdi_host.h"

namespace {

// Checks who may use, select and delete a drawing object, and when. Handles that are null, made
// up, stale or of the wrong kind must make calls fail with their error value, and an object
// selected into a context can't be deleted until it is displaced or the context goes. Leaks show
// in rasterLiveBitmaps(), which is compared with a count taken at the start of a test. The one
// state kept outside the tests is destroyed, which starts at zero and is added to by the host
// object callback.
TEST(RasterObjects, BadHandlesFailQuietly)
{
    HDC live = CreateCompatibleDC(nullptr);
    HDC gone = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(gone));
    HBITMAP goneBmp = CreateCompatibleBitmap(live, 4, 4);
    ASSERT_TRUE(DeleteObject(goneBmp));
    HPEN pen = CreatePen(PS_SOLID, 0, 0);
    // The last entry is a live handle of the wrong kind, so a lookup must check the kind as well
    // as the existence. The pen was created after gone and goneBmp were deleted, so the stale
    // handles must not come to match it.
    const HDC badDcs[] = {nullptr, (HDC)(uintptr_t)0x1234, (HDC)INVALID_HANDLE_VALUE, gone, (HDC)pen};
    RECT rc = {0, 0, 4, 4};
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    for (HDC dc : badDcs) {
        EXPECT_EQ(SelectObject(dc, pen), nullptr);
        EXPECT_FALSE(MoveToEx(dc, 1, 1, nullptr));
        EXPECT_FALSE(LineTo(dc, 2, 2));
        EXPECT_FALSE(Ellipse(dc, 0, 0, 3, 3));
        EXPECT_EQ(FillRect(dc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH)), 0);
        EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
        EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
        // One bad side is enough to refuse the copy, so each side is tried with a good partner.
        EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, live, 0, 0, SRCCOPY));
        EXPECT_FALSE(BitBlt(live, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), nullptr);
        EXPECT_FALSE(DeleteDC(dc));
    }
    const HGDIOBJ badObjs[] = {nullptr, (HGDIOBJ)(uintptr_t)0x47, (HGDIOBJ)goneBmp, (HGDIOBJ)gone};
    for (HGDIOBJ o : badObjs) {
        EXPECT_EQ(SelectObject(live, o), nullptr);
        EXPECT_FALSE(DeleteObject(o));
        // With a null buffer GetObjectA answers with the size it needs, so 0 can only mean that
        // the handle was refused.
        EXPECT_EQ(GetObjectA(o, 0, nullptr), 0);
        EXPECT_EQ(rasterPixels((HBITMAP)o, nullptr, nullptr, nullptr), nullptr);
        EXPECT_EQ(GetDIBits(nullptr, (HBITMAP)o, 0, 1, nullptr, &bi, DIB_RGB_COLORS), 0);
        EXPECT_EQ(rasterForeign(o, OBJ_FONT), nullptr);
    }
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
    // The live context still works after all that.
    EXPECT_EQ(SelectObject(live, pen), GetStockObject(BLACK_PEN));
    // The pen is selected by now, so the context has to go before it.
    DeleteDC(live);
    DeleteObject(pen);
}

// Bitmap, pen and brush each have their own slot, and SelectObject returns the former holder of
// the slot it changes. A new context starts with a 1 x 1 placeholder, the black pen and the white
// brush.
TEST(RasterObjects, SelectReturnsWhatItDisplaced)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ placeholder = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP bm = {};
    ASSERT_EQ(GetObjectA(placeholder, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    HBITMAP a = CreateCompatibleBitmap(dc, 3, 2), b = CreateCompatibleBitmap(dc, 5, 5);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, a), placeholder);
    EXPECT_EQ(SelectObject(dc, b), (HGDIOBJ)a);
    // Selecting the current bitmap again returns that bitmap, not null and not a.
    EXPECT_EQ(SelectObject(dc, b), (HGDIOBJ)b); // already selected
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), (HGDIOBJ)pen);
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), (HGDIOBJ)brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), (HGDIOBJ)b);
    // Putting the placeholder back frees b; pen, brush and a were displaced earlier, so all four
    // can be deleted below.
    EXPECT_EQ(SelectObject(dc, placeholder), (HGDIOBJ)b);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(RasterObjects, DeleteRefusesStockAndSelectedObjects)
{
    int before = rasterLiveBitmaps();
    HDC dc = CreateCompatibleDC(nullptr), other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(rasterLiveBitmaps(), before); // a context's placeholder is its own
    HBITMAP bmp = CreateCompatibleBitmap(dc, 8, 8);
    HPEN pen = CreatePen(PS_SOLID, 0, 0);
    SelectObject(dc, bmp);
    SelectObject(dc, pen);
    // The refusal leaves the other context's placeholder in place, and that is what the third
    // DeleteObject below is given.
    EXPECT_EQ(SelectObject(other, bmp), nullptr); // one context at a time
    EXPECT_FALSE(DeleteObject(bmp));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(GetCurrentObject(other, OBJ_BITMAP))); // a placeholder
    for (int s : {WHITE_BRUSH, LTGRAY_BRUSH, NULL_BRUSH, BLACK_PEN})
        EXPECT_FALSE(DeleteObject(GetStockObject(s)));
    // A stock object has one fixed handle, which is what lets tests compare selections by handle.
    EXPECT_EQ(GetStockObject(LTGRAY_BRUSH), GetStockObject(LTGRAY_BRUSH));
    // Deleting the context lets go of its selection; the program's bitmap stays.
    EXPECT_TRUE(DeleteDC(dc));
    // The size pointers may be null when the caller only wants the pixels.
    EXPECT_NE(rasterPixels(bmp, nullptr, nullptr, nullptr), nullptr);
    EXPECT_NE(SelectObject(other, bmp), nullptr); // free to go elsewhere now
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_TRUE(DeleteObject(pen));
    // The second call must fail without lowering the bitmap count again, which the next check
    // would show.
    EXPECT_FALSE(DeleteObject(bmp)); // twice
    EXPECT_EQ(rasterLiveBitmaps(), before);
}

// The back buffer's life: created, replaced on every resize (select the new one,
// delete the one displaced), released at the end.
TEST(RasterObjects, ReplacingTheBufferLeaksNothing)
{
    int before = rasterLiveBitmaps();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP cur = CreateCompatibleBitmap(dc, 100, 80);
    SelectObject(dc, cur);
    for (int i = 0; i < 200; i++) {
        // Widths run from 100 to 299. Every third height is 0 and the others lie between 31 and
        // 80, so bitmaps without pixels go through the same cycle and the same count.
        HBITMAP next = CreateCompatibleBitmap(dc, 100 + i, i % 3 == 0 ? 0 : 80 - i % 50);
        ASSERT_NE(next, nullptr);
        HGDIOBJ old = SelectObject(dc, next);
        ASSERT_EQ(old, (HGDIOBJ)cur);
        // This works only after the new bitmap is selected, since the old one can't be deleted
        // before it is displaced.
        ASSERT_TRUE(DeleteObject(old));
        cur = next;
        // Two bitmaps exist for a moment in each round, but only the current one may be left at
        // its end.
        ASSERT_EQ(rasterLiveBitmaps(), before + 1);
    }
    DeleteDC(dc);
    DeleteObject(cur);
    EXPECT_EQ(rasterLiveBitmaps(), before);
}

// A width or height of zero makes a real bitmap with a non-null pixel pointer, so callers can tell
// it from a bad handle. Drawing on it succeeds and changes nothing.
TEST(RasterObjects, BitmapsWithoutPixels)
{
    HDC dc = CreateCompatibleDC(nullptr);
    const int sizes[][2] = {{0, 0}, {0, 7}, {7, 0}};
    for (auto &sz : sizes) {
        HBITMAP b = CreateCompatibleBitmap(dc, sz[0], sz[1]);
        ASSERT_NE(b, nullptr);
        // Starting at -1 shows that the zeros below were written by the call.
        int w = -1, h = -1, stride = -1;
        EXPECT_NE(rasterPixels(b, &w, &h, &stride), nullptr);
        EXPECT_EQ(w, sz[0]);
        EXPECT_EQ(h, sz[1]);
        HGDIOBJ old = SelectObject(dc, b);
        RECT rc = {-5, -5, 50, 50};
        EXPECT_NE(FillRect(dc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH)), 0);
        MoveToEx(dc, -10, -10, nullptr);
        EXPECT_TRUE(LineTo(dc, 10, 10));
        EXPECT_TRUE(Ellipse(dc, 0, 0, 10, 10));
        EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
        EXPECT_TRUE(BitBlt(dc, 0, 0, 10, 10, dc, 0, 0, SRCCOPY));
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(b));
    }
    EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 5, -1), nullptr);
    // This asks for 2^60 pixels. In 32 bits the product would wrap to 0 and pass for an empty
    // bitmap, so the size check must not rely on it.
    EXPECT_EQ(CreateCompatibleBitmap(dc, 1 << 30, 1 << 30), nullptr);
    DeleteDC(dc);
}

TEST(RasterObjects, NewBitmapIsBlackAndResizeKeepsPixels)
{
    HBITMAP b = CreateCompatibleBitmap(nullptr, 3, 2);
    int w, h, stride;
    uint32_t *px = rasterPixels(b, &w, &h, &stride);
    // Six pixels in a row cover the 3 x 2 bitmap because its stride is 3.
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(px[i], 0u);
    px[1] = 0x123456;
    EXPECT_TRUE(rasterResizeBitmap(b, 4, 3, RGB(255, 0, 0)));
    // The pointer and the stride belong to the old size, so both are fetched again after a resize.
    px = rasterPixels(b, &w, &h, &stride);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(px[1], 0x123456u);
    EXPECT_EQ(px[3], 0xFF0000u);      // new column
    EXPECT_EQ(px[2 * stride], 0xFF0000u); // new row
    // A negative size or a null bitmap is refused.
    EXPECT_FALSE(rasterResizeBitmap(b, -1, 3, 0));
    EXPECT_FALSE(rasterResizeBitmap(nullptr, 1, 1, 0));
    DeleteObject(b);
}

TEST(RasterObjects, SurfaceContextDrawsIntoTheHostBitmap)
{
    HBITMAP target = CreateCompatibleBitmap(nullptr, 4, 4);
    HDC dc = rasterSurfaceDC(target);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), (HGDIOBJ)target);
    SetPixel(dc, 1, 1, RGB(0, 0, 255));
    // The context only borrows the bitmap: the pixel is read after this call, and the host still
    // has to delete target itself.
    EXPECT_TRUE(DeleteDC(dc));
    int w, h, stride;
    EXPECT_EQ(rasterPixels(target, &w, &h, &stride)[1 * stride + 1], 0x0000FFu);
    EXPECT_TRUE(DeleteObject(target));
    EXPECT_EQ(rasterSurfaceDC(target), nullptr);
}

// Adds up the values of the objects destroyed. With 1 and 10 the total tells which went and how
// often: 1 after a, 11 after b, while a second call for a would show as 2.
int destroyed = 0;
void destroyFont(void *p) { destroyed += *(int *)p; }

TEST(RasterObjects, HostObjects)
{
    int f1 = 1, f2 = 10;
    HGDIOBJ a = rasterRegisterForeign(&f1, OBJ_FONT, destroyFont);
    HGDIOBJ b = rasterRegisterForeign(&f2, OBJ_FONT, destroyFont);
    EXPECT_EQ(rasterForeign(a, OBJ_FONT), &f1);
    EXPECT_EQ(rasterForeign(a, OBJ_PEN), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    // A refused selection also returns null, so the next check is needed to tell the two apart.
    EXPECT_EQ(SelectObject(dc, a), nullptr); // no font selected before: nothing displaced
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), a);
    // Refused while selected, and the callback must not run; the total of 1 below would otherwise
    // be 2.
    EXPECT_FALSE(DeleteObject(a));
    EXPECT_EQ(SelectObject(dc, b), a);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(rasterForeign(a, OBJ_FONT), nullptr);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(destroyed, 11);
}

} // namespace
