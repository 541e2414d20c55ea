// The back buffer as a 24-bit BMP file: the 14-byte file header and the 40-byte
// information header, then the rows (bottom row first, each padded to a multiple
// of 4 bytes). The rows go from the bitmap to the file a block at a time, so that
// a picture as large as the window can be costs the bitmap and one small block,
// not a second copy of the picture.
#include "export/bmp.h"

#include <cstdint>
#include <cstring>

#include "export/outfile.h"
#include "platform/files.h"

namespace {

// About a megabyte of rows a write: few calls, and the block stays in the cache.
constexpr uint64_t blockBytes = (uint64_t)1 << 20;

struct Field {
    int offset, size;
    uint32_t value;
};

void put(unsigned char *p, const Field &f)
{
    for (int i = 0; i < f.size; i++)
        p[f.offset + i] = (unsigned char)((f.value >> (8 * i)) & 0xFF);
}

uint32_t le32(const unsigned char *p) { return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// The information header at ih as the pixel read takes it. At offset 14 of the
// file it is not 4-byte aligned, so the read gets the same 40 bytes as a record.
BITMAPINFO infoOf(const unsigned char *ih)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = le32(ih);
    info.bmiHeader.biWidth = (LONG)le32(ih + 4);
    info.bmiHeader.biHeight = (LONG)le32(ih + 8);
    info.bmiHeader.biPlanes = (WORD)(ih[12] | ih[13] << 8);
    info.bmiHeader.biBitCount = (WORD)(ih[14] | ih[15] << 8);
    info.bmiHeader.biCompression = le32(ih + 16);
    info.bmiHeader.biSizeImage = le32(ih + 20);
    return info;
}

// Rows first .. first + lines - 1 (counted from the bottom) into rows; a read that
// fails leaves them black, as a zero-filled picture would be.
void readRows(HBITMAP bitmap, BITMAPINFO *info, unsigned first, unsigned lines, unsigned char *rows, uint64_t S)
{
    if (GetDIBits(nullptr, bitmap, first, lines, rows, info, DIB_RGB_COLORS) == 0)
        std::memset(rows, 0, (size_t)(S * lines));
}

} // namespace

int saveBMP(HWND, const char *, HBITMAP bitmap, HDC) { return writeBmp(fileSink, bitmap); }

int writeBmp(const Sink &out, HBITMAP bitmap)
{
    BITMAP bm = {};
    if (!GetObjectA(bitmap, sizeof bm, &bm))
        return -1;
    int W = bm.bmWidth, H = bm.bmHeight;
    if (W <= 0 || H <= 0)
        return -1; // nothing to show: no file content rather than a header without rows
    // Row size: 3 bytes a pixel rounded up to a multiple of 4. Sizes are formed in
    // 64 bits and must fit the 32-bit size field.
    uint64_t row = 3 * (uint64_t)W;
    uint64_t S = row % 4 == 0 ? row : row + 4 - row % 4;
    uint64_t T = S * (uint64_t)H + 54;
    if (T > 0xFFFFFFFFu)
        return -1;
    uint64_t lines = blockBytes / S > 0 ? blockBytes / S : 1;
    if (lines > (uint64_t)H)
        lines = (uint64_t)H;
    // The headers sit right before the first block, so that they go out with it.
    unsigned char *block = (unsigned char *)GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, (size_t)(54 + S * lines));
    if (!block)
        return -1;
    const Field header[] = {
        {0, 2, 0x4D42},        // "BM"
        {2, 4, (uint32_t)T},   // file size
        {10, 4, 54},           // offset of the pixel rows
        {14, 4, 40},           // size of the information header
        {18, 4, (uint32_t)W},  // width
        {22, 4, (uint32_t)H},  // height, positive: bottom row first
        {26, 2, 1},            // planes
        {28, 2, 24},           // bits per pixel
    };                         // every other header byte stays 0 (no compression, no palette)
    for (const Field &f : header)
        put(block, f);
    BITMAPINFO info = infoOf(block + 14);
    bool ok = true;
    for (uint64_t first = 0; ok && first < (uint64_t)H; first += lines) {
        uint64_t n = first + lines <= (uint64_t)H ? lines : H - first;
        unsigned char *rows = block + 54;
        readRows(bitmap, &info, (unsigned)first, (unsigned)n, rows, S);
        if (first == 0) {
            // The read may fill in the image size, as the platform's does.
            put(block, {34, 4, info.bmiHeader.biSizeImage});
            ok = out.write(out.ctx, (const char *)block, (size_t)(54 + S * n)) == 0;
        } else {
            ok = out.write(out.ctx, (const char *)rows, (size_t)(S * n)) == 0;
        }
    }
    GlobalFree(block);
    return ok ? 0 : -1;
}
