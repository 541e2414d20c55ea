// Reading a bitmap's pixels as a 24-bit device-independent bitmap.
//
// Like the platform, the call trusts the header: the caller must size `bits` for
// `lines` rows of the row size that biWidth gives (3 bytes a pixel, rounded up to
// 4), and no row past min(lines, |biHeight| - start) is ever written. A header
// width other than the bitmap's is handled: the common columns are copied and the
// rest of each row is zeroed. With a positive biHeight the rows are bottom-up and
// start counts scan lines from the bottom; the DIB's bottom row is the bitmap's.
// With a negative biHeight the rows are top-down from the bitmap's top row.
#include <cstring>

#include "platform/raster/objects.h"

namespace {
constexpr int64_t kMaxDibSide = (int64_t)1 << 20;
}

int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, LPVOID bits, BITMAPINFO *bmi, UINT usage)
{
    (void)hdc; // any context: every bitmap has the one pixel format
    RasterObj *bm = rasterGet(bmp, RK_BITMAP);
    if (!bm || !bmi || bmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER &hd = bmi->bmiHeader;
    if (!bits && hd.biBitCount == 0) {
        hd.biWidth = bm->w;
        hd.biHeight = bm->h;
        hd.biPlanes = 1;
        hd.biBitCount = 24;
        hd.biCompression = BI_RGB;
    }
    if (hd.biBitCount != 24 || hd.biCompression != BI_RGB)
        return 0;
    int64_t dw = hd.biWidth, dh = hd.biHeight;
    bool bottomUp = dh > 0;
    if (!bottomUp)
        dh = -dh;
    if (dw <= 0 || dw > kMaxDibSide || dh > kMaxDibSide)
        return 0;
    int64_t stride = (dw * 3 + 3) / 4 * 4;
    int64_t image = stride * dh;
    if (image > 0xFFFFFFFFLL)
        return 0;
    hd.biSizeImage = (DWORD)image;
    if (!bits)
        return 1;
    int64_t n = (int64_t)lines;
    if ((int64_t)start >= dh)
        return 0;
    if (n > dh - (int64_t)start)
        n = dh - (int64_t)start;
    int64_t cw = dw < bm->w ? dw : bm->w;
    int copied = 0;
    unsigned char *out = (unsigned char *)bits;
    for (int64_t i = 0; i < n; i++) {
        unsigned char *row = out + i * stride;
        int64_t s = (int64_t)start + i; // scan line of the DIB
        int64_t y = bottomUp ? bm->h - 1 - s : s;
        if (y < 0 || y >= bm->h) {
            std::memset(row, 0, (size_t)stride);
            continue;
        }
        const uint32_t *src = bm->px.data() + y * bm->w;
        for (int64_t x = 0; x < cw; x++) {
            uint32_t p = src[x];
            row[3 * x] = (unsigned char)(p & 0xFF);
            row[3 * x + 1] = (unsigned char)((p >> 8) & 0xFF);
            row[3 * x + 2] = (unsigned char)((p >> 16) & 0xFF);
        }
        std::memset(row + 3 * cw, 0, (size_t)(stride - 3 * cw));
        copied++;
    }
    return copied;
}
