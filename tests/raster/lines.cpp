// Lines: end-point rule, direction symmetry, clipping against far coordinates.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/gdi_host.h"

namespace {

// Draws lines through a memory context into a private bitmap, reads the bitmap back as a set of
// (x, y) pairs and compares that set with the pixels expected. A test makes a Canvas, draws with
// line() or with MoveToEx and LineTo directly, then calls inked(), which knows a line's pixels by
// the exact value of kInk. The tests share no state, and the random ones use fixed seeds, so a
// failure comes back with the same standard library.
const COLORREF kInk = RGB(255, 0, 0);

namespace {
// Owns its three handles, so hand it on by reference: a copy's destructor would delete them too.
struct Canvas {
    HDC dc;
    HBITMAP bmp;
    HPEN pen;
    int w, h;
    Canvas(int cw, int ch) : w(cw), h(ch)
    {
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateCompatibleBitmap(dc, cw, ch);
        SelectObject(dc, bmp);
        pen = CreatePen(PS_SOLID, 0, kInk);
        SelectObject(dc, pen);
    }
    ~Canvas()
    {
        // The context goes first, because DeleteObject refuses a bitmap or pen that is still
        // selected.
        DeleteDC(dc);
        DeleteObject(bmp);
        DeleteObject(pen);
    }
    void line(long long x0, long long y0, long long x1, long long y1)
    {
        MoveToEx(dc, (int)x0, (int)y0, nullptr);
        LineTo(dc, (int)x1, (int)y1);
    }
    std::set<std::pair<int, int>> inked() const
    {
        int bw, bh, stride;
        // The stride counts pixels, not bytes. A COLORREF keeps red in its low byte but a pixel is
        // 0x00RRGGBB, so kInk reads back as 0xFF0000.
        uint32_t *px = rasterPixels(bmp, &bw, &bh, &stride);
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < bh; y++)
            for (int x = 0; x < bw; x++)
                if (px[y * stride + x] == 0xFF0000)
                    s.insert({x, y});
        return s;
    }
};
} // namespace

using Pixels = std::set<std::pair<int, int>>;

TEST(RasterLine, CoversStartNotEnd)
{
    // Ties go to the smaller coordinate whichever way the line runs: from (5, 5) to (1, 3), x = 4
    // gives y = 4.5 and row 4, and x = 2 gives 3.5 and row 3.
    struct Case {
        int x0, y0, x1, y1;
        Pixels want;
    } cases[] = {
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {3, 0, 0, 0, {{3, 0}, {2, 0}, {1, 0}}},
        {2, 2, 2, 2, {}},                                   // zero length draws nothing
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 0, 2, {{0, 0}, {0, 1}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},     // the half-way tie goes to the smaller row
        {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},     // same middle pixels backwards
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}}},             // steep: one pixel a row
        {5, 5, 1, 3, {{5, 5}, {4, 4}, {3, 4}, {2, 3}}},
        {0, 0, 1, 1, {{0, 0}}},
    };
    for (const Case &c : cases) {
        Canvas cv(8, 8);
        cv.line(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(cv.inked(), c.want) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}

TEST(RasterLine, JoinedLinesAndCurrentPosition)
{
    Canvas cv(10, 10);
    POINT old = {-1, -1};
    MoveToEx(cv.dc, 1, 1, nullptr);
    EXPECT_TRUE(LineTo(cv.dc, 4, 1));
    EXPECT_TRUE(LineTo(cv.dc, 4, 4)); // continues from (4, 1)
    // LineTo moves the position to its end point although that pixel stays blank, so old receives
    // (4, 4) while (4, 4) is not in want.
    EXPECT_TRUE(MoveToEx(cv.dc, 0, 0, &old));
    EXPECT_EQ(old.x, 4);
    EXPECT_EQ(old.y, 4);
    Pixels want = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}};
    EXPECT_EQ(cv.inked(), want);
}

TEST(RasterLine, ReverseCoversSamePixelsApartFromEnds)
{
    std::mt19937 rng(7);
    // Both ends stay inside the 40 x 40 bitmap, so clipping plays no part.
    std::uniform_int_distribution<int> d(0, 39);
    for (int n = 0; n < 500; n++) {
        int x0 = d(rng), y0 = d(rng), x1 = d(rng), y1 = d(rng);
        Canvas a(40, 40), b(40, 40);
        a.line(x0, y0, x1, y1);
        b.line(x1, y1, x0, y0);
        Pixels pa = a.inked(), pb = b.inked();
        // Each direction leaves out its own end pixel; with both put back the sets must agree.
        if (x0 != x1 || y0 != y1) {
            pa.insert({x1, y1});
            pb.insert({x0, y0});
        }
        ASSERT_EQ(pa, pb) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
}

// A small bitmap shows exactly the part of the line that a large one, big enough
// to hold the whole line, shows at the same place.
TEST(RasterLine, ClippedLineKeepsTheInsidePixels)
{
    // Coordinates of -300 to 300 become 20 to 620, inside the 640 pixel square, so the big canvas
    // never clips.
    const int off = 320;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> d(-300, 300);
    for (int n = 0; n < 300; n++) {
        int x0 = d(rng), y0 = d(rng), x1 = d(rng), y1 = d(rng);
        Canvas small(37, 23), big(2 * off, 2 * off);
        small.line(x0, y0, x1, y1);
        big.line(x0 + off, y0 + off, x1 + off, y1 + off);
        Pixels want;
        for (auto [x, y] : big.inked())
            if (x - off >= 0 && x - off < 37 && y - off >= 0 && y - off < 23)
                want.insert({x - off, y - off});
        ASSERT_EQ(small.inked(), want) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
}

TEST(RasterLine, FarCoordinatesAreSafe)
{
    Canvas cv(16, 8);
    cv.line(-1000000000, 5, 1000000000, 5);
    Pixels row5;
    for (int x = 0; x < 16; x++)
        row5.insert({x, 5});
    EXPECT_EQ(cv.inked(), row5);

    Canvas diag(8, 8);
    // The span is 4294967295, more than an int holds, so the stepping needs wider arithmetic to
    // stay on the diagonal.
    diag.line(INT_MIN, INT_MIN, INT_MAX, INT_MAX); // slope exactly 1
    Pixels d;
    for (int i = 0; i < 8; i++)
        d.insert({i, i});
    EXPECT_EQ(diag.inked(), d);

    // Eight values in four places make 4096 lines; the loops pass if every call returns.
    const long long far[] = {INT_MIN, INT_MIN + 1LL, -1000000000, -1, 0, 3, 1000000000, INT_MAX};
    Canvas any(8, 8);
    for (long long a : far)
        for (long long b : far)
            for (long long c : far)
                for (long long e : far)
                    any.line(a, b, c, e);
    SUCCEED();
}

} // namespace
