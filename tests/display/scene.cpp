// The picture composed into the back buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "display/backbuffer.h"
#include "display/scaling.h"
#include "display/scene.h"
#include "engine/curve_state.h"
#include "platform/gdi_host.h"

namespace {

const uint32_t kGrey = 0xC0C0C0, kBlack = 0x000000, kBlue = 0x0000FF;

void setState(double r0, double e, double z, int n4, Mode m)
{
    cs = CurveState{};
    setFigure(r0, e, z, n4, m, 0);
    cs.r0 = r0;
    cs.e = e;
    cs.t2 = 1;
    cs.anitest = false;
}

namespace {
// The main window's back buffer for a W x H client, as the window makes it.
struct Buffer {
    BackBuffer b = {};
    HBITMAP bmp;
    int W, H;
    Buffer(int w, int h) : W(w), H(h)
    {
        EXPECT_TRUE(makeBackBuffer(0, w, h, &b));
        bmp = b.hBitmap;
    }
    ~Buffer() { freeBackBuffer(&b); }
    void compose() { composeScene(b.hBuffer, b.hpen1, b.hpen2, W, H); }
    uint32_t at(int x, int y) const
    {
        int w, h, stride;
        return rasterPixels(bmp, &w, &h, &stride)[y * stride + x];
    }
    std::set<uint32_t> colours() const
    {
        int w, h, stride;
        uint32_t *px = rasterPixels(bmp, &w, &h, &stride);
        std::set<uint32_t> s;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                s.insert(px[y * stride + x]);
        return s;
    }
};
} // namespace

TEST(Scene, BufferGeometryAndCentre)
{
    setState(120, 20, 3, 30, modeIn);
    Buffer b(500, 460);
    b.compose();
    EXPECT_EQ(cs.x01, 250);
    EXPECT_EQ(cs.y01, 220);
    // The whole 500 x 440 buffer is painted: corners are grey.
    EXPECT_EQ(b.at(0, 0), kGrey);
    EXPECT_EQ(b.at(499, 439), kGrey);
    EXPECT_EQ(b.at(0, 439), kGrey);
    EXPECT_EQ(b.at(250, 220), kGrey); // the fixed circle is hollow
}

// On the centre row the guide circles show their extreme columns.
TEST(Scene, GuideCirclesAndTheMovingCentre)
{
    struct Case {
        double e;
        Mode mode;
        int fixedLeft, fixedRight;   // columns of the fixed circle at row y01
        int movingLeft, movingRight; // and of the moving one
        bool rightClear = true;      // nothing else drawn just right of the moving circle
    } cases[] = {
        // r0 120, e 20: a = 30, b = 50; pivot at (-e, 0) in mode "in", (+e, 0) otherwise
        {20, modeIn, 220, 279, 180, 279},
        {20, modeOut, 220, 279, 220, 319},
        {20, modeAll, 220, 279, 220, 319},
        // r0 120, e 40: a = 10 (raised from 0), b = 40
        {40, modeIn, 240, 259, 170, 249, false}, // an envelope line passes there
        {40, modeOut, 240, 259, 250, 329},
    };
    for (const Case &c : cases) {
        setState(120, c.e, 3, 30, c.mode);
        Buffer b(500, 460);
        b.compose();
        const int y = 220;
        for (int x : {c.fixedLeft, c.fixedRight, c.movingLeft, c.movingRight})
            EXPECT_EQ(b.at(x, y), kBlack) << "e " << c.e << " mode " << c.mode << " column " << x;
        EXPECT_EQ(b.at(c.movingLeft - 1, y), kGrey) << "e " << c.e << " mode " << c.mode;
        if (c.rightClear) {
            EXPECT_EQ(b.at(c.movingRight + 1, y), kGrey) << "e " << c.e << " mode " << c.mode;
        }
        EXPECT_EQ(b.at(c.fixedLeft + 1, y), kGrey) << "e " << c.e << " mode " << c.mode;
    }
}

TEST(Scene, EnvelopeTestDecidesWhatIsDrawn)
{
    struct Case {
        double e, z;
        bool envelope;
    } cases[] = {
        {20, 7, false}, // 140 > 120: only the blue curve on grey
        {20, -7, false},
        {40, 3, true}, // equality: drawn
        {20, 3, true},
    };
    for (const Case &c : cases) {
        setState(120, c.e, c.z, 30, modeIn);
        Buffer b(500, 460);
        b.compose();
        std::set<uint32_t> want = {kGrey, kBlue};
        if (c.envelope)
            want.insert(kBlack);
        EXPECT_EQ(b.colours(), want) << "e " << c.e << " z " << c.z;
    }
}

TEST(Scene, BaseCurveStartsWhereTheTracerSays)
{
    // 400 x 320 client: centre (200, 150).
    setState(120, 20, 3, 30, modeIn);
    Buffer b(400, 320);
    b.compose();
    ASSERT_EQ(cs.x01, 200);
    ASSERT_EQ(cs.y01, 150);
    for (auto [x, y] : {std::pair{340, 150}, {339, 137}, {337, 125}})
        EXPECT_EQ(b.at(x, y), kBlue) << x << "," << y;
}

TEST(Scene, AnimationStepsBeforeDrawing)
{
    setState(120, 20, 3, 30, modeIn);
    cs.anitest = true;
    cs.t2 = 10;
    cs.t0 = 32399;
    Buffer moving(500, 460);
    moving.compose();
    EXPECT_EQ(cs.t0, 9);

    setState(120, 20, 3, 30, modeIn);
    cs.t0 = 9;
    Buffer still(500, 460);
    still.compose();
    EXPECT_EQ(cs.t0, 9); // no step without the animation
    int w, h, s1, s2;
    uint32_t *a = rasterPixels(moving.bmp, &w, &h, &s1), *b = rasterPixels(still.bmp, &w, &h, &s2);
    for (int i = 0; i < w * h; i++)
        ASSERT_EQ(a[i], b[i]) << "pixel " << i;
}

TEST(Scene, EnvelopePassesLeaveTheSideAsFound)
{
    for (Mode m : {modeIn, modeOut, modeAll}) {
        setState(120, 20, 3, 30, m);
        int before = cs.ck1;
        Buffer b(300, 300);
        b.compose();
        EXPECT_EQ(cs.ck1, before) << "mode " << m;
    }
}

TEST(Scene, TinyAndEmptyBuffersAreSafe)
{
    const int sizes[][2] = {{0, 20}, {1, 21}, {5, 10}, {300, 20}, {2, 300}};
    for (auto &sz : sizes) {
        setState(120, 20, 3, 30, modeAll);
        BackBuffer b = {};
        ASSERT_TRUE(makeBackBuffer(0, sz[0], sz[1], &b)) << sz[0] << " x " << sz[1];
        composeScene(b.hBuffer, b.hpen1, b.hpen2, sz[0], sz[1]);
        // The buffer still holds its own bitmap, whole.
        BITMAP bm = {};
        EXPECT_EQ(GetCurrentObject(b.hBuffer, OBJ_BITMAP), (HGDIOBJ)b.hBitmap);
        EXPECT_EQ(GetObjectA(b.hBitmap, sizeof bm, &bm), (int)sizeof bm);
        EXPECT_EQ(bm.bmWidth, sz[0]);
        EXPECT_EQ(bm.bmHeight, sz[1] > 20 ? sz[1] - 20 : 0);
        freeBackBuffer(&b);
    }
}

// The fields accept an R as small as the smallest double; beside an e of 10000
// the ratio of the two underflows to 0 and the working radii become infinite or
// not a number. The picture is then meaningless, but composing it must stay
// defined and inside the buffer.
TEST(Scene, DegenerateScaleIsSafe)
{
    for (bool fit : {true, false}) {
        setState(120, 20, 3, 30, modeIn);
        cs.r0_d = 1e-320;
        cs.e_d = 10000;
        scaleRadii(fit, 460);
        ASSERT_FALSE(std::isfinite(cs.e)) << "fit " << fit;
        Buffer b(500, 460);
        b.compose();
        for (uint32_t c : b.colours())
            EXPECT_TRUE(c == kGrey || c == kBlue) << std::hex << c;
    }
}

} // namespace
