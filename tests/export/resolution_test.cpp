// The resolution that --tolerance picks, checked against a deviation measured here:
// every point of a trace with 20 times the steps against the nearest segment of
// the polyline, wherever on the curve it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "geometry/figure.h"
#include "geometry/resolution.h"

namespace {

void state(double R, double e, double z, int n, Mode m, int t0)
{
    cs = CurveState{};
    setFigure(R, e, z, n, m, t0);
}

// A figure of a table, and the tolerance it is searched for where it has one.
struct Figured {
    double R, e, z;
    Mode m;
    int t0;
    double tol = 0;
};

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
    double best = INFINITY;
    for (size_t i = 0; i < c.size(); i++) {
        Pt a = c[i], b = c[(i + 1) % c.size()];
        double dx = b.x - a.x, dy = b.y - a.y;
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
    steps(n);
    return worst;
}

TEST(Resolution, ToleranceMetAndHalfTheStepsMissIt)
{
    const Figured cases[] = {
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

// The search as it was before it measured only the chords that decide: every
// probe traces the whole figure 16 times finer. The reference for the n chosen.
int referenceSteps(double tol, long long maxVertices)
{
    steps(1);
    int top = (int)std::min<long long>(100000, maxVertices / fileVertices());
    if (top < 1)
        return 0;
    auto at = [](int n) { return deviation(traced(n)); };
    int lo = 0, hi = 1;
    double dlo = 0;
    for (double d; (d = at(hi)) > tol;) {
        lo = hi, dlo = d;
        if (hi == top || (hi >= 16 && hi * std::sqrt(d / tol) > 2.0 * top))
            return 0;
        hi = std::min(2 * hi, top);
    }
    bool met = false;
    for (int tries = 0; hi - lo > 1; tries++) {
        int mid = lo + (hi - lo) / 2;
        if (tries < 4)
            mid = met ? hi - 1 : (int)std::ceil(lo * std::sqrt(dlo / tol));
        mid = std::clamp(mid, lo + 1, hi - 1);
        double d = at(mid);
        if ((met = d <= tol))
            hi = mid;
        else
            lo = mid, dlo = d;
    }
    return hi;
}

// Figures with cusps (|z| e = R), near-cusps, tips that meet at a right angle
// (|z| e = R for the envelope), both signs of z, every mode and an angle, at
// tolerances that put n from a few steps to a few thousand: the same n as the
// search that measures everything, and so the same file.
TEST(Resolution, ChoosesTheNOfTheWholeMeasure)
{
    const Figured cases[] = {
        {10000, 100, 100, modeAll, 0, 0.001},  {10000, 100, 100, modeAll, 0, 0.01},
        {120, 20, 3, modeAll, 0, 0.0001},      {120, 20, 3, modeIn, 0, 0.05},
        {100, 24, 5, modeOut, 17, 0.00003},    {100, 14, -7, modeAll, 0, 0.0002},
        {100, 40, 3, modeIn, 0, 0.0001},       {100, 49.99, 2, modeAll, 0, 0.0001},
        {100, 3.3333, 30, modeAll, 0, 0.00005}, {100, 3.3333333333, 30, modeAll, 45, 0.0005},
        {100, 25, 4, modeIn, 0, 0.0001},       {100, 30, 4, modeOut, 90, 0.0001},
        {100, 45, 3, modeIn, 0, 0.001},        {100, 60, 3, modeAll, 0, 0.001},
        {5000, 900, -5, modeOut, 200, 0.002},  {100, 20, 1, modeAll, 10, 0.0001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "R " << c.R << " e " << c.e << " z " << c.z << " tol " << c.tol);
        state(c.R, c.e, c.z, 30, c.m, c.t0);
        int want = referenceSteps(c.tol, 10000000);
        state(c.R, c.e, c.z, 30, c.m, c.t0);
        EXPECT_EQ(pickSteps(c.tol, 10000000), want);
    }
}

// The bound that spares the offsets a trace at a large n: never below what the
// measure finds, also where the curves have cusps or the envelope's tips meet at a
// right angle, and close enough to it to be of use (within some 20 times).
TEST(Resolution, BoundHoldsTheDeviation)
{
    const Figured cases[] = {
        {120, 20, 3, modeAll, 0},  {10000, 100, 100, modeAll, 0}, {100, 50, 2, modeAll, 30},
        {100, 14, -7, modeAll, 0}, {100, 45, 3, modeOut, 90},     {100, 20, 1, modeAll, 10},
        {100, 40, 5, modeIn, 0},   {12000, 2000, 3, modeAll, 0},
    };
    for (const auto &c : cases)
        for (int n : {1, 3, 30, 200}) {
            SCOPED_TRACE(testing::Message() << "R " << c.R << " e " << c.e << " z " << c.z << " n " << n);
            state(c.R, c.e, c.z, n, c.m, c.t0);
            double bound = deviationBound();
            double d = deviation(traced(n)), mid = deviation(traced(n), 2);
            EXPECT_GE(bound, d);
            EXPECT_GE(bound, mid);
            if (n >= 30) {
                EXPECT_LT(bound, 20 * d);
            }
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
        EXPECT_NEAR(d, s, s * 0.02) << n;
    }
}

} // namespace
