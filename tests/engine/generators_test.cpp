// Point generators and plane transforms, checked against values worked out by hand
// for R 120, e 20, z 3 (the defaults without display scaling).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/curve_state.h"
#include "engine/generators.h"

namespace {

const double turn = 6.2831853;

void defaults(double z = 3)
{
    cs = CurveState{};
    cs.r0 = 120;
    cs.e = 20;
    cs.z = z;
}

namespace {
struct PointCase {
    const char *what;
    double z;
    int gen; // 1: Rote1(a), 2: Rote2(a, s)
    double a;
    int s;
    double x, y, tol;
    double radius = 0; // when set: the distance from the centre, to 1e-5
};
} // namespace

TEST(Generators, PointsOfBaseCurveAndEnvelopes)
{
    const PointCase cases[] = {
        {"arms along the x axis", 3, 1, 0, 0, 140, 0, 0},
        {"step 15 of 90", 3, 1, 3 * turn / 90 * 15, 0, 40.000, 103.923, 1e-3},
        {"quarter turn, inner side: on the circle r0", 3, 2, turn / 12, 1, 60.000, 103.923, 1e-3},
        {"quarter turn, outer side: on the circle r0", 3, 2, turn / 12, -1, 60.000, 103.923, 1e-3},
        {"half turn, inner side: r0 - 2e", 3, 2, turn / 6, 1, -40.000, 69.282, 1e-3, 80},
        {"half turn, outer side: r0 + 2e", 3, 2, turn / 6, -1, -80.000, 138.564, 1e-3, 160},
    };
    for (const auto &c : cases) {
        defaults(c.z);
        cs.x = cs.y = 777; // a stale point must not leak into the result
        if (c.gen == 1)
            Rote1(c.a);
        else
            Rote2(c.a, c.s);
        if (c.tol == 0) {
            EXPECT_EQ(cs.x, c.x) << c.what;
            EXPECT_EQ(cs.y, c.y) << c.what;
        } else {
            EXPECT_NEAR(cs.x, c.x, c.tol) << c.what;
            EXPECT_NEAR(cs.y, c.y, c.tol) << c.what;
        }
        if (c.radius != 0) {
            EXPECT_NEAR(std::hypot(cs.x, cs.y), c.radius, 1e-5) << c.what;
        }
    }
}

namespace {
struct PivotCase {
    int ck1;
    double z;
    int t0;
    double x, y, tol;
};
} // namespace

TEST(Generators, PivotForEverySideAndAngle)
{
    const PivotCase cases[] = {
        {0, 3, 0, -20, 0, 0},
        {1, 3, 0, 20, 0, 0},
        // The turn is by -90 degrees; the small x comes from pi being 3.14159265.
        {1, 2, 90, 3.5898e-8, -20, 1e-11},
        {1, 3, 30, 17.3205, -10.0000, 1e-4},
        {0, 3, 30, -17.3205, 10.0000, 1e-4},
        // The outer side with z = 1 never turns, whatever the angle.
        {1, 1, 90, 20, 0, 0},
        {1, 1, -32399, 20, 0, 0},
        // The inner side with z = 1 does turn.
        {0, 1, 90, 0, 20, 1e-6},
    };
    for (const auto &c : cases) {
        defaults(c.z);
        cs.ck1 = c.ck1;
        cs.t0 = c.t0;
        prerote();
        SCOPED_TRACE(testing::Message() << "ck1 " << c.ck1 << " z " << c.z << " t0 " << c.t0);
        if (c.tol == 0) {
            EXPECT_EQ(cs.x, c.x);
            EXPECT_EQ(cs.y, c.y);
        } else {
            EXPECT_NEAR(cs.x, c.x, c.tol);
            EXPECT_NEAR(cs.y, c.y, c.tol);
        }
        EXPECT_EQ(cs.xp, cs.x);
        EXPECT_EQ(cs.yp, cs.y);
    }
}

TEST(Generators, PivotLeavesTheParametersAlone)
{
    defaults();
    cs.ck1 = 1;
    cs.t0 = 45;
    cs.n1 = 90;
    prerote();
    EXPECT_EQ(cs.r0, 120);
    EXPECT_EQ(cs.e, 20);
    EXPECT_EQ(cs.z, 3);
    EXPECT_EQ(cs.t0, 45);
    EXPECT_EQ(cs.ck1, 1);
    EXPECT_EQ(cs.n1, 90);
}

TEST(Generators, TurnByZeroKeepsThePointBitForBit)
{
    const double pts[][2] = {{139.2712345678901, -0.0000013}, {-1e-300, 5e7}, {-0.0, 0.0}};
    for (const auto &p : pts) {
        cs.x = p[0];
        cs.y = p[1];
        rotatez(0);
        EXPECT_EQ(std::signbit(cs.x), std::signbit(p[0]));
        EXPECT_EQ(cs.x, p[0]);
        EXPECT_EQ(cs.y, p[1]);
    }
}

TEST(Generators, TurnIsCounterClockwiseAndMoveAdds)
{
    cs.x = 10;
    cs.y = 0;
    rotatez(pi / 2);
    EXPECT_NEAR(cs.x, 0, 1e-7);
    EXPECT_NEAR(cs.y, 10, 1e-12);
    // Both coordinates come from the old point: (1, 1) turned by 90 degrees is (-1, 1).
    cs.x = 1;
    cs.y = 1;
    rotatez(pi / 2);
    EXPECT_NEAR(cs.x, -1, 1e-8);
    EXPECT_NEAR(cs.y, 1, 1e-8);
    cs.x = 1.5;
    cs.y = -2;
    move1(-1.5, 2.25);
    EXPECT_EQ(cs.x, 0);
    EXPECT_EQ(cs.y, 0.25);
}

} // namespace
