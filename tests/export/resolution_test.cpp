// The resolution that --tolerance picks, checked against a deviation measured here:
// every point of a trace with 20 times the steps against the nearest segment of
// the polyline, wherever on the curve it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/curve_state.h"
#include "geometry/figure.h"
#include "geometry/resolution.h"

namespace {

// Sets up the shared curve state for a figure, traces it at a chosen step count and measures how
// far a 20 times finer trace strays from the coarse polyline. The tests hold pickSteps and
// deviation against that measurement. The helpers share cs, so state must run before steps, traced
// or strays.
void state(double R, double e, double z, int n, Mode m, int t0)
{
    cs = CurveState{};
    setFigure(R, e, z, n, m, t0);
}

// Changes the step count alone; the rest of the figure is read back from cs.
void steps(int n) { setFigure(cs.r0_d, cs.e_d, cs.z, n, currentMode(), cs.t0); }

Figure traced(int n)
{
    steps(n);
    Figure f;
    collectFigure(&f);
    return f;
}

double toPolyline(Pt p, const std::vector<Pt> &c)
{
    // Stays infinite for an empty polyline.
    double best = INFINITY;
    for (size_t i = 0; i < c.size(); i++) {
        // The curve is closed: the last vertex joins the first.
        Pt a = c[i], b = c[(i + 1) % c.size()];
        double dx = b.x - a.x, dy = b.y - a.y;
        // Clamped, so a point beyond a segment's end is measured to that end.
        double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

double strays(int n)
{
    Figure coarse = traced(n), fine = traced(n * 20);
    double worst = 0;
    for (size_t k = 0; k < coarse.curves.size(); k++)
        for (Pt p : fine.curves[k].pts)
            worst = std::max(worst, toPolyline(p, coarse.curves[k].pts));
    // The fine trace left cs at n * 20.
    steps(n);
    return worst;
}

TEST(Resolution, ToleranceMetAndHalfTheStepsMissIt)
{
    const struct {
        double R, e, z;
        Mode m;
        int t0;
        double tol;
    } cases[] = {
        {120, 20, 3, modeIn, 0, 0.01},
        {100, 20, 3, modeOut, 25, 0.02},
        {100, 12, -5, modeAll, 0, 0.05},
        {10000, 2000, 2, modeIn, 0, 1},
    };
    for (const auto &c : cases) {
        state(c.R, c.e, c.z, 30, c.m, c.t0);
        int n = pickSteps(c.tol, 10000000);
        SCOPED_TRACE(n);
        ASSERT_GT(n, 1);
        EXPECT_EQ(cs.n4, n);
        EXPECT_LE(strays(n), c.tol * 1.02); // the two fine traces differ a little
        EXPECT_GT(strays(n / 2), c.tol);
        EXPECT_LE(deviation(traced(n)), c.tol);
        EXPECT_GT(deviation(traced(n - 1)), c.tol); // the smallest
    }
}

TEST(Resolution, NoResolutionReachesIt)
{
    state(10000, 100, 100, 30, modeAll, 0);
    EXPECT_EQ(pickSteps(1e-9, 10000000), 0);
}

TEST(Resolution, DeviationAgreesWithTheNearestSegment)
{
    state(120, 20, 3, 30, modeAll, 0);
    for (int n : {1, 7, 30, 100}) {
        double d = deviation(traced(n)), s = strays(n);
        // The allowance is relative, 2 percent of the measured value, because the deviation
        // shrinks as n grows.
        EXPECT_NEAR(d, s, s * 0.02) << n;
    }
}

} // namespace
