// The chambers over a turn against what is known of them: the rotary engine's
// closed form of the literature, and for other z, modes and offsets a polygon
// computation made here (Boost.Geometry over the true curves of
// tests/support/true_curves.h traced finely, their parallels by Clipper, split at
// the seals); the seal's lean and the cutters against the curvature worked out from
// the formulas.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <vector>

#include "engine/curve_state.h"
#include "geometry/chamber_tracks.h"
#include "geometry/chambers.h"
#include "geometry/figure.h"
#include "geometry/offset.h"
#include "support/true_curves.h"

namespace {

namespace bg = boost::geometry;
using BPt = bg::model::d2::point_xy<double>;
using Poly = bg::model::polygon<BPt, false, false>; // counter-clockwise, open
using Multi = bg::model::multi_polygon<Poly>;

void state(double R, double e, int z, Mode m, int t0)
{
    cs = CurveState{};
    setFigure(R, e, z, 30, m, t0);
}

// The chamber area of the rotary engine (mode "in", z 3) at the shaft angle th
// (radians), K = R / e: pi e^2 / 3 + e R [2 cos phi - (3 sqrt 3 / 2) sin(2 th / 3 +
// pi / 2)] + (2 R^2 / 9 + 4 e^2) phi, phi = arcsin(3 / K).
double engineArea(double R, double e, double th)
{
    double phi = std::asin(3 * e / R);
    return M_PI * e * e / 3 + e * R * (2 * std::cos(phi) - 1.5 * std::sqrt(3.0) * std::sin(2 * th / 3 + M_PI / 2)) +
           (2 * R * R / 9 + 4 * e * e) * phi;
}

double polyArea(const std::vector<TPt> &c)
{
    double a = 0;
    for (size_t i = 0; i < c.size(); i++)
        a += c[i].x * c[(i + 1) % c.size()].y - c[(i + 1) % c.size()].x * c[i].y;
    return std::fabs(a) / 2;
}

TEST(Chambers, RotaryEngineAgainstTheClosedForm)
{
    const double e = 15, H = 80;
    for (double K : {5.0, 6.0, 7.0, 8.5, 12.0}) {
        SCOPED_TRACE(K);
        double R = K * e;
        state(R, e, 3, modeIn, 0);
        ChamberOptions o;
        o.thickness = H;
        ChamberSetup s;
        ASSERT_TRUE(setupChambers(o, &s));
        DesignFigures d = designFigures(s, 1);
        ASSERT_EQ(d.sets.size(), 1u);
        const ChamberSetFigures &f = d.sets[0];
        EXPECT_EQ(f.cycle, 540);
        ASSERT_EQ(f.chambers.size(), 3u);
        double hi = engineArea(R, e, 1.5 * M_PI), lo = engineArea(R, e, 0);
        for (const ChamberFigure &c : f.chambers) {
            EXPECT_NEAR(c.largest, hi, 5e-4 * hi);
            EXPECT_NEAR(c.smallest, lo, 5e-4 * lo);
            double swept = 3 * std::sqrt(3.0) * e * R * H;
            EXPECT_NEAR((c.largest - c.smallest) * H, swept, 5e-4 * swept);
            // Largest and smallest a half period apart, 270 degrees of the shaft.
            EXPECT_NEAR(std::fmod(c.smallestAt - c.largestAt + 1080, 540), 270, 1e-3);
        }
        // Through the turn each chamber follows the closed form from its largest.
        std::vector<TPt> housing = trueBase({R, e, 3, 0, 0}, 40000);
        for (double t : {0.0, 37.5, 125.0, 333.3}) {
            std::vector<double> a = chamberAreas(s, 0, t);
            double sum = 0;
            for (size_t c = 0; c < 3; c++) {
                double th = (t - f.chambers[c].largestAt + 270) * M_PI / 180;
                EXPECT_NEAR(a[c], engineArea(R, e, th), 5e-4 * engineArea(R, e, th)) << "t0 " << t;
                sum += a[c];
            }
            TrueFigure tf{R, e, 3, (int)t, 0};
            if (t == (int)t) {
                double gapArea = polyArea(housing) - polyArea(trueEnvelope(tf, 0, 20000));
                EXPECT_NEAR(sum, gapArea, 1e-5 * gapArea) << "t0 " << t;
            }
        }
    }
}


// The parallel of a closed curve at d (outwards positive) with round joins, by
// Clipper; the largest piece.
std::vector<TPt> parallel(const std::vector<TPt> &c, double d)
{
    if (d == 0)
        return c;
    const double k = 1e6;
    ClipperLib::Path path;
    for (TPt p : c)
        path.push_back({(ClipperLib::cInt)std::llround(p.x * k), (ClipperLib::cInt)std::llround(p.y * k)});
    ClipperLib::ClipperOffset co;
    co.ArcTolerance = 1e-5 * k;
    co.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    co.Execute(out, d * k);
    std::vector<TPt> best;
    for (const auto &q : out) {
        std::vector<TPt> r;
        for (auto p : q)
            r.push_back({p.X / k, p.Y / k});
        if (polyArea(r) > polyArea(best))
            best = r;
    }
    return best;
}

Poly poly(const std::vector<TPt> &c)
{
    Poly p;
    for (TPt q : c)
        p.outer().push_back(BPt(q.x, q.y));
    bg::correct(p);
    return p;
}

TPt nearestOn(const std::vector<TPt> &c, TPt q)
{
    TPt best = c[0];
    double d = INFINITY;
    for (size_t i = 0; i < c.size(); i++) {
        double t, g = toSeg(q, c[i], c[(i + 1) % c.size()], &t);
        TPt a = c[i], b = c[(i + 1) % c.size()];
        if (g < d)
            d = g, best = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }
    return best;
}

struct Case {
    const char *what;
    double R, e;
    int z, mode, t0;
    double A, D; // base offset, clearance
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.what; }

// The case's state, and its options: the files' offsets where it has them.
ChamberOptions caseState(const Case &c)
{
    ChamberOptions o;
    o.offsets = c.A != 0 || c.D != 0;
    o.baseOffset = c.A, o.clearance = c.D;
    state(c.R, c.e, c.z, (Mode)c.mode, c.t0);
    return o;
}

class ChambersAgainstPolygons : public ::testing::TestWithParam<Case> {};

// One set: the region between the outer and the inner curve, cut along each seal
// (the line from the envelope's corner C to the nearest point of the other curve,
// or the radial line where C lies on it) and closed far outside. Each curve's
// region is cut on its own (the inner one lies inside the outer one), as the region
// between them pinches to a point at a seal of length 0.
std::vector<double> polygonChambers(const std::vector<TPt> &outer, const std::vector<TPt> &inner,
                                    const std::vector<TPt> &corners, const std::vector<TPt> &other, TPt centre,
                                    double far)
{
    Poly po = poly(outer), pi = poly(inner);
    std::vector<TPt> in, out;
    for (TPt c : corners) {
        TPt h = nearestOn(other, c), u = {h.x - c.x, h.y - c.y};
        double l = std::hypot(u.x, u.y);
        if (l < 1e-3) // on the curve within its trace
            u = {c.x - centre.x, c.y - centre.y}, l = std::hypot(u.x, u.y);
        u = {u.x / l, u.y / l};
        if (u.x * (c.x - centre.x) + u.y * (c.y - centre.y) < 0)
            u = {-u.x, -u.y};
        in.push_back({c.x - 6 * u.x, c.y - 6 * u.y});
        out.push_back({c.x + far * u.x, c.y + far * u.y});
    }
    std::vector<double> areas;
    size_t n = corners.size();
    for (size_t k = 0; k < n; k++) {
        std::vector<TPt> w = {centre, in[k], out[k]};
        double a0 = std::atan2(out[k].y - centre.y, out[k].x - centre.x);
        double a1 = std::atan2(out[(k + 1) % n].y - centre.y, out[(k + 1) % n].x - centre.x);
        double sweep = std::fmod(a1 - a0 + 4 * M_PI, 2 * M_PI);
        for (int j = 1; j < 64; j++)
            w.push_back({centre.x + 2 * far * std::cos(a0 + sweep * j / 64), centre.y + 2 * far * std::sin(a0 + sweep * j / 64)});
        w.push_back(out[(k + 1) % n]);
        w.push_back(in[(k + 1) % n]);
        Multi a, b;
        Poly pw = poly(w);
        bg::intersection(po, pw, a);
        bg::intersection(pi, pw, b);
        areas.push_back(bg::area(a) - bg::area(b));
    }
    return areas;
}

TEST_P(ChambersAgainstPolygons, AreasAtSeveralAngles)
{
    const Case &c = GetParam();
    ChamberOptions o = caseState(c);
    o.tol = 1e-4;
    ChamberSetup s;
    ASSERT_TRUE(setupChambers(o, &s));
    int n = std::abs(c.z), m = 4000 / n + 1;
    for (int t : {c.t0, c.t0 + 17, c.t0 + 95}) {
        TrueFigure f{c.R, c.e, (double)c.z, t, c.mode};
        std::vector<TPt> base = trueBase(f, 16000);
        // The sets of the mode: the housing's with the base curve inside, the base
        // curve's with the rotor inside.
        std::vector<int> sides = c.mode == 0 ? std::vector<int>{0} : c.mode == 1 ? std::vector<int>{1} : std::vector<int>{1, 0};
        ASSERT_EQ(s.sets.size(), sides.size());
        for (size_t k = 0; k < sides.size(); k++) {
            std::vector<TPt> env = trueEnvelope(f, sides[k], m), corners;
            for (int i = 0; i < n; i++)
                corners.push_back(env[i * m]);
            std::vector<TPt> b = parallel(base, c.A), v = parallel(env, sides[k] ? c.A + c.D : c.A - c.D);
            bool envOuter = sides[k] == 1;
            TPt centre = envOuter ? moveBase(f, {0, 0}) : moveEnvelope(f, {0, 0});
            std::vector<double> want = envOuter ? polygonChambers(v, b, corners, b, centre, 4 * (c.R + c.e))
                                                : polygonChambers(b, v, corners, b, centre, 4 * (c.R + c.e));
            std::vector<double> got = chamberAreas(s, k, t);
            ASSERT_EQ(got.size(), want.size());
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            // Within the tolerance along each chamber's share of both curves.
            double perimeter = 2 * M_PI * 2 * (c.R + 3 * c.e) / n;
            for (size_t i = 0; i < got.size(); i++)
                EXPECT_NEAR(got[i], want[i], 2e-4 * perimeter + 1e-5 * want[i]) << "t0 " << t << " set " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChambersAgainstPolygons,
    ::testing::Values(Case{"rotor z 3", 120, 20, 3, 0, 0, 0, 0}, Case{"rotor z -3, turned", 120, 20, -3, 0, 25, 0, 0},
                      Case{"rotor z 4", 120, 18, 4, 0, 10, 0, 0}, Case{"housing z 4", 120, 20, 4, 1, 10, 0, 0},
                      Case{"housing z -2", 120, 25, -2, 1, 0, 0, 0}, Case{"both z 5", 100, 12, 5, 2, 15, 0, 0},
                      Case{"rotor with seal radius and clearance", 120, 20, 3, 0, 40, 2, 0.1},
                      Case{"housing with offsets", 120, 20, 3, 1, 30, 1.5, 0.5},
                      Case{"pump disc for pins", 100, 5, 10, 1, 0, -4, 0},
                      Case{"both z -4 with clearance", 100, 12, -4, 2, 5, 0, 0.3}));

// After one period of the picture (360 / |z - 1| degrees for a turning rotor,
// 360 / |z| for a turning base curve) the picture is the first one turned, and the
// figures from one period are those of the walk through the whole cycle: every
// chamber's extremes and their angles, the seals' lean, the fit of the written
// curves (these repeat with the picture but for where their vertices fall).
TEST_P(ChambersAgainstPolygons, OnePeriodAgainstTheWholeCycle)
{
    const Case &c = GetParam();
    ChamberOptions o = caseState(c);
    ChamberSetup s;
    ASSERT_TRUE(setupChambers(o, &s));
    for (const ChamberSet &k : s.sets) {
        int zf = std::abs(c.mode == 0 ? c.z - 1 : c.z);
        EXPECT_NEAR(k.repeat.period, zf > 1 ? 360.0 / zf : k.cycle, 1e-12);
    }
    DesignFigures one = designFigures(s, 0.5);
    s.o.repeat = false;
    DesignFigures whole = designFigures(s, 0.5);
    ASSERT_EQ(one.sets.size(), whole.sets.size());
    for (size_t k = 0; k < one.sets.size(); k++) {
        const ChamberSetFigures &a = one.sets[k], &b = whole.sets[k];
        ASSERT_EQ(a.chambers.size(), b.chambers.size());
        // Where an extreme is a kink (a seal's foot leaves one stretch for another) the
        // walks, come from other angles, may settle a few thousandths of a degree
        // apart; and the offsets' polylines repeat only to within their chords. Both
        // stay well within the areas' tolerance.
        auto sameAngle = [&](double x, double y) { // the cycle's ends are one angle
            double d = std::fmod(std::fabs(x - y), a.cycle);
            return std::fmin(d, a.cycle - d) < 1e-2;
        };
        double within = o.tol * 2 * M_PI * 2 * (c.R + 3 * c.e) / std::abs(c.z) / 10;
        for (size_t i = 0; i < a.chambers.size(); i++) {
            const ChamberFigure &p = a.chambers[i], &q = b.chambers[i];
            EXPECT_NEAR(p.largest, q.largest, within) << "set " << k << " chamber " << i;
            EXPECT_NEAR(p.smallest, q.smallest, within) << "set " << k << " chamber " << i;
            EXPECT_TRUE(sameAngle(p.largestAt, q.largestAt)) << p.largestAt << " " << q.largestAt;
            EXPECT_TRUE(sameAngle(p.smallestAt, q.smallestAt)) << p.smallestAt << " " << q.smallestAt;
        }
        EXPECT_NEAR(a.sealLean, b.sealLean, 1e-7);
        // The written curves' chords stray up to the tolerance from the curves.
        EXPECT_NEAR(a.fit.gapMin, b.fit.gapMin, 2 * o.tol);
        EXPECT_NEAR(a.fit.gapMax, b.fit.gapMax, 2 * o.tol);
        EXPECT_NEAR(a.fit.overlap, b.fit.overlap, 2 * o.tol);
    }
}

// The fit of the written curves against Boost.Geometry over the polylines the
// files hold at whole degrees over one period of the picture (what the walk
// covers), at the walk's steps: the least signed distance of a vertex of either curve from the other,
// below 0 where it lies on the wrong side (outside the housing, inside the rotor).
// The fit's extremes, refined between the steps, reach at least as far as every
// step's and no farther than the most that changes from one step to the next.
// The curves with cusps (|z| e = R) lead a walk along the nearest segments astray.
class FitAgainstWrittenPolylines : public ::testing::TestWithParam<Case> {};

using Seg = bg::model::segment<BPt>;
using SegTree = bg::index::rtree<Seg, bg::index::quadratic<16>>;

// The written polyline of the pass of the current state's figure.
std::vector<Pt> writtenCurve(const Case &c, int pass)
{
    Figure f;
    collectFigure(&f);
    if (c.A != 0 || c.D != 0)
        EXPECT_TRUE(offsetFigure(&f, c.A, c.D, ChamberOptions{}.tol));
    for (const Curve &k : f.curves)
        if (k.pass == pass)
            return k.pts;
    ADD_FAILURE() << "no curve of pass " << pass;
    return {};
}

// The least signed distance of a's vertices from b (b the outer curve when bOuter).
double leastSigned(const std::vector<Pt> &a, const std::vector<Pt> &b, bool bOuter)
{
    Poly pb;
    std::vector<Seg> segs;
    for (size_t i = 0; i < b.size(); i++) {
        pb.outer().push_back(BPt(b[i].x, b[i].y));
        Pt n = b[(i + 1) % b.size()];
        segs.push_back(Seg(BPt(b[i].x, b[i].y), BPt(n.x, n.y)));
    }
    bg::correct(pb);
    SegTree tree(segs);
    double least = HUGE_VAL;
    for (Pt v : a) {
        BPt q(v.x, v.y);
        std::vector<Seg> near;
        tree.query(bg::index::nearest(q, 1), std::back_inserter(near));
        double d = bg::distance(q, near[0]);
        least = std::min(least, bg::within(q, pb) == bOuter ? d : -d);
    }
    return least;
}

TEST_P(FitAgainstWrittenPolylines, OnePeriodAtTheSteps)
{
    const Case &c = GetParam();
    ChamberOptions o = caseState(c);
    ChamberSetup s;
    ASSERT_TRUE(setupChambers(o, &s));
    // Some forty steps a period (the offsets are worked out anew at each).
    int step = (int)std::ceil(s.sets[0].repeat.period / 40);
    DesignFigures d = designFigures(s, step);
    ASSERT_EQ(d.sets.size(), s.sets.size());
    // The offsets' polylines, each worked out on its own grid, are turned copies
    // of each other only to within its rounding.
    double eps = o.offsets ? 1e-6 * (c.R + c.e) : 1e-9;
    for (size_t k = 0; k < s.sets.size(); k++) {
        const ChamberSet &set = s.sets[k];
        const GapFigure &fit = d.sets[k].fit;
        int steps = (int)std::ceil(set.repeat.period / step - 1e-9);
        std::vector<double> g;
        for (int j = 0; j < steps; j++) {
            state(c.R, c.e, c.z, (Mode)c.mode, c.t0 + j * step);
            std::vector<Pt> env = writtenCurve(c, set.env.curve.pass), base = writtenCurve(c, 0);
            g.push_back(std::min(leastSigned(env, base, !set.envOuter), leastSigned(base, env, set.envOuter)));
        }
        double lo = *std::min_element(g.begin(), g.end()), hi = *std::max_element(g.begin(), g.end()), change = 0;
        for (size_t j = 1; j < g.size(); j++)
            change = std::fmax(change, std::fabs(g[j] - g[j - 1]));
        double slack = change + eps;
        SCOPED_TRACE(testing::Message() << "set " << k << " from " << lo << " to " << hi);
        EXPECT_GE(fit.overlap, -lo - eps);
        EXPECT_LE(fit.overlap, std::fmax(0.0, -lo) + slack);
        EXPECT_LE(fit.gapMin, std::fmax(0.0, lo) + eps);
        EXPECT_GE(fit.gapMin, std::fmax(0.0, lo) - slack);
        EXPECT_GE(fit.gapMax, std::fmax(0.0, hi) - eps);
        EXPECT_LE(fit.gapMax, std::fmax(0.0, hi) + slack);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitAgainstWrittenPolylines,
    ::testing::Values(Case{"rotor z 3", 120, 20, 3, 0, 0, 0, 0}, Case{"rotor z -3, turned", 120, 20, -3, 0, 25, 0, 0},
                      Case{"housing z -2", 120, 25, -2, 1, 0, 0, 0}, Case{"housing z 4", 120, 20, 4, 1, 10, 0, 0},
                      Case{"both z 5", 100, 12, 5, 2, 15, 0, 0},
                      Case{"rotor with seal radius and clearance", 120, 20, 3, 0, 40, 2, 0.1},
                      Case{"housing with offsets", 120, 20, 3, 1, 30, 1.5, 0.5},
                      Case{"both z -4 with clearance", 100, 12, -4, 2, 5, 0, 0.3},
                      Case{"both z 10 at the cusps", 100, 10, 10, 2, 0, 0, 0},
                      Case{"both z -6 at the cusps", 60, 10, -6, 2, 3, 0, 0},
                      Case{"rotor z 4 at the cusps", 80, 20, 4, 0, 0, 0, 0},
                      Case{"both z 100 near the cusps", 10000, 99, 100, 2, 0, 0, 0}));

// The seal of a rotor in mode "in" leans at most arcsin(|z| e / R) from the
// housing's normal.
TEST(ChamberChecks, SealLeanOfTheRotor)
{
    const struct {
        double R, e;
        int z;
    } cases[] = {{105, 15, 3}, {120, 20, 4}, {120, 15, -3}, {100, 8, 6}, {120, 10, -5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.z);
        state(c.R, c.e, c.z, modeIn, 0);
        DesignFigures d = designFigures(ChamberOptions{}, 1);
        ASSERT_EQ(d.sets.size(), 1u);
        EXPECT_NEAR(d.sets[0].sealLean, std::asin(std::abs(c.z) * c.e / c.R) * 180 / M_PI, 1e-4);
    }
}

// The base curve's radius of curvature from its formula: |B'|^3 / (R^2 + z^3 e^2 +
// R e z (z + 1) cos((z - 1) a)), |B'|^2 = R^2 + z^2 e^2 + 2 R z e cos((z - 1) a);
// the smallest over the stretches that bend the given way (sampled finely).
double baseRadius(double R, double e, double z, bool convex)
{
    double best = NAN;
    for (int i = 0; i < 2000000; i++) {
        double c = std::cos((z - 1) * 2 * M_PI * i / 2000000);
        double num = R * R + z * z * z * e * e + R * e * z * (z + 1) * c;
        double v = std::pow(R * R + z * z * e * e + 2 * R * z * e * c, 1.5);
        if ((num > 0) == convex && num != 0 && !(std::fabs(v / num) >= best))
            best = std::fabs(v / num);
    }
    return best;
}

// The smallest radius of the outer envelope's convex stretches, from the circles
// through neighbouring points of its fine trace.
double envelopeConvexRadius(const TrueFigure &f)
{
    std::vector<TPt> c = trueEnvelope(f, 1, 200000 / std::abs((int)f.z));
    double best = INFINITY;
    size_t n = c.size();
    for (size_t i = 0; i < n; i++) {
        TPt a = c[(i + n - 1) % n], b = c[i], d = c[(i + 1) % n];
        double cr = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
        double r = std::hypot(b.x - a.x, b.y - a.y) * std::hypot(d.x - b.x, d.y - b.y) * std::hypot(d.x - a.x, d.y - a.y) / (2 * std::fabs(cr));
        if (cr > 0 && r > 1e-3)
            best = std::min(best, r);
    }
    return best;
}

const DesignCheck *find(const DesignFigures &d, const std::string &name, const std::string &curve, const std::string &side)
{
    for (const DesignCheck &c : d.checks)
        if (c.name == name && c.curve == curve && c.side == side)
            return &c;
    return nullptr;
}

TEST(ChamberChecks, CuttersAndHousingFromTheCurvature)
{
    state(120, 20, 3, modeIn, 0);
    DesignFigures d = designFigures(ChamberOptions{}, 10);
    const DesignCheck *bore = find(d, "cutter", "base", "inside"), *rotor = find(d, "cutter", "inner", "outside");
    ASSERT_TRUE(bore && rotor);
    double r = baseRadius(120, 20, 3, true);
    EXPECT_NEAR(bore->value, r, 1e-6 * r);
    EXPECT_NEAR(bore->limit, 2 * r, 2e-6 * r);
    EXPECT_TRUE(std::isnan(rotor->value)); // a convex rotor: any cutter from outside
    const DesignCheck *h = find(d, "housingConvex", "base", "");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->value, 180); // z^2 e against R
    EXPECT_EQ(h->limit, 120);
    EXPECT_FALSE(h->ok);

    // Mode out: the base curve is the rotor, its waist a concave stretch of radius
    // (R - z e)^3 / ((z^2 e - R)(R - z e)) = 60; the housing's tips stick into the bore.
    state(120, 20, 3, modeOut, 0);
    d = designFigures(ChamberOptions{}, 10);
    rotor = find(d, "cutter", "base", "outside"), bore = find(d, "cutter", "outer", "inside");
    ASSERT_TRUE(rotor && bore);
    EXPECT_NEAR(rotor->value, 60, 1e-6);
    EXPECT_NEAR(rotor->value, baseRadius(120, 20, 3, false), 1e-6);
    double er = envelopeConvexRadius({120, 20, 3, 0, 1});
    EXPECT_NEAR(bore->value, er, 1e-3 * er);
    h = find(d, "housingConvex", "outer", "");
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->ok);

    // A base curve at the limit |z| e = R has cusps: the bore takes no round cutter.
    state(120, 40, 3, modeIn, 0);
    d = designFigures(ChamberOptions{}, 10);
    bore = find(d, "cutter", "base", "inside");
    ASSERT_TRUE(bore);
    EXPECT_EQ(bore->value, 0);
}

TEST(ChamberChecks, OffsetDeeperThanTheCurve)
{
    // The pump's disc for pins of radius 4, and for pins of radius 40: deeper than
    // the base curve's tightest convex bend (about 37.0).
    double r = baseRadius(100, 5, 10, true);
    for (double pin : {4.0, 40.0}) {
        state(100, 5, 10, modeOut, 0);
        ChamberOptions o;
        o.offsets = true, o.baseOffset = -pin;
        DesignFigures d = designFigures(o, 10);
        const DesignCheck *c = find(d, "offsetDepth", "base", "inwards");
        ASSERT_TRUE(c);
        EXPECT_EQ(c->value, pin);
        EXPECT_NEAR(c->limit, r, 1e-6 * r);
        EXPECT_EQ(c->ok, pin <= r);
    }
}

// The fit looks up the nearest segment of a polyline (of all, or of those within a
// distance) and whether a point lies inside it from a grid and strips of it:
// against every segment measured by Boost.Geometry, for a wavy ring, a curve that
// crosses itself and a square with one side cut fine (its other sides span many
// cells), at points on a lattice over it and far away.
TEST(ChamberTracks, LookupsAgreeWithEverySegment)
{
    struct Case {
        const char *name;
        std::vector<Pt> p;
        bool simple;
    };
    std::vector<Case> cases(3);
    cases[0].name = "wavy ring", cases[1].name = "loops", cases[2].name = "square";
    for (int i = 0; i < 500; i++) {
        double t = 2 * M_PI * i / 500, r = 100 + 30 * std::cos(7 * t);
        cases[0].p.push_back({r * std::cos(t), r * std::sin(t)});
        cases[1].p.push_back({100 * std::cos(t) + 90 * std::cos(6 * t), 100 * std::sin(t) - 90 * std::sin(6 * t)});
    }
    for (int i = 0; i < 200; i++)
        cases[2].p.push_back({-500 + 5.0 * i, -500});
    cases[2].p.insert(cases[2].p.end(), {{500, -500}, {500, 500}, {-500, 500}});
    cases[0].simple = true, cases[1].simple = false, cases[2].simple = true;
    ExactCurve still{};
    still.m[0] = still.m[3] = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Track t = polyTrack(c.p, still);
        Poly ring;
        for (Pt v : t.p)
            ring.outer().push_back(BPt(v.x, v.y));
        std::vector<Pt> qs = {{1e5, 3}, {-2e4, -7e4}, {0.5, 1e6}};
        for (int i = 0; i <= 40; i++)
            for (int j = 0; j <= 40; j++)
                qs.push_back({-900 + 45.3 * i, -900 + 45.1 * j});
        for (Pt q : qs) {
            double least = HUGE_VAL;
            for (size_t i = 0; i < t.p.size(); i++) {
                Pt a = t.p[i], b = t.p[(i + 1) % t.p.size()];
                bg::model::segment<BPt> sg(BPt(a.x, a.y), BPt(b.x, b.y));
                least = std::min(least, (double)bg::distance(BPt(q.x, q.y), sg));
            }
            Pt f = at(t, nearestAll(t, q));
            EXPECT_NEAR(std::hypot(q.x - f.x, q.y - f.y), least, 1e-9 * (1 + least)) << q.x << " " << q.y;
            Pos p{0, 0};
            EXPECT_FALSE(nearerWithin(t, q, least * (1 - 1e-9), &p)) << q.x << " " << q.y;
            ASSERT_TRUE(nearerWithin(t, q, least * (1 + 1e-9) + 1e-9, &p)) << q.x << " " << q.y;
            f = at(t, p);
            EXPECT_NEAR(std::hypot(q.x - f.x, q.y - f.y), least, 1e-9 * (1 + least)) << q.x << " " << q.y;
            if (c.simple)
                EXPECT_EQ(inside(t, q), bg::within(BPt(q.x, q.y), ring)) << q.x << " " << q.y;
        }
    }
}

} // namespace
