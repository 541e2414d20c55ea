// Offset curves against the true curves worked out in the test from the formulas
// (tests/support/true_curves.h): every vertex and every chord of an output curve lies
// at the expected signed distance from the true curve within the tolerance (base
// curve +A, inner envelope +A - D, outer envelope +A + D), every point of the true
// parallel curve lies within the tolerance of the output, no two consecutive vertices
// are written the same, and the curves are simple and apart.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/curve_state.h"
#include "geometry/figure.h"
#include "base/numfmt.h"
#include "geometry/offset.h"
#include "support/true_curves.h"

namespace {

namespace {
struct Case {
    const char *what;
    double R, e, z;
    int mode, t0;
    double A, D, T;
    bool flat = false; // the inner envelope is a line traced there and back: no inside
};
} // namespace

const Case cases[] = {
    {"rotor", 120, 20, 3, 0, 0, 0, 0.2, 1e-3},
    {"rotor with an apex-seal radius, turned", 120, 20, 3, 0, 40, 2, 0.1, 1e-3},
    {"housing turned", 120, 20, 3, 1, 30, 1.5, 0.5, 1e-3},
    {"both, z -5, inwards", 100, 12, -5, 2, 15, -1, 2, 1e-3},
    {"on the limit: cusps", 120, 40, 3, 2, 0, 0, 1, 1e-3},
    {"on the limit, inwards", 120, 40, 3, 0, 10, -3, 0, 1e-3},
    {"large", 10000, 1000, 4, 0, 0, 3, 1.5, 1e-3},
    {"z 1", 120, 20, 1, 1, 70, 1, 1, 1e-3},
    {"z -2 on the limit: the rotor a line", 120, 60, -2, 2, 0, 2, 0.5, 1e-3, true},
    {"disc with a pin radius", 100, 5, 10, 1, 0, -4, 0, 1e-3},
    {"fine", 120, 20, 3, 0, 0, 0.5, 0.1, 1e-5},
    // No envelope: the base curve crosses itself, and its parallel is that of the
    // region it winds round, whose corners are the crossings. (Inwards the truth here,
    // which knows the curve and not that region, cannot tell an inner loop.)
    {"base curve with loops, outwards", 120, 50, 3, 0, 0, 3, 0, 1e-3},
    {"base curve with loops, z 5, turned", 120, 50, 5, 1, 30, 1.5, 0, 1e-3},
};

namespace {
void PrintTo(const Case &c, std::ostream *os) { *os << c.what; }
} // namespace

void setState(const Case &c)
{
    cs = CurveState{};
    cs.r0_d = c.R, cs.e_d = c.e, cs.z = c.z, cs.n4 = 30, cs.n1 = std::abs((int)c.z) * 30;
    cs.ck1 = c.mode == 0 ? 0 : 1, cs.n0 = c.mode == 2 ? 2 : 1, cs.t0 = c.t0;
}

std::vector<TPt> points(const Curve &k)
{
    std::vector<TPt> p;
    for (const Pt &q : k.pts)
        p.push_back({q.x, q.y});
    return p;
}

// The number as the files write it ("-0.000000" is 0).
double written(double v)
{
    char t[fixedMax];
    *fixed6(t, v) = 0;
    return std::atof(t);
}

int repeated(const std::vector<Pt> &c)
{
    int n = 0;
    for (size_t i = 0; i < c.size(); i++) {
        Pt a = c[i], b = c[(i + 1) % c.size()];
        n += written(a.x) == written(b.x) && written(a.y) == written(b.y);
    }
    return n;
}

namespace {
struct Truth {
    TrueFigure f;
    std::vector<TrueCurve> curves; // base, inner, outer
};
} // namespace

// Traced finely enough that the chords stray a small part of the tolerance.
Truth truth(const Case &c)
{
    TrueFigure f = {c.R, c.e, c.z, c.t0, c.mode};
    double cell = c.R / 50;
    int segs = std::abs((int)c.z);
    int n = c.T < 1e-4 ? 1 << 17 : 1 << 16;
    int m = std::max(4096, n / segs);
    return {f, {TrueCurve(trueBase(f, n), cell), TrueCurve(trueEnvelope(f, 0, m), cell),
                TrueCurve(trueEnvelope(f, 1, m), cell)}};
}

namespace {
class Offset : public testing::TestWithParam<Case> {};
} // namespace

TEST_P(Offset, TrueToTheCurvesBothWays)
{
    {
        const Case &c = GetParam();
        setState(c);
        Figure f;
        collectFigure(&f);
        ASSERT_TRUE(offsetFigure(&f, c.A, c.D, c.T));
        Truth t = truth(c);
        std::vector<std::vector<TPt>> byPass[3];
        for (const Curve &k : f.curves) {
            int which = k.pass == 0 ? 0 : k.side == 0 ? 1 : 2;
            double d = which == 0 ? c.A : which == 1 ? c.A - c.D : c.A + c.D;
            const TrueCurve &tc = t.curves[which];
            SCOPED_TRACE(curveName(k));
            EXPECT_EQ(repeated(k.pts), 0);
            double worst = 0;
            size_t n = k.pts.size();
            for (size_t i = 0; i < n; i++)
                for (double s : {0.0, 0.25, 0.5, 0.75}) {
                    Pt a = k.pts[i], b = k.pts[(i + 1) % n];
                    TPt q = {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
                    double sd = tc.signedDistance(q, std::fabs(d) + 1);
                    worst = std::max(worst, c.flat && which == 1 ? std::fabs(std::fabs(sd) - d) : std::fabs(sd - d));
                }
            EXPECT_LE(worst, c.T);
            byPass[which].push_back(points(k));
        }
        for (int which = 0; which < 3; which++) {
            if (byPass[which].empty())
                continue;
            double d = which == 0 ? c.A : which == 1 ? c.A - c.D : c.A + c.D;
            SCOPED_TRACE(which);
            if (d != 0) {
                EXPECT_TRUE(simpleAndApart(byPass[which], c.R / 200));
            }
            Cells out(byPass[which], c.R / 50);
            double worst = 0;
            bool loops = which == 0 && std::fabs(c.z) >= 2 && std::fabs(c.z) * c.e > c.R;
            for (TPt q : trueParallel(t.curves[which], d, c.T / 100, 4, loops))
                worst = std::max(worst, out.nearest(q, 10 * c.T + 1));
            EXPECT_LE(worst, c.T);
        }
    }
}

std::string name(const testing::TestParamInfo<Case> &i)
{
    std::string s;
    for (const char *p = i.param.what; *p; p++)
        if (std::isalnum((unsigned char)*p))
            s += *p;
        else if (!s.empty() && s.back() != '_')
            s += '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Cases, Offset, testing::ValuesIn(cases), name);

} // namespace
