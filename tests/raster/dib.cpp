// Reading pixels as a 24-bit bottom-up DIB.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi_host.h"

namespace {

namespace {
// Fills a bitmap with pixels that encode their own position, reads it back through GetDIBits, and
// compares the result byte by byte with values computed from that position. Source supplies the
// pixels, header the requested layout, and stride the row size that both the buffer and check rely
// on. The second test covers a call without a buffer, which fills in the header, and the requests
// that must return 0.
struct Source {
    HBITMAP bmp;
    int w, h;
    // Pixel (x, y) gets red x, green y, blue 7.
    Source(int cw, int ch) : w(cw), h(ch)
    {
        bmp = CreateCompatibleBitmap(nullptr, cw, ch);
        int bw, bh, stride;
        uint32_t *px = rasterPixels(bmp, &bw, &bh, &stride);
        // The stride is counted in pixels here, since px points to 32-bit values.
        for (int y = 0; y < ch; y++)
            for (int x = 0; x < cw; x++)
                px[y * stride + x] = (uint32_t)(x << 16 | y << 8 | 7);
    }
    ~Source() { DeleteObject(bmp); }
};
} // namespace

BITMAPINFO header(int w, int h)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// Rows are padded to a multiple of 4 bytes: width 5 needs 15 and takes 16, width 4 takes exactly
// 12.
int stride(int w) { return (3 * w + 3) / 4 * 4; }

// Every row in the buffer and what it must hold, with guard bytes after the last row.
void check(const std::vector<unsigned char> &buf, int dw, int rows, int firstScan, int srcW, int srcH, int guard)
{
    int S = stride(dw);
    for (int i = 0; i < rows; i++) {
        // Scan 0 is the bottom row, so with srcH 6 and firstScan 2 the rows i = 0..2 expect y = 3,
        // 2, 1.
        int y = srcH - 1 - (firstScan + i);
        for (int b = 0; b < S; b++) {
            int x = b / 3;
            unsigned char want = 0;
            // Both bounds on b matter: with dw 3 and srcW 5, bytes 9 to 11 are padding although x
            // = 3 is still inside the source.
            if (b < 3 * dw && x < srcW && y >= 0)
                want = b % 3 == 0 ? 7 : b % 3 == 1 ? (unsigned char)y : (unsigned char)x;
            ASSERT_EQ(buf[i * S + b], want) << "row " << i << " byte " << b;
        }
    }
    for (int g = 0; g < guard; g++)
        ASSERT_EQ(buf[rows * S + g], 0xAB) << "wrote past the rows";
}

TEST(RasterDib, RowsBottomUpWithPadding)
{
    struct Case {
        int srcW, srcH, dibW, start, lines, copied;
    } cases[] = {
        {4, 3, 4, 0, 3, 3}, {5, 3, 5, 0, 3, 3}, {6, 2, 6, 0, 2, 2}, {7, 1, 7, 0, 1, 1},
        {5, 6, 5, 2, 3, 3}, // scan lines 2..4 counted from the bottom
        {5, 6, 5, 4, 9, 2}, // only the rows the header has
        {5, 4, 3, 0, 4, 4}, // narrower header: the first columns
        {3, 4, 6, 0, 4, 4}, // wider header: the missing columns are zero
    };
    for (const Case &c : cases) {
        Source src(c.srcW, c.srcH);
        BITMAPINFO bi = header(c.dibW, c.srcH);
        const int guard = 16;
        // Sized by the rows expected back, not those requested, so that an extra row lands in the
        // guard bytes.
        int rows = c.copied;
        std::vector<unsigned char> buf((size_t)rows * stride(c.dibW) + guard, 0xAB);
        EXPECT_EQ(GetDIBits(nullptr, src.bmp, c.start, c.lines, buf.data(), &bi, DIB_RGB_COLORS), c.copied);
        check(buf, c.dibW, rows, c.start, c.srcW, c.srcH, guard);
        // The size covers the header's full height even when fewer rows are copied: 16 * 6 = 96
        // for the case starting at 2.
        EXPECT_EQ(bi.bmiHeader.biSizeImage, (DWORD)(stride(c.dibW) * c.srcH));
    }
}

TEST(RasterDib, HeaderOnlyAndRefusals)
{
    Source src(5, 3);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_NE(GetDIBits(nullptr, src.bmp, 0, 3, nullptr, &bi, DIB_RGB_COLORS), 0);
    EXPECT_EQ(bi.bmiHeader.biWidth, 5);
    EXPECT_EQ(bi.bmiHeader.biHeight, 3);
    EXPECT_EQ(bi.bmiHeader.biBitCount, 24);
    EXPECT_EQ(bi.bmiHeader.biSizeImage, 48u);

    unsigned char buf[64] = {};
    BITMAPINFO bad = header(5, 3);
    bad.bmiHeader.biBitCount = 32;
    EXPECT_EQ(GetDIBits(nullptr, src.bmp, 0, 3, buf, &bad, DIB_RGB_COLORS), 0);
    bad = header(0, 3);
    EXPECT_EQ(GetDIBits(nullptr, src.bmp, 0, 3, buf, &bad, DIB_RGB_COLORS), 0);
    bad = header(5, 3);
    EXPECT_EQ(GetDIBits(nullptr, src.bmp, 3, 1, buf, &bad, DIB_RGB_COLORS), 0); // past the last row
    EXPECT_EQ(GetDIBits(nullptr, src.bmp, 0, 3, buf, nullptr, DIB_RGB_COLORS), 0);

    Source empty(0, 0);
    BITMAPINFO none = header(0, 0);
    EXPECT_EQ(GetDIBits(nullptr, empty.bmp, 0, 0, buf, &none, DIB_RGB_COLORS), 0);
}

} // namespace
