// Setting a figure, the modes and their names, and the envelope test.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/curve_state.h"

namespace {

TEST(CurveState, SetFigureStoresTheParametersAndDerivesTheRest)
{
    const struct {
        double z;
        int n4, n1;
        Mode m;
        int ck1, n0;
    } cases[] = {
        {3, 30, 90, modeIn, 0, 1},        {-3, 30, 90, modeOut, 1, 1},    {1, 1, 1, modeAll, 1, 2},
        {-1, 100, 100, modeIn, 0, 1},     {100, 100, 10000, modeAll, 1, 2}, {-100, 100, 10000, modeOut, 1, 1},
        {2.75, 30, 60, modeIn, 0, 1}, // the whole part of z counts; z is stored as given
    };
    for (const auto &c : cases) {
        cs = CurveState{};
        cs.r0 = 5, cs.e = 6, cs.x01 = 7, cs.y01 = 8, cs.t2 = 9, cs.anitest = true;
        setFigure(150, 25, c.z, c.n4, c.m, -123);
        SCOPED_TRACE(testing::Message() << "z " << c.z << " n " << c.n4 << " mode " << c.m);
        EXPECT_EQ(cs.r0_d, 150);
        EXPECT_EQ(cs.e_d, 25);
        EXPECT_EQ(cs.z, c.z);
        EXPECT_EQ(cs.n4, c.n4);
        EXPECT_EQ(cs.n1, c.n1);
        EXPECT_EQ(cs.ck1, c.ck1);
        EXPECT_EQ(cs.n0, c.n0);
        EXPECT_EQ(cs.t0, -123);
        EXPECT_EQ(currentMode(), c.m);
        // The working radii, the centre, the step and the animation are not the figure's.
        EXPECT_EQ(cs.r0, 5);
        EXPECT_EQ(cs.e, 6);
        EXPECT_EQ(cs.x01, 7);
        EXPECT_EQ(cs.y01, 8);
        EXPECT_EQ(cs.t2, 9);
        EXPECT_TRUE(cs.anitest);
    }
    // The second pass of "all" runs with (ck1 0, n0 2): still mode "all".
    cs.ck1 = 0, cs.n0 = 2;
    EXPECT_EQ(currentMode(), modeAll);
}

TEST(CurveState, ModeNames)
{
    const struct {
        const char *name;
        Mode m;
    } names[] = {{"in", modeIn}, {"out", modeOut}, {"all", modeAll}};
    for (const auto &c : names) {
        EXPECT_STREQ(modeName(c.m), c.name);
        Mode m = c.m == modeIn ? modeAll : modeIn;
        EXPECT_TRUE(modeOf(c.name, &m)) << c.name;
        EXPECT_EQ(m, c.m) << c.name;
    }
    for (const char *bad : {"", "IN", "Out", "in ", " all", "al", "alll", "inout"}) {
        Mode m = modeOut;
        EXPECT_FALSE(modeOf(bad, &m)) << '"' << bad << '"';
        EXPECT_EQ(m, modeOut) << '"' << bad << '"';
    }
}

TEST(CurveState, EnvelopeExistsUpToTheLimit)
{
    const struct { double z, e, r0; bool exists; } cases[] = {
        {3, 20, 120, true},
        {3, 40, 120, true},  // exactly on the limit
        {-3, 40, 120, true},
        {4, 40, 120, false}, // 160 > 120
        {-4, 40, 120, false},
        {3, 50, 120, false},
        {1, 10000, 10000, true},
        {100, 100, 10000, true},
        {3, NAN, 120, false}, // not a number counts as no envelope
        {3, 20, NAN, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(envelopeExists(c.z, c.e, c.r0), c.exists) << "z " << c.z << " e " << c.e << " r0 " << c.r0;
}

} // namespace
