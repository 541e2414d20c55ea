// The GIF file: header and global palette, the loop extension, then per frame a
// graphic control block (delay, transparency, "leave in place") and the image.
#include "writers/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

#include "base/out.h"

namespace {

struct Box {
    int x0, y0, x1, y1; // columns x0 .. x1 - 1, rows y0 .. y1 - 1
};

// A failed write stops the writer: the rest would be dropped anyway.
int sinkOut(GifFileType *gif, const GifByteType *bytes, int n)
{
    Out *o = (Out *)gif->UserData;
    put(*o, (const char *)bytes, (size_t)n);
    return o->failed ? 0 : n;
}

// The rectangle round every pixel that differs from the frame before; false when
// none does.
bool changed(const unsigned char *before, const unsigned char *now, int w, int h, Box *b)
{
    *b = {w, h, 0, 0};
    for (int y = 0; y < h; y++) {
        const unsigned char *p = before + (size_t)y * w, *q = now + (size_t)y * w;
        int x = 0;
        while (x < w && p[x] == q[x])
            x++;
        if (x == w)
            continue;
        int last = w - 1;
        while (p[last] == q[last])
            last--;
        *b = {std::min(b->x0, x), std::min(b->y0, y), std::max(b->x1, last + 1), y + 1};
    }
    return b->x1 > 0;
}

// Every player loops a file with the application block "NETSCAPE2.0" whose
// sub-block 1 holds the number of repeats, 0 for ever.
bool putLoop(GifFileType *gif)
{
    static const GifByteType loop[3] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The box of `now`; with `before`, its pixels that stay are transparent.
bool putImage(GifFileType *gif, const GifMovie &m, const Box &b, const unsigned char *before,
              const unsigned char *now, GifPixelType *line)
{
    GraphicsControlBlock gcb = {DISPOSE_DO_NOT, false, m.delay, before ? m.colours : NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_OK ||
        EGifPutImageDesc(gif, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, false, nullptr) != GIF_OK)
        return false;
    for (int y = b.y0; y < b.y1; y++) {
        size_t row = (size_t)y * m.w;
        for (int x = b.x0; x < b.x1; x++)
            line[x - b.x0] = before && before[row + x] == now[row + x] ? m.colours : now[row + x];
        if (EGifPutLine(gif, line, b.x1 - b.x0) != GIF_OK) // the line is masked in place: a copy
            return false;
    }
    return true;
}

bool inPalette(const std::vector<unsigned char> &f, int colours)
{
    return std::all_of(f.begin(), f.end(), [colours](unsigned char i) { return i < colours; });
}

// The frames one by one, two held: the one shown and the next.
bool putFrames(GifFileType *gif, const GifMovie &m)
{
    size_t pixels = (size_t)m.w * m.h;
    std::vector<unsigned char> before(pixels), now(pixels);
    std::vector<GifPixelType> line(m.w);
    for (int k = 0; k < m.frames; k++) {
        if (!m.frame(m.context, k, now.data()))
            return false;
        if (!inPalette(now, m.colours))
            return errno = EINVAL, false;
        Box b = {0, 0, m.w, m.h};
        // A frame like the one before is one transparent pixel: it still takes its time.
        if (k > 0 && !changed(before.data(), now.data(), m.w, m.h, &b))
            b = {0, 0, 1, 1};
        if (!putImage(gif, m, b, k > 0 ? before.data() : nullptr, now.data(), line.data()))
            return false;
        before.swap(now);
    }
    return true;
}

ColorMapObject *paletteMap(const GifMovie &m)
{
    int size = 2;
    while (size < m.colours + 1)
        size *= 2;
    std::vector<GifColorType> c(size, GifColorType{0, 0, 0});
    for (int i = 0; i < m.colours; i++)
        c[i] = {m.palette[i][0], m.palette[i][1], m.palette[i][2]};
    return GifMakeMapObject(size, c.data());
}

} // namespace

int writeGif(const Sink &out, const GifMovie &m)
{
    if (m.w < 1 || m.w > 65535 || m.h < 1 || m.h > 65535 || m.colours < 1 || m.colours > 255 || m.frames < 1)
        return errno = EINVAL, -1;
    int err = 0;
    Out o(out);
    GifFileType *gif = EGifOpen(&o, sinkOut, &err);
    ColorMapObject *map = gif ? paletteMap(m) : nullptr;
    bool ok = map != nullptr;
    try {
        if (ok) {
            EGifSetGifVersion(gif, true); // the delays and the transparency are GIF89a's
            ok = EGifPutScreenDesc(gif, m.w, m.h, map->BitsPerPixel, 0, map) == GIF_OK && putLoop(gif) &&
                 putFrames(gif, m);
        }
    } catch (const std::bad_alloc &) {
        ok = false, errno = ENOMEM;
    }
    GifFreeMapObject(map);
    if (gif && EGifCloseFile(gif, &err) != GIF_OK) // writes the trailer
        ok = false;
    if (outEnd(o) != 0)
        ok = false;
    if (!ok && !errno)
        errno = gif ? EIO : ENOMEM;
    return ok ? 0 : -1;
}
