// Lines from the current position. A line covers its start point and stops one
// pixel short of its end point, so joined lines meet without a pixel drawn twice.
//
// The rule: along the major axis (x when |dx| >= |dy|, else y) every position from
// the start up to, not including, the end gets one pixel; on the minor axis it is
// the pixel nearest the ideal line, a tie (exactly half way) going to the smaller
// coordinate. The pixel at a major position depends only on the ideal line, never
// on the direction it is drawn in, so a line and its reverse cover the same pixels
// apart from their end points. Clipping picks the major positions whose pixel lies
// inside the bitmap (by bisection on the monotone minor coordinate), so a clipped
// line has exactly the pixels the unclipped line has inside, and the work is
// bounded by the bitmap's size, not by the length of the line.
#include <cstdlib>

#include "platform/raster/objects.h"

namespace {

// ceil(num / den) for den > 0
int64_t ceilDiv(__int128 num, __int128 den)
{
    __int128 q = num / den;
    if (num % den != 0 && num > 0)
        q++;
    return (int64_t)q;
}

namespace {
struct Line {
    int64_t M0, m0; // start on the major and the minor axis
    int64_t sM;     // step on the major axis: +1 or -1
    int64_t adM;    // |major delta|: the number of pixels
    int64_t dm;     // minor delta
    // Minor offset of the k-th pixel: round(k * dm / adM), ties down.
    int64_t q(int64_t k) const { return ceilDiv((__int128)2 * k * dm - adM, (__int128)2 * adM); }
};
} // namespace

// First k in [lo, hi] with pred(k) true, for a pred that is false then true; hi + 1 if none.
template <class P> int64_t firstTrue(int64_t lo, int64_t hi, P pred)
{
    int64_t a = lo, b = hi + 1;
    while (a < b) {
        int64_t mid = a + (b - a) / 2;
        if (pred(mid))
            b = mid;
        else
            a = mid + 1;
    }
    return a;
}

// The pixels k = ka .. kb of the line that lie inside the bitmap; false for none.
bool visible(const Line &L, int64_t majorSize, int64_t minorSize, int64_t m1, int64_t *pa, int64_t *pb)
{
    // Pixels k = 0 .. adM - 1 whose major coordinate lies inside.
    int64_t ka, kb;
    if (L.sM > 0) {
        ka = -L.M0;
        kb = majorSize - 1 - L.M0;
    } else {
        ka = L.M0 - (majorSize - 1);
        kb = L.M0;
    }
    if (ka < 0)
        ka = 0;
    if (kb > L.adM - 1)
        kb = L.adM - 1;
    if (ka > kb)
        return false;
    // The minor coordinate stays between the two end points; clip it only when
    // the line leaves the bitmap on that axis.
    if (L.m0 < 0 || m1 < 0 || L.m0 >= minorSize || m1 >= minorSize) {
        auto minorAt = [&](int64_t k) { return L.m0 + L.q(k); };
        if (L.dm >= 0) {
            ka = firstTrue(ka, kb, [&](int64_t k) { return minorAt(k) >= 0; });
            kb = firstTrue(ka, kb, [&](int64_t k) { return minorAt(k) > minorSize - 1; }) - 1;
        } else {
            ka = firstTrue(ka, kb, [&](int64_t k) { return minorAt(k) <= minorSize - 1; });
            kb = firstTrue(ka, kb, [&](int64_t k) { return minorAt(k) < 0; }) - 1;
        }
        if (ka > kb)
            return false;
    }
    *pa = ka, *pb = kb;
    return true;
}

// Sets the pixels ka .. kb of the line.
void walk(RasterObj *bm, const Line &L, bool steep, int64_t ka, int64_t kb, uint32_t color)
{
    // Walk with an exact remainder: 2k*dm - adM = q * den - r, 0 <= r < den.
    int64_t den = 2 * L.adM, step = 2 * L.dm;
    int64_t q = ka == 0 ? 0 : L.q(ka);
    int64_t r = (int64_t)((__int128)q * den - ((__int128)2 * ka * L.dm - L.adM));
    int64_t M = L.M0 + ka * L.sM;
    uint32_t *px = bm->px.data();
    int64_t w = bm->w;
    for (int64_t k = ka; k <= kb; k++) {
        int64_t m = L.m0 + q;
        if (steep)
            px[M * w + m] = color;
        else
            px[m * w + M] = color;
        M += L.sM;
        r -= step;
        if (r < 0) {
            q++;
            r += den;
        } else if (r >= den) {
            q--;
            r -= den;
        }
    }
}

void drawLine(RasterObj *bm, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t color)
{
    int64_t dx = x1 - x0, dy = y1 - y0;
    bool steep = std::llabs(dy) > std::llabs(dx);
    Line L;
    int64_t majorSize, minorSize, m1;
    if (steep) {
        L = {y0, x0, dy > 0 ? 1 : -1, std::llabs(dy), dx};
        majorSize = bm->h;
        minorSize = bm->w;
        m1 = x1;
    } else {
        L = {x0, y0, dx > 0 ? 1 : -1, std::llabs(dx), dy};
        majorSize = bm->w;
        minorSize = bm->h;
        m1 = y1;
    }
    if (L.adM == 0 || majorSize == 0 || minorSize == 0)
        return;
    int64_t ka, kb;
    if (visible(L, majorSize, minorSize, m1, &ka, &kb))
        walk(bm, L, steep, ka, kb, color);
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, POINT *old)
{
    RasterObj *dc = rasterGet(hdc, RK_DC);
    if (!dc)
        return FALSE;
    if (old) {
        old->x = (LONG)dc->curX;
        old->y = (LONG)dc->curY;
    }
    dc->curX = x;
    dc->curY = y;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    RasterObj *dc = rasterGet(hdc, RK_DC);
    if (!dc)
        return FALSE;
    int64_t x0 = dc->curX, y0 = dc->curY;
    dc->curX = x;
    dc->curY = y;
    RasterObj *pen = rasterGet(dc->pen, RK_PEN);
    RasterObj *bm = rasterGet(dc->bmp, RK_BITMAP);
    if (pen && bm && !pen->hollow)
        drawLine(bm, x0, y0, x, y, pen->color);
    return TRUE;
}
