// Rectangles, single pixels and block copies, clipped to the selected bitmap.
#include <algorithm>
#include <cstring>

#include "platform/raster/objects.h"

// The right and bottom edges are exclusive. A reversed or fully clipped rectangle paints nothing
// yet still returns 1; 0 means a missing bitmap, brush or rectangle.
int FillRect(HDC hdc, const RECT *rc, HBRUSH brush)
{
    RasterObj *bm = rasterTarget(hdc);
    RasterObj *br = rasterGet(brush, RK_BRUSH);
    if (!bm || !br || !rc)
        return 0;
    if (br->hollow)
        return 1;
    int64_t x0 = std::max<int64_t>(rc->left, 0), x1 = std::min<int64_t>(rc->right, bm->w);
    int64_t y0 = std::max<int64_t>(rc->top, 0), y1 = std::min<int64_t>(rc->bottom, bm->h);
    // The x0 < x1 test keeps std::fill from getting a reversed range.
    for (int64_t y = y0; y < y1 && x0 < x1; y++) {
        uint32_t *row = bm->px.data() + y * bm->w;
        std::fill(row + x0, row + x1, br->color);
    }
    return 1;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    RasterObj *bm = rasterTarget(hdc);
    if (!bm || x < 0 || y < 0 || x >= bm->w || y >= bm->h)
        return CLR_INVALID;
    return rasterColorOf(bm->px[(size_t)y * bm->w + x]);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    RasterObj *bm = rasterTarget(hdc);
    if (!bm || x < 0 || y < 0 || x >= bm->w || y >= bm->h)
        return CLR_INVALID;
    uint32_t p = rasterPixelOf(color & 0xFFFFFF);
    bm->px[(size_t)y * bm->w + x] = p;
    // Returns the colour as converted back from the stored pixel, without the top byte of the
    // argument.
    return rasterColorOf(p);
}

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop)
{
    RasterObj *d = rasterTarget(dst);
    RasterObj *s = rasterTarget(src);
    if (!d || !s || rop != SRCCOPY)
        return FALSE;
    // Offsets into the copied block that land inside both bitmaps.
    int64_t u0 = std::max<int64_t>({0, -(int64_t)x, -(int64_t)x1});
    // Widened to 64 bits so that extreme coordinates cannot overflow. With x = -3, x1 = 0, cx = 10
    // and both bitmaps 5 wide, u runs from 3 to 4: source columns 3 and 4 land in columns 0 and 1.
    int64_t u1 = std::min<int64_t>({cx, (int64_t)d->w - x, (int64_t)s->w - x1});
    int64_t v0 = std::max<int64_t>({0, -(int64_t)y, -(int64_t)y1});
    int64_t v1 = std::min<int64_t>({cy, (int64_t)d->h - y, (int64_t)s->h - y1});
    // An empty overlap, or a zero or negative size, counts as success.
    if (u0 >= u1 || v0 >= v1)
        return TRUE;
    size_t bytes = (size_t)(u1 - u0) * 4;
    // Within one bitmap a copy downwards must take the rows from the bottom up.
    bool up = d == s && y > y1;
    for (int64_t i = 0; i < v1 - v0; i++) {
        int64_t v = up ? v1 - 1 - i : v0 + i;
        uint32_t *to = d->px.data() + (y + v) * d->w + (x + u0);
        const uint32_t *from = s->px.data() + (y1 + v) * s->w + (x1 + u0);
        // When y equals y1 in one bitmap, source and target share a row and may overlap, which
        // memcpy does not allow.
        std::memmove(to, from, bytes);
    }
    return TRUE;
}
