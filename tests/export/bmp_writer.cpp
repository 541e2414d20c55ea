// The BMP file written from the back buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/bmp.h"
#include "export/outfile.h"
#include "platform/files.h"
#include "platform/gdi_host.h"
#include "support/capture.h"

namespace {

// The writer's output, in memory.
std::vector<unsigned char> written(HBITMAP bmp, int *result)
{
    // The result travels through the pointer and the bytes through the sink, so a caller can check
    // the status and the output of the same call.
    std::string out = captured([&](const Sink &s) { *result = writeBmp(s, bmp); });
    return std::vector<unsigned char>(out.begin(), out.end());
}

// Reads n bytes at offset o, lowest byte first: 36 00 00 00 in hex gives 54. The range is not
// checked, so d must hold at least o + n bytes, and n may be at most 4.
uint32_t le(const std::vector<unsigned char> &d, size_t o, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--)
        v = v << 8 | d[o + i];
    return v;
}

// Writes a W x H buffer, grey with its top row blue, and returns the file.
std::vector<unsigned char> writeBuffer(int W, int H, int *result)
{
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, W, H);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bmp);
    // The bottom edge of a RECT is exclusive, so top covers row 0 alone. With H 1 that is the
    // whole buffer and no grey remains.
    RECT all = {0, 0, W, H}, top = {0, 0, W, 1};
    FillRect(dc, &all, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &top, blue);
    std::vector<unsigned char> d = written(bmp, result);
    // The DC goes before the bitmap, which is still selected into it; GDI does not delete a
    // selected bitmap.
    DeleteDC(dc);
    DeleteObject(bmp);
    DeleteObject(blue);
    return d;
}

TEST(BmpWriter, LayoutAndRowPadding)
{
    // S is the row length in the file, 3 * W rounded up to a multiple of 4: W 5 needs 15 bytes and
    // takes 16, W 4 needs 12 and gets no padding.
    struct Case {
        int W, H, S;
    } cases[] = {{4, 3, 12}, {5, 3, 16}, {6, 3, 20}, {7, 3, 24}, {5, 1, 16}, {1, 2, 4}, {500, 440, 1500}};
    for (const Case &c : cases) {
        // Starts at neither 0 nor -1, so a result that was never set fails the check.
        int r = -2;
        std::vector<unsigned char> d = writeBuffer(c.W, c.H, &r);
        ASSERT_EQ(r, 0);
        size_t T = (size_t)c.S * c.H + 54;
        // Fatal on a mismatch, because the checks below index d up to T without looking at its
        // size.
        ASSERT_EQ(d.size(), T) << "W " << c.W;
        EXPECT_EQ(d[0], 'B');
        EXPECT_EQ(d[1], 'M');
        EXPECT_EQ(le(d, 2, 4), T);      // file size = file length
        EXPECT_EQ(le(d, 6, 4), 0u);     // reserved
        EXPECT_EQ(le(d, 10, 4), 54u);   // pixel data offset
        EXPECT_EQ(le(d, 14, 4), 40u);
        EXPECT_EQ(le(d, 18, 4), (uint32_t)c.W);
        EXPECT_EQ(le(d, 22, 4), (uint32_t)c.H);
        EXPECT_EQ(le(d, 26, 2), 1u);
        EXPECT_EQ(le(d, 28, 2), 24u);
        EXPECT_EQ(le(d, 30, 4), 0u);
        uint32_t image = le(d, 34, 4);
        // An uncompressed BMP may leave its image size at 0, so both forms pass.
        EXPECT_TRUE(image == 0 || image == (uint32_t)(c.S * c.H));
        for (size_t o = 38; o < 54; o++)
            EXPECT_EQ(d[o], 0) << "header byte " << o;
        // Rows bottom first: the top row (blue) is the last in the file.
        for (int row = 0; row < c.H; row++) {
            const unsigned char *p = d.data() + 54 + (size_t)row * c.S;
            bool top = row == c.H - 1;
            for (int x = 0; x < c.W; x++) {
                // Pixels are stored blue, green, red, so blue is FF 00 00 and the light grey is C0
                // three times.
                unsigned char want[3] = {top ? (unsigned char)0xFF : (unsigned char)0xC0, top ? (unsigned char)0 : (unsigned char)0xC0,
                                         top ? (unsigned char)0 : (unsigned char)0xC0};
                ASSERT_EQ(p[3 * x], want[0]) << "row " << row << " x " << x;
                ASSERT_EQ(p[3 * x + 1], want[1]);
                ASSERT_EQ(p[3 * x + 2], want[2]);
            }
            for (int k = 3 * c.W; k < c.S; k++)
                ASSERT_EQ(p[k], 0) << "padding of row " << row;
        }
    }
}

TEST(BmpWriter, FiveByTwentyOneClient)
{
    int r = -2;
    // One row of 5 pixels: 16 bytes with padding plus 54 of headers make 70.
    std::vector<unsigned char> d = writeBuffer(5, 21 - 20, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(d.size(), 70u);
    EXPECT_EQ(le(d, 2, 4), 70u);
}

// A bitmap without pixels, or one that is gone, gives no file content.
TEST(BmpWriter, PictureWithoutPixelsWritesNothing)
{
    const int sizes[][2] = {{0, 5}, {5, 0}, {0, 0}};
    for (auto &sz : sizes) {
        HBITMAP bmp = CreateCompatibleBitmap(nullptr, sz[0], sz[1]);
        int r = 0;
        EXPECT_TRUE(written(bmp, &r).empty());
        EXPECT_EQ(r, -1);
        DeleteObject(bmp);
    }
    // The handle value outlives its bitmap here.
    HBITMAP gone = CreateCompatibleBitmap(nullptr, 3, 2);
    DeleteObject(gone);
    int r = 0;
    EXPECT_TRUE(written(gone, &r).empty());
    EXPECT_EQ(r, -1);
}

TEST(BmpWriter, FailedWriteIsReported)
{
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 8, 8);
    // On Linux this device opens normally but fails each write for lack of space.
    hFile = CreateFileA("/dev/full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(saveBMP(nullptr, "/dev/full", bmp, nullptr), -1);
    CloseHandle(hFile);
    hFile = INVALID_HANDLE_VALUE; // no file
    EXPECT_EQ(saveBMP(nullptr, "", bmp, nullptr), -1);
    hFile = nullptr;
    EXPECT_EQ(saveBMP(nullptr, "", bmp, nullptr), -1);
    // hFile is a global, so it goes back to the no-file value for whatever test runs next.
    hFile = INVALID_HANDLE_VALUE;
    DeleteObject(bmp);
}

} // namespace
