// Ellipses by their bounding box, drawn row by row and clipped to the bitmap.
//
// The box (normalised so that left <= right and top <= bottom) covers w = right -
// left columns and h = bottom - top rows. An odd size has a centre pixel; an even
// size is the odd size one smaller split at its centre, the centre column (row)
// drawn twice side by side, so the figure covers exactly w x h pixels and is
// symmetric in both axes. In the odd figure with half sizes a, b (w = 2a + 1) the
// row at offset Y from the centre spans the pixels X with
//     (2X)^2 (2b + 1)^2 + (2Y)^2 (2a + 1)^2 <= (2a + 1)^2 (2b + 1)^2,
// the pixel centres inside the ellipse through the outer edges of the extreme
// pixels, which gives round outlines without flat spikes at the four ends.
// A pixel of the figure whose four neighbours all belong to it is interior and
// takes the brush; the others form the outline and take the pen.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/raster/objects.h"

namespace {

namespace {
struct Figure {
    int64_t t, bottom; // rows t .. bottom - 1
    int64_t cx, cy;    // centre column and row of the left / upper half
    int64_t exw, exh;  // 1 when the width / height is even
    int64_t a, b;      // half sizes of the odd figure
    bool exact;        // the integer test fits in 128 bits

    bool inside(int64_t X, int64_t Y) const
    {
        if (exact) {
            __int128 A = 2 * a + 1, B = 2 * b + 1;
            __int128 X2 = (__int128)(2 * X) * (2 * X), Y2 = (__int128)(2 * Y) * (2 * Y);
            return X2 * B * B + Y2 * A * A <= A * A * B * B;
        }
        long double A = 2.0L * a + 1, B = 2.0L * b + 1;
        long double u = 2.0L * X / A, v = 2.0L * Y / B;
        return u * u + v * v <= 1.0L;
    }

    // Half width of the row at vertical offset Y (0 <= Y <= b): largest X in 0 .. a inside.
    int64_t halfWidth(int64_t Y) const
    {
        long double A = 2.0L * a + 1, B = 2.0L * b + 1, v = 2.0L * Y / B;
        long double c = 1.0L - v * v;
        int64_t X = (int64_t)(A / 2 * std::sqrt(c > 0 ? c : 0.0L));
        X = std::clamp<int64_t>(X, 0, a);
        while (X < a && inside(X + 1, Y))
            X++;
        while (X > 0 && !inside(X, Y))
            X--;
        return X;
    }

    // Half width of row y, or -1 outside the box.
    int64_t rowHalf(int64_t y) const
    {
        if (y < t || y >= bottom)
            return -1;
        int64_t Y = y <= cy ? cy - y : std::max<int64_t>(0, y - cy - exh);
        return halfWidth(Y);
    }
};
} // namespace

void span(RasterObj *bm, int64_t y, int64_t x0, int64_t x1, uint32_t color)
{
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, (int64_t)bm->w - 1);
    if (x0 > x1)
        return;
    uint32_t *row = bm->px.data() + y * bm->w;
    std::fill(row + x0, row + x1 + 1, color);
}

} // namespace

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    RasterObj *dc = rasterGet(hdc, RK_DC);
    if (!dc)
        return FALSE;
    RasterObj *bm = rasterGet(dc->bmp, RK_BITMAP);
    RasterObj *pen = rasterGet(dc->pen, RK_PEN);
    RasterObj *br = rasterGet(dc->brush, RK_BRUSH);
    if (!bm || !pen || !br)
        return FALSE;
    int64_t l = left, r = right, t = top, b = bottom;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    int64_t w = r - l, h = b - t;
    if (w == 0 || h == 0)
        return TRUE;
    Figure f;
    f.t = t;
    f.bottom = b;
    f.a = (w - 1) / 2;
    f.b = (h - 1) / 2;
    f.exw = (w - 1) % 2;
    f.exh = (h - 1) % 2;
    f.cx = l + f.a;
    f.cy = t + f.b;
    f.exact = f.a < ((int64_t)1 << 29) && f.b < ((int64_t)1 << 29);

    int64_t y0 = std::max<int64_t>(t, 0), y1 = std::min<int64_t>(b, bm->h); // rows y0 .. y1 - 1
    if (y0 >= y1)
        return TRUE;
    int64_t above = f.rowHalf(y0 - 1), here = f.rowHalf(y0);
    for (int64_t y = y0; y < y1; y++) {
        int64_t below = f.rowHalf(y + 1);
        int64_t L = f.cx - here, R = f.cx + f.exw + here;
        // Interior half width: inside the row's own ends and under / over the neighbours.
        int64_t m = (above < 0 || below < 0) ? -1 : std::min({here - 1, above, below});
        if (m >= 0) {
            int64_t iL = f.cx - m, iR = f.cx + f.exw + m;
            if (!br->hollow)
                span(bm, y, iL, iR, br->color);
            if (!pen->hollow) {
                span(bm, y, L, iL - 1, pen->color);
                span(bm, y, iR + 1, R, pen->color);
            }
        } else if (!pen->hollow) {
            span(bm, y, L, R, pen->color);
        }
        above = here;
        here = below;
    }
    return TRUE;
}
