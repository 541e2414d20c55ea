// Writes the program's icon as an RGBA PNG of SIZE x SIZE pixels for the desktop's
// icon theme: the default figure's blue base curve round its black guide circle on
// light grey, transparent outside the curve so that it sits on any background. At 32
// it is the window's own icon; at other sizes the same picture drawn by the core's
// raster at four times the size and averaged down, so that its lines keep the 32's
// weight (the curve 2/32 of the size, the circle 1/32) with smooth edges.
//   zirkora-icon SIZE OUT.png
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/gdi_host.h"
#include "ui/resources/resources.h"

namespace {
// A square picture, 0x00RRGGBB, rows top-down.
struct Square {
    int n = 0;
    std::vector<uint32_t> px;
};
} // namespace

const uint32_t background = 0xC0C0C0; // the light grey of the icon and of LTGRAY_BRUSH
const int fine = 4;                   // the drawn sizes' subpixels per pixel and axis

// The window's icon, palette indices to colours.
static Square windowIcon()
{
    Square s{zirkIcon.width, std::vector<uint32_t>(zirkIcon.width * zirkIcon.height)};
    for (size_t i = 0; i < s.px.size(); i++)
        s.px[i] = zirkIcon.palette[zirkIcon.pixels[i]];
    return s;
}

// The default figure scaled to `fit` drawing units from centre to the curve's far side.
static void defaultFigure(double fit)
{
    const double k = fit / (r00 + e00);
    setFigure(r00, e00, z00, n00, modeIn, 0);
    cs.r0 = r00 * k;
    cs.e = e00 * k;
}

// Calls draw(dx, dy) for every whole offset within a disc `w` pixels across, centred
// on the line: a one-pixel line drawn at each offset becomes a pen `w` pixels wide.
template <class Draw> static void withPen(int w, Draw draw)
{
    for (int dx = 0; dx < w; dx++)
        for (int dy = 0; dy < w; dy++) {
            double ox = dx - (w - 1) / 2.0, oy = dy - (w - 1) / 2.0;
            if (4 * (ox * ox + oy * oy) <= (double)w * w)
                draw(dx - w / 2, dy - w / 2);
        }
}

// The default figure on an N x N grey square, the curve N/16 pixels wide and the
// moving guide circle N/32, centred as in the 32.
static Square drawnIcon(int N)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, N, N);
    HGDIOBJ oldBm = SelectObject(dc, bm);
    HPEN blue = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    HPEN black = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    RECT rc = {0, 0, N, N};
    FillRect(dc, &rc, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    SelectObject(dc, GetStockObject(NULL_BRUSH));

    const int wCurve = std::max(1L, std::lround(N / 16.0));
    const int wCircle = std::max(1L, std::lround(N / 32.0));
    defaultFigure(N / 2.0 - wCurve);
    const double b = (cs.r0 - cs.e) / 2; // the moving guide circle's radius
    SelectObject(dc, black);
    withPen(wCircle, [&](int dx, int dy) {
        cs.x01 = N / 2 + dx;
        cs.y01 = N / 2 + dy;
        Ellipse(dc, toPixel(cs.x01 - b), toPixel(cs.y01 - b), toPixel(cs.x01 + b), toPixel(cs.y01 + b));
    });
    SelectObject(dc, blue);
    withPen(wCurve, [&](int dx, int dy) {
        cs.x01 = N / 2 + dx;
        cs.y01 = N / 2 + dy;
        zirk01(dc, nullptr);
    });

    int bw = 0, bh = 0, stride = 0;
    const uint32_t *p = rasterPixels(bm, &bw, &bh, &stride);
    Square s{N, std::vector<uint32_t>(N * N)};
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++)
            s.px[y * N + x] = p[y * stride + x] & 0xFFFFFF;
    SelectObject(dc, oldBm);
    DeleteObject(blue);
    DeleteObject(black);
    DeleteObject(bm);
    DeleteDC(dc);
    return s;
}

// Which pixels are the drawing: all but the background reachable from the border
// without crossing a line (side by side, not corner to corner, so that a line one
// pixel wide closes the curve).
static std::vector<bool> drawing(const Square &s)
{
    const int n = s.n;
    std::vector<bool> in(n * n, true);
    std::vector<int> todo;
    auto reach = [&](int x, int y) {
        int i = y * n + x;
        if (x >= 0 && y >= 0 && x < n && y < n && in[i] && s.px[i] == background) {
            in[i] = false;
            todo.push_back(i);
        }
    };
    for (int i = 0; i < n; i++) {
        reach(i, 0);
        reach(i, n - 1);
        reach(0, i);
        reach(n - 1, i);
    }
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        int x = i % n, y = i / n;
        reach(x - 1, y);
        reach(x + 1, y);
        reach(x, y - 1);
        reach(x, y + 1);
    }
    return in;
}

// RGBA bytes of the picture shrunk by `k` in each direction: each pixel the average
// of its k x k subpixels, its alpha the share of them in the drawing, its colour the
// average over those.
static std::vector<unsigned char> rgba(const Square &s, const std::vector<bool> &in, int k)
{
    const int S = s.n / k;
    std::vector<unsigned char> out(S * S * 4);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            int count = 0;
            long sum[3] = {0, 0, 0};
            for (int j = 0; j < k; j++)
                for (int i = 0; i < k; i++) {
                    int at = (y * k + j) * s.n + x * k + i;
                    if (!in[at])
                        continue;
                    count++;
                    for (int c = 0; c < 3; c++)
                        sum[c] += s.px[at] >> (16 - 8 * c) & 0xFF;
                }
            unsigned char *o = &out[(y * S + x) * 4];
            for (int c = 0; c < 3; c++)
                o[c] = count ? (unsigned char)((sum[c] + count / 2) / count) : 0;
            o[3] = (unsigned char)((255 * count + k * k / 2) / (k * k));
        }
    return out;
}

// The PNG in memory, then to the file by the file layer, which replaces an old
// file only with the whole new one.
static bool writePng(const char *name, const std::vector<unsigned char> &px, int S)
{
    png_image img = {};
    img.version = PNG_IMAGE_VERSION;
    img.width = S;
    img.height = S;
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(img, size, 0, px.data(), S * 4, nullptr))
        return false;
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&img, bytes.data(), &size, 0, px.data(), S * 4, nullptr))
        return false;
    HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), (DWORD)size, &written, nullptr)) {
        AbandonFile(h);
        return false;
    }
    return CloseHandle(h);
}

int main(int argc, char **argv)
{
    int S = argc == 3 ? std::atoi(argv[1]) : 0;
    if (S < 16 || S > 1024) {
        std::fputs("usage: zirkora-icon SIZE OUT.png (SIZE 16 to 1024)\n", stderr);
        return 2;
    }
    const int k = S == zirkIcon.width ? 1 : fine;
    Square s = k == 1 ? windowIcon() : drawnIcon(S * k);
    if (!writePng(argv[2], rgba(s, drawing(s), k), S)) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
