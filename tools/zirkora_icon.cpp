// Writes the program's icon as a PNG of SIZE x SIZE pixels for the desktop's icon
// theme: at 32 the window's own icon, at other sizes the same picture drawn by the
// core's raster: the default figure's blue base curve round its black guide circle
// on light grey, the lines as thick as the 32-pixel icon's are to it.
//   zirkora-icon SIZE OUT.png
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "platform/gdi.h"
#include "platform/gdi_host.h"
#include "ui/resources/resources.h"

// The window's icon, palette indices to 0x00RRGGBB.
static std::vector<uint32_t> windowIcon()
{
    std::vector<uint32_t> px(zirkIcon.width * zirkIcon.height);
    for (size_t i = 0; i < px.size(); i++)
        px[i] = zirkIcon.palette[zirkIcon.pixels[i]];
    return px;
}

// The default figure with the curve fitted to the square, both drawn as pens of
// `w` pixels by tracing them once for every offset within a disc.
static std::vector<uint32_t> drawnIcon(int S)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, S, S);
    HGDIOBJ oldBm = SelectObject(dc, bm);
    HPEN blue = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    HPEN black = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    RECT rc = {0, 0, S, S};
    FillRect(dc, &rc, (HBRUSH)GetStockObject(LTGRAY_BRUSH));

    const int w = S / 32 > 1 ? S / 32 : 1;
    const double k = (S / 2.0 - w) / (r00 + e00);
    setFigure(r00, e00, z00, n00, modeIn, 0);
    cs.r0 = r00 * k;
    cs.e = e00 * k;
    const double b = (cs.r0 - cs.e) / 2; // the moving guide circle's radius, centred as in the 32
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (int dx = 0; dx < w; dx++)
        for (int dy = 0; dy < w; dy++) {
            double ox = dx - (w - 1) / 2.0, oy = dy - (w - 1) / 2.0;
            if (4 * (ox * ox + oy * oy) > w * w)
                continue;
            cs.x01 = S / 2 + dx - w / 2;
            cs.y01 = S / 2 + dy - w / 2;
            SelectObject(dc, black);
            Ellipse(dc, toPixel(cs.x01 - b), toPixel(cs.y01 - b), toPixel(cs.x01 + b), toPixel(cs.y01 + b));
            SelectObject(dc, blue);
            zirk01(dc, nullptr);
        }

    int bw = 0, bh = 0, stride = 0;
    const uint32_t *p = rasterPixels(bm, &bw, &bh, &stride);
    std::vector<uint32_t> out(S * S);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++)
            out[y * S + x] = p[y * stride + x];
    SelectObject(dc, oldBm);
    DeleteObject(blue);
    DeleteObject(black);
    DeleteObject(bm);
    DeleteDC(dc);
    return out;
}

static bool writePng(const char *name, const std::vector<uint32_t> &px, int S)
{
    png_image img = {};
    img.version = PNG_IMAGE_VERSION;
    img.width = S;
    img.height = S;
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(S * S * 3);
    for (size_t i = 0; i < px.size(); i++) {
        rgb[3 * i] = px[i] >> 16 & 0xFF;
        rgb[3 * i + 1] = px[i] >> 8 & 0xFF;
        rgb[3 * i + 2] = px[i] & 0xFF;
    }
    return png_image_write_to_file(&img, name, 0, rgb.data(), S * 3, nullptr) != 0;
}

int main(int argc, char **argv)
{
    int S = argc == 3 ? std::atoi(argv[1]) : 0;
    if (S < 16 || S > 1024) {
        std::fputs("usage: zirkora-icon SIZE OUT.png (SIZE 16 to 1024)\n", stderr);
        return 2;
    }
    std::vector<uint32_t> px = S == zirkIcon.width ? windowIcon() : drawnIcon(S);
    if (!writePng(argv[2], px, S)) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
