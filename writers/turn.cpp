// The animation's frames drawn one at a time into one back buffer, read back
// row by row as palette indices and handed to the GIF writer.
#include "writers/turn.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "base/progress.h"
#include "display/animation_rules.h"
#include "display/backbuffer.h"
#include "display/scene.h"
#include "engine/curve_state.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "writers/gif.h"

const char *turnRefusal()
{
    if (!envelopeExists(cs.z, cs.e_d, cs.r0_d))
        return "these values give no envelope (|z| e > R): the window has no animation of them";
    if (cs.ck1 == 1 && cs.z == 1)
        return "z = 1 in mode out or all: the angle does not move the figure, the window has no animation of it";
    return nullptr;
}

int turnFrames()
{
    long long turn = 360; // the degrees of t0 after which the figure lies on itself
    int m = std::abs((int)cs.z - 1);
    if (cs.ck1 == 1 && m > 0)
        turn *= m / std::gcd(cs.n1, m);
    long long frames = std::lcm(turn, (long long)cs.t2) / cs.t2;
    return (int)std::min(frames, (long long)(32400 / cs.t2));
}

namespace {

constexpr int colours = 3;

struct Frames {
    BackBuffer b;
    int W, H, rows, count;
    unsigned char palette[colours][3]; // background, base curve, lines
    std::vector<unsigned char> row;    // one row of the buffer, blue, green, red
};

// The colour a drawing of the buffer's leaves at the top left pixel.
void probe(Frames *f, int i)
{
    COLORREF c = GetPixel(f->b.hBuffer, 0, 0);
    f->palette[i][0] = (unsigned char)(c & 0xFF);
    f->palette[i][1] = (unsigned char)(c >> 8 & 0xFF);
    f->palette[i][2] = (unsigned char)(c >> 16 & 0xFF);
}

// The picture's colours as the buffer draws them: its background and its pens.
void learnPalette(Frames *f)
{
    HDC dc = f->b.hBuffer;
    RECT px = {0, 0, 1, 1};
    FillRect(dc, &px, (HBRUSH)GetStockObject(sceneBackground));
    probe(f, 0);
    HPEN pens[] = {f->b.hpen1, f->b.hpen2};
    for (int i = 0; i < 2; i++) {
        SelectObject(dc, pens[i]);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 1, 0); // the start point only
        probe(f, i + 1);
    }
}

unsigned char indexOf(const Frames &f, const unsigned char *bgr)
{
    for (int i = 0; i < colours; i++)
        if (f.palette[i][0] == bgr[2] && f.palette[i][1] == bgr[1] && f.palette[i][2] == bgr[0])
            return (unsigned char)i;
    return colours; // not the picture's: the writer refuses it
}

// The buffer's rows, top first, as the 24-bit pixels a BMP holds.
void readRows(Frames *f, unsigned char *indices)
{
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), f->W, -f->rows, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    for (int y = 0; y < f->rows; y++) {
        GetDIBits(nullptr, f->b.hBitmap, (UINT)y, 1, f->row.data(), &info, DIB_RGB_COLORS);
        for (int x = 0; x < f->W; x++)
            indices[(size_t)y * f->W + x] = indexOf(*f, &f->row[(size_t)x * 3]);
    }
}

// Frame k is the picture after k steps of the angle, as the window's timer
// advances it.
bool frameOf(void *context, int k, unsigned char *indices)
{
    Frames *f = (Frames *)context;
    if (StopNoted())
        return errno = EINTR, false;
    report("drawing the frames", (double)k / f->count);
    if (k > 0)
        rotfwd();
    composeScene(f->b.hBuffer, f->b.hpen1, f->b.hpen2, f->W, f->H);
    readRows(f, indices);
    return true;
}

} // namespace

int writeTurn(const Sink &out, int W, int H)
{
    Frames f = {};
    f.W = W, f.H = H, f.rows = bufferRows(H), f.count = turnFrames();
    int rc = -1;
    if (makeBackBuffer(0, W, H, &f.b) && f.rows > 0) {
        f.row.resize((size_t)W * 3 + 4);
        learnPalette(&f);
        GifMovie m = {W, f.rows, f.palette, colours, f.count, 5, &f, frameOf};
        rc = writeGif(out, m);
    } else {
        errno = ENOMEM;
    }
    freeBackBuffer(&f.b);
    return rc;
}
