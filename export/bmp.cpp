// The back buffer as a 24-bit BMP file: one zero-filled block holding the 14-byte
// file header, the 40-byte information header and the rows (bottom row first,
// each padded to a multiple of 4 bytes), written in one write.
#include "export/bmp.h"

#include <cstdint>

#include "export/outfile.h"
#include "platform/files.h"

namespace {

namespace {
struct Field {
    int offset, size;
    uint32_t value;
};
} // namespace

void put(unsigned char *p, const Field &f)
{
    for (int i = 0; i < f.size; i++)
        p[f.offset + i] = (unsigned char)((f.value >> (8 * i)) & 0xFF);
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
    // 64 bits and must fit the 32-bit size field and one write.
    uint64_t row = 3 * (uint64_t)W;
    uint64_t S = row % 4 == 0 ? row : row + 4 - row % 4;
    uint64_t T = S * (uint64_t)H + 54;
    if (T > 0xFFFFFFFFu)
        return -1;
    unsigned char *block = (unsigned char *)GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, (size_t)T);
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
    // The pixel read takes the information header as its format. At offset 14 the
    // header is not 4-byte aligned, so the read gets the same 40 bytes as a
    // properly aligned record, and what it changes (the image size) is written back.
    BITMAPINFO info = {};
    unsigned char *ih = block + 14;
    auto le32 = [&](int o) {
        return (uint32_t)ih[o] | (uint32_t)ih[o + 1] << 8 | (uint32_t)ih[o + 2] << 16 | (uint32_t)ih[o + 3] << 24;
    };
    info.bmiHeader.biSize = le32(0);
    info.bmiHeader.biWidth = (LONG)le32(4);
    info.bmiHeader.biHeight = (LONG)le32(8);
    info.bmiHeader.biPlanes = (WORD)(ih[12] | ih[13] << 8);
    info.bmiHeader.biBitCount = (WORD)(ih[14] | ih[15] << 8);
    info.bmiHeader.biCompression = le32(16);
    info.bmiHeader.biSizeImage = le32(20);
    GetDIBits(nullptr, bitmap, 0, (UINT)H, block + 54, &info, DIB_RGB_COLORS);
    // The read may fill in the image size, as the platform's does.
    put(block, {34, 4, info.bmiHeader.biSizeImage});
    int rc = out.write(out.ctx, (const char *)block, (size_t)T);
    GlobalFree(block);
    return rc;
}
