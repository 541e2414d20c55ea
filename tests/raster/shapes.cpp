// Rectangles, ellipses, block copies and pixels, with their clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/gdi_host.h"

namespace {

// Draws rectangles, ellipses, block copies and single pixels into small bitmaps and compares the
// pixels with a computed box, a mirror image or a larger drawing that needs no clipping. Canvas
// selects a red pen and a green brush on a black bitmap, so a pixel's colour tells outline,
// filling and untouched ground apart. Reads through at() give 0x00RRGGBB and are compared with the
// pixel constants; reads through GetPixel give a COLORREF and are compared with RGB values.
const uint32_t kPenPx = 0xFF0000;   // RGB(255, 0, 0) as a pixel
const uint32_t kBrushPx = 0x00FF00; // RGB(0, 255, 0)

namespace {
struct Canvas {
    HDC dc;
    HBITMAP bmp;
    HPEN pen;
    HBRUSH brush;
    int w, h;
    Canvas(int cw, int ch) : w(cw), h(ch)
    {
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateCompatibleBitmap(dc, cw, ch);
        SelectObject(dc, bmp);
        pen = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
        brush = CreateSolidBrush(RGB(0, 255, 0));
        SelectObject(dc, pen);
        SelectObject(dc, brush);
    }
    ~Canvas()
    {
        // Deleted first, since the bitmap, pen and brush stay locked while they are selected here.
        DeleteDC(dc);
        DeleteObject(bmp);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    // Does no range check, so x and y must lie inside the bitmap; GetPixel is the call that
    // answers CLR_INVALID outside.
    uint32_t at(int x, int y) const
    {
        int bw, bh, stride;
        uint32_t *px = rasterPixels(bmp, &bw, &bh, &stride);
        return px[y * stride + x];
    }
};
} // namespace

TEST(RasterFill, EdgesAndClipping)
{
    // Right and bottom edges are left out: {2, 3, 5, 6} fills columns 2 to 4 and rows 3 to 5.
    struct Case {
        RECT rc;
        int x0, y0, x1, y1; // expected filled box, half open
    } cases[] = {
        {{2, 3, 5, 6}, 2, 3, 5, 6},
        {{-5, -5, 100, 2}, 0, 0, 10, 2},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, 10, 8},
        {{5, 5, 5, 7}, 0, 0, 0, 0}, // empty width
        {{6, 2, 3, 4}, 0, 0, 0, 0}, // reversed: nothing
        {{9, 7, 20, 20}, 9, 7, 10, 8},
    };
    for (const Case &c : cases) {
        Canvas cv(10, 8);
        // The result is nonzero even for an empty or reversed rectangle; filling nothing counts as
        // success.
        EXPECT_NE(FillRect(cv.dc, &c.rc, cv.brush), 0);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 10; x++) {
                bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                ASSERT_EQ(cv.at(x, y), in ? kBrushPx : 0u) << x << "," << y;
            }
    }
}

TEST(RasterFill, StockBrushes)
{
    Canvas cv(2, 2);
    RECT rc = {0, 0, 2, 2};
    FillRect(cv.dc, &rc, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    EXPECT_EQ(cv.at(1, 1), 0xC0C0C0u);
    EXPECT_EQ(GetPixel(cv.dc, 1, 1), RGB(192, 192, 192));
    FillRect(cv.dc, &rc, (HBRUSH)GetStockObject(NULL_BRUSH)); // hollow: leaves the pixels
    EXPECT_EQ(cv.at(0, 0), 0xC0C0C0u);
    COLORREF c = 0;
    // A hollow brush has no colour to give, so the same call returns false for NULL_BRUSH.
    EXPECT_TRUE(rasterBrushColor((HBRUSH)GetStockObject(WHITE_BRUSH), &c));
    EXPECT_EQ(c, RGB(255, 255, 255));
    EXPECT_FALSE(rasterBrushColor((HBRUSH)GetStockObject(NULL_BRUSH), &c));
}

namespace {
struct Box {
    int x0, y0, x1, y1; // inclusive bounds of the pixels drawn, x0 > x1 when none
};
} // namespace

Box drawnBox(const Canvas &cv)
{
    // Starts inside out, so the first pixel found sets all four bounds, and a blank canvas returns
    // x0 = INT_MAX.
    Box b = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < cv.h; y++)
        for (int x = 0; x < cv.w; x++)
            if (cv.at(x, y) != 0) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

TEST(RasterEllipse, CoversTheBoxAndIsSymmetric)
{
    // Besides plain boxes there are reversed ones, boxes one or two pixels wide or high, and one
    // as wide as the bitmap.
    struct Case {
        int l, t, r, b;
    } cases[] = {
        {2, 2, 12, 12}, {2, 2, 13, 12}, {3, 1, 26, 8}, {2, 3, 4, 20}, {5, 5, 6, 6},
        {5, 5, 7, 6},   {12, 12, 2, 2}, {20, 3, 4, 9}, {1, 1, 30, 30}, {4, 4, 7, 28},
        {0, 0, 32, 2},  {3, 3, 6, 6},
    };
    for (const Case &c : cases) {
        Canvas cv(32, 32);
        EXPECT_TRUE(Ellipse(cv.dc, c.l, c.t, c.r, c.b));
        // Unlike FillRect, Ellipse takes reversed corners: {12, 12, 2, 2} draws the same box as
        // {2, 2, 12, 12}.
        int l = std::min(c.l, c.r), r = std::max(c.l, c.r), t = std::min(c.t, c.b), b = std::max(c.t, c.b);
        Box got = drawnBox(cv);
        EXPECT_EQ(got.x0, l);
        EXPECT_EQ(got.x1, r - 1);
        EXPECT_EQ(got.y0, t);
        EXPECT_EQ(got.y1, b - 1);
        for (int y = t; y < b; y++)
            for (int x = l; x < r; x++) {
                // For l = 2 and r = 12, column 2 pairs with 11. With an odd width, as in l = 2 and
                // r = 13, the middle column 7 pairs with itself.
                ASSERT_EQ(cv.at(x, y), cv.at(l + r - 1 - x, y)) << "mirror in x at " << x << "," << y;
                ASSERT_EQ(cv.at(x, y), cv.at(x, t + b - 1 - y)) << "mirror in y at " << x << "," << y;
            }
        // Every row is one run of pixels, outline at both ends.
        for (int y = t; y < b; y++) {
            int first = -1, last = -1;
            for (int x = l; x < r; x++)
                if (cv.at(x, y)) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            // Has to stop the test here: on an empty row first is still -1, and the loop below
            // would read outside the bitmap.
            ASSERT_GE(first, 0) << "empty row " << y;
            for (int x = first; x <= last; x++)
                ASSERT_NE(cv.at(x, y), 0u);
            // In a row one pixel wide, first and last are the same pixel and it must be outline,
            // not filling.
            EXPECT_EQ(cv.at(first, y), kPenPx);
            EXPECT_EQ(cv.at(last, y), kPenPx);
        }
    }
}

TEST(RasterEllipse, HollowBrushLeavesTheInside)
{
    Canvas cv(40, 40);
    SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
    // Covers columns 5 to 34 and rows 5 to 24. The points checked are the inside, both sides and
    // the top; (34, 14) is (5, 15) mirrored both ways.
    Ellipse(cv.dc, 5, 5, 35, 25);
    EXPECT_EQ(cv.at(20, 15), 0u);
    EXPECT_EQ(cv.at(5, 15), kPenPx);
    EXPECT_EQ(cv.at(34, 14), kPenPx);
    EXPECT_EQ(cv.at(20, 5), kPenPx);
    int pen = 0, other = 0;
    for (int y = 0; y < 40; y++) {
        for (int x = 0; x < 40; x++) {
            if (cv.at(x, y) == kPenPx)
                pen++;
            else if (cv.at(x, y) != 0)
                other++;
        }
    }
    EXPECT_EQ(other, 0);
    // The limit of 108 is the box's perimeter plus a little slack. A filled ellipse of this size
    // has about 471 pixels.
    EXPECT_LT(pen, 2 * (30 + 20) + 8); // a thin outline, not a filled figure
    // With a brush the same outline surrounds a filled inside.
    Canvas filled(40, 40);
    Ellipse(filled.dc, 5, 5, 35, 25);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++)
            if (cv.at(x, y) == kPenPx) {
                ASSERT_EQ(filled.at(x, y), kPenPx);
            }
    EXPECT_EQ(filled.at(20, 15), kBrushPx);
}

TEST(RasterEllipse, ClippedEllipseKeepsTheInsidePixels)
{
    struct Case {
        int l, t, r, b;
    } cases[] = {{-10, -10, 20, 20}, {5, -30, 60, 12}, {-100, 3, 15, 9}, {-3, -3, 2, 2}};
    // The cases reach from -100 to 60, which becomes 20 to 180, so nothing is clipped on the 240
    // pixel canvas.
    const int off = 120;
    for (const Case &c : cases) {
        Canvas small(16, 12), big(240, 240);
        Ellipse(small.dc, c.l, c.t, c.r, c.b);
        Ellipse(big.dc, c.l + off, c.t + off, c.r + off, c.b + off);
        for (int y = 0; y < 12; y++)
            for (int x = 0; x < 16; x++)
                ASSERT_EQ(small.at(x, y), big.at(x + off, y + off)) << x << "," << y;
    }
}

TEST(RasterEllipse, FarCoordinatesAreSafe)
{
    Canvas cv(16, 16);
    // With the green brush the first ellipse would fill the whole bitmap; hollow, only its outline
    // could show.
    SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
    // The bitmap lies well inside this outline: nothing of it shows.
    EXPECT_TRUE(Ellipse(cv.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(drawnBox(cv).x0, INT_MAX);
    // Its left edge passes through column 0.
    EXPECT_TRUE(Ellipse(cv.dc, 0, -1000000000, 2000000000, 1000000000));
    // The centre is at (1000000000, 0). Over 16 rows an edge of that radius bends by far less than
    // a pixel, so it stays in column 0 and column 1 remains black.
    EXPECT_EQ(cv.at(0, 0), kPenPx);
    EXPECT_EQ(cv.at(1, 0), 0u);
    // These make 2401 boxes, empty and reversed ones included; the loops only ask that every call
    // returns.
    const int far[] = {INT_MIN, -1000000000, -1, 0, 7, 1000000000, INT_MAX};
    for (int a : far)
        for (int b : far)
            for (int c : far)
                for (int d : far)
                    Ellipse(cv.dc, a, b, c, d);
}

TEST(RasterBlit, CopiesClippedOnBothSides)
{
    // Each source pixel holds its own position as its colour, and the blue of 1 keeps a copied (0,
    // 0) apart from the black ground.
    Canvas src(6, 4), dst(5, 5);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++)
            SetPixel(src.dc, x, y, RGB(x, y, 1));
    // In the second case the target starts at x = -2, so (0, 1) must receive source pixel (2, 0):
    // cutting the left side off the target moves the source start by the same amount.
    struct Case {
        int x, y, cx, cy, x1, y1;
    } cases[] = {{0, 0, 6, 4, 0, 0}, {-2, 1, 10, 10, 0, 0}, {1, 1, 3, 3, -1, 2}, {3, 3, INT_MAX, INT_MAX, 4, 2},
                 {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0}, {0, 0, -3, 2, 0, 0}};
    for (const Case &c : cases) {
        // All cases share dst, so the pixels of the one before are wiped first.
        RECT all = {0, 0, 5, 5};
        FillRect(dst.dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        EXPECT_TRUE(BitBlt(dst.dc, c.x, c.y, c.cx, c.cy, src.dc, c.x1, c.y1, SRCCOPY));
        for (int y = 0; y < 5; y++)
            for (int x = 0; x < 5; x++) {
                // Needs 64 bits: with c.x = INT_MIN, column 0 gives u = 2147483648. That is past a
                // width of INT_MAX, so this case copies nothing.
                long long u = (long long)x - c.x, v = (long long)y - c.y;
                long long sx = c.x1 + u, sy = c.y1 + v;
                bool in = u >= 0 && v >= 0 && u < c.cx && v < c.cy && sx >= 0 && sy >= 0 && sx < 6 && sy < 4;
                ASSERT_EQ(GetPixel(dst.dc, x, y), in ? RGB(sx, sy, 1) : RGB(0, 0, 0)) << x << "," << y;
            }
    }
    // A raster operation other than SRCCOPY is refused.
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x00EE0086));
}

TEST(RasterBlit, OverlappingCopyWithinOneBitmap)
{
    Canvas cv(4, 6);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 4; x++)
            SetPixel(cv.dc, x, y, RGB(x, y, 9));
    // Rows 0 to 3 go to rows 2 to 5. Copied from the top down in place, row 2 would be overwritten
    // before it is read for row 4, and (2, 4) would get the colour of (0, 0) instead of (1, 2).
    BitBlt(cv.dc, 1, 2, 3, 4, cv.dc, 0, 0, SRCCOPY);
    for (int y = 2; y < 6; y++)
        for (int x = 1; x < 4; x++)
            ASSERT_EQ(GetPixel(cv.dc, x, y), RGB(x - 1, y - 2, 9));
}

TEST(RasterPixel, SetAndGetInsideOnly)
{
    Canvas cv(3, 2);
    EXPECT_EQ(SetPixel(cv.dc, 2, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(cv.dc, 2, 1), RGB(1, 2, 3));
    EXPECT_EQ(cv.at(2, 1), 0x010203u); // stored as 0x00RRGGBB
    // Column 3 is the first one past the width. Outside the bitmap SetPixel reports CLR_INVALID,
    // not the colour it was given.
    EXPECT_EQ(SetPixel(cv.dc, 3, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(cv.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(cv.dc, 0, INT_MAX), CLR_INVALID);
}

} // namespace
