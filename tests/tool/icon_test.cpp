// The theme's icons drawn by zirkora-icon: RGBA pictures transparent outside the
// figure and opaque inside it, whose lines keep the weight of the 32-pixel window
// icon (the curve 2 pixels across, the guide circle 1) at every size.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/folder.h"

#ifdef ZIRKORA_ICON_BIN
namespace {

std::string tmpName(const std::string &name)
{
    std::string p = std::string(ZIRKORA_TEST_TMP) + "/icon-" + std::to_string(getpid()) + "-" + name;
    unlink(p.c_str());
    return p;
}

int runIcon(const std::string &args)
{
    int st = std::system((std::string(ZIRKORA_ICON_BIN) + " " + args + " 2>/dev/null").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

namespace {
struct Rgba {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char *at(int x, int y) const { return &px[(y * w + x) * 4]; }
};
} // namespace

Rgba readRgba(const std::string &path)
{
    Rgba p;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        return p;
    EXPECT_EQ(img.format, (png_uint_32)PNG_FORMAT_RGBA) << "the file itself has an alpha channel";
    img.format = PNG_FORMAT_RGBA;
    p.px.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, p.px.data(), 0, nullptr))
        return Rgba();
    p.w = img.width;
    p.h = img.height;
    return p;
}

bool blue(const unsigned char *c) { return c[3] >= 128 && c[2] >= 192 && c[0] < 64 && c[1] < 64; }
bool dark(const unsigned char *c) { return c[3] >= 128 && c[0] < 96 && c[1] < 96 && c[2] < 96; }

namespace {
// Walking from (x, y) by (dx, dy): the pixels before the first one that `is`, then
// how many in a row are.
struct Stretch {
    int before = 0, width = 0;
};
} // namespace
template <class Is> Stretch runFrom(const Rgba &p, int x, int y, int dx, int dy, Is is)
{
    Stretch r;
    while (x >= 0 && y >= 0 && x < p.w && y < p.h && !is(p.at(x, y))) {
        r.before++;
        x += dx, y += dy;
    }
    while (x >= 0 && y >= 0 && x < p.w && y < p.h && is(p.at(x, y))) {
        r.width++;
        x += dx, y += dy;
    }
    return r;
}

TEST(Icon, TransparentOutsideOpaqueInsideLinesScaleWithSize)
{
    for (int S : {32, 48, 64, 128, 256}) {
        SCOPED_TRACE("size " + std::to_string(S));
        std::string png = tmpName(std::to_string(S) + ".png");
        ASSERT_EQ(runIcon(std::to_string(S) + " " + png), 0);
        Rgba p = readRgba(png);
        unlink(png.c_str());
        ASSERT_EQ(p.w, S);
        ASSERT_EQ(p.h, S);

        for (int c : {0, S - 1})
            for (int r : {0, S - 1})
                EXPECT_EQ(p.at(c, r)[3], 0) << "corner " << c << "," << r;
        const unsigned char *mid = p.at(S / 2, S / 2);
        EXPECT_EQ(mid[3], 255);
        EXPECT_EQ(mid[0], 0xC0);
        EXPECT_EQ(mid[1], 0xC0);
        EXPECT_EQ(mid[2], 0xC0) << "the figure's inside is the picture's light grey";

        // The curve across, at its left side on the middle row and at its waist on
        // the middle column: as wide as S/16, the 32's two pixels scaled.
        const double curve = S / 16.0, circle = S / 32.0;
        Stretch left = runFrom(p, 0, S / 2, 1, 0, blue);
        Stretch top = runFrom(p, S / 2, 0, 0, 1, blue);
        for (Stretch r : {left, top})
            EXPECT_NEAR(r.width, curve, 1.0);
        for (int x = 0; x + 1 < left.before; x++)
            EXPECT_EQ(p.at(x, S / 2)[3], 0) << "outside the curve at x " << x;

        // Inside the curve every pixel is opaque up to the curve's other side.
        Stretch right = runFrom(p, S - 1, S / 2, -1, 0, blue);
        for (int x = left.before + left.width; x < S - 1 - right.before - right.width; x++)
            ASSERT_EQ(p.at(x, S / 2)[3], 255) << "inside at x " << x;

        // The guide circle from the centre outwards: S/32 wide, at least a pixel.
        Stretch ring = runFrom(p, S / 2, S / 2, -1, 0, dark);
        EXPECT_GE(ring.width, 1);
        EXPECT_NEAR(ring.width, circle, 1.0);
    }
}

TEST(Icon, RefusesBadArgumentsAndReportsAFileItCannotWrite)
{
    std::string png = tmpName("bad.png");
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"", 2},
        {"15 " + png, 2},
        {"1025 " + png, 2},
        {"big " + png, 2},
        {"32", 2},
        {"32 " + png + " extra", 2},
        {"32 " + std::string(ZIRKORA_TEST_TMP) + "/no-such-folder/icon.png", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(runIcon(c.args), c.status);
        EXPECT_FALSE(exists(png)) << "no file for a refused call";
    }
}

} // namespace
#endif
