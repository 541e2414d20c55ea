// The exporter's --arcs: the chains of arcs read back from the DXF (bulges and all)
// lie within the tolerance of the true curves, which this test traces itself from
// the formulas far finer, and the true curves within it of them; they join with
// one tangent wherever the curve is smooth and have a vertex at every corner. A
// reader that knows bulges sees closed polylines of arcs, the SVG renders, and a
// BMP takes no arcs.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/true_curves.h"
#include "tool/picture.h"
#include "tool/run_export.h"

namespace {

using C = std::complex<double>;

namespace {
struct V {
    double x, y, b;
};
} // namespace
using Chain = std::vector<V>;

double real(const std::string &s)
{
    double v = NAN;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The closed polylines of a DXF with their vertices and bulges; closed says whether
// each carries the flag of a closed polyline.
std::vector<Chain> readChains(const std::string &dxf, std::vector<bool> *closed)
{
    std::vector<Chain> chains;
    std::istringstream in(dxf);
    std::string code, value, entity;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (code == " 0") {
            entity = value;
            if (entity == "POLYLINE")
                chains.emplace_back(), closed->push_back(false);
            if (entity == "VERTEX")
                chains.back().push_back({NAN, NAN, 0});
        } else if (entity == "POLYLINE" && code == " 70") {
            closed->back() = (std::stoi(value) & 1) != 0;
        } else if (entity == "VERTEX") {
            V &v = chains.back().back();
            if (code == " 10")
                v.x = real(value);
            if (code == " 20")
                v.y = real(value);
            if (code == " 42")
                v.b = real(value);
        }
    }
    return chains;
}

// ---- The true curves, from the formulas -----------------------------------------
// Base curve: R e^(iu/z) + e e^(iu), u from 0 to 2 pi z. Envelope segment i on side
// s: e^(2ip) (R + g + iq), g = 2 s e cos(zp) sqrt(1 - (ze/R)^2 sin^2(zp)),
// q = (z e^2 / R) sin(2zp), p = ((i + t) / 2z + 1 / 4z) 2 pi. The rotation t0 (in the
// program's degrees, pi = 3.14159265) turns the base curve of an outer side about
// the pivot by t0 z / (z - 1) after shifting it by e, and the rotor of mode "in"
// by t0 (z - 1) / z after shifting it by -e.

namespace {
struct Figure {
    double R, e;
    int z;
    const char *mode;
    int t0;
    double T;
    std::vector<std::string> args() const
    {
        char t[32];
        std::snprintf(t, sizeof t, "%.17g", T);
        return {"--R", std::to_string(R), "--e", std::to_string(e), "--z", std::to_string(z), "--mode", mode,
                "--t0", std::to_string(t0), "--arcs", "--tolerance", t};
    }
};
} // namespace

// The case's name in the test's own: z3_in_R120_e20_t0_30, zm7 for z = -7.
std::string caseName(const Figure &f)
{
    auto num = [](double v) {
        std::string s = std::to_string((long long)std::llround(std::fabs(v)));
        return (v < 0 ? "m" : "") + s;
    };
    return "z" + num(f.z) + "_" + f.mode + "_R" + num(f.R) + "_e" + num(f.e) + "_t0_" + num(f.t0);
}

namespace {
void PrintTo(const Figure &f, std::ostream *os) { *os << caseName(f) << " T " << f.T; }
} // namespace

constexpr double progPi = 3.14159265;

namespace {
struct Truth {
    std::vector<C> pts;     // the fine trace, closed (the last joins the first)
    std::vector<C> corners; // where the curve has no tangent
};

struct Motion {
    double tau; // t0 in radians
    C pivot;
    C turn(C p, double shift, double by) const
    {
        return ((p + shift) * std::polar(1.0, -tau) - pivot) * std::polar(1.0, by) + pivot;
    }
};
} // namespace

Truth baseCurve(const Figure &f, const Motion &m, bool outer, int steps)
{
    Truth t;
    double z = f.z;
    auto at = [&](double u) {
        TPt q = basePointAt(f.R, f.e, z, u / z);
        C p(q.x, q.y);
        if (!outer)
            return p;
        if (f.z == 1)
            return p + f.e;
        return m.turn(p, f.e, m.tau * z / (z - 1));
    };
    for (int k = 0; k < steps; k++)
        t.pts.push_back(at(2 * M_PI * z * k / steps));
    // Its speed |R/z + e e^(iu (1 - 1/z))| vanishes when R = |z| e, at
    // u (z - 1) / z = pi (2m + 1) (z > 0) or 2 pi m (z < 0): |z - 1| cusps.
    if (f.R == std::abs(f.z) * f.e && f.z != 1)
        for (int k = -200; k <= 200; k++) {
            double u = (f.z > 0 ? M_PI * (2 * k + 1) : 2 * M_PI * k) * z / (z - 1);
            if (u / (2 * M_PI * z) > -1e-12 && u / (2 * M_PI * z) < 1 - 1e-12)
                t.corners.push_back(at(u));
        }
    return t;
}

Truth envelope(const Figure &f, const Motion &m, int ck1, bool moves, int steps)
{
    Truth t;
    double z = f.z;
    for (int i = 0; i < std::abs(f.z); i++) {
        int s = ck1 == 0 ? 1 - 2 * (i % 2) : 2 * (i % 2) - 1;
        for (int k = 0; k < steps; k++) {
            double p = ((i + (double)k / steps) / (2 * z) + 1 / (4 * z)) * 2 * M_PI;
            TPt q = envelopePointAt(f.R, f.e, z, s, p);
            C pt(q.x, q.y);
            if (moves)
                pt = m.turn(pt, -f.e, m.tau * (z - 1) / z);
            t.pts.push_back(pt);
            if (k == 0)
                t.corners.push_back(pt); // a tip
        }
    }
    return t;
}

// The curves in the file's order: the envelope passes when there is an envelope,
// then the base curve.
std::vector<Truth> truths(const Figure &f, int steps)
{
    bool in = !std::strcmp(f.mode, "in"), all = !std::strcmp(f.mode, "all");
    Motion m{f.t0 * progPi / 180, 0};
    int ck1 = in ? 0 : 1;
    m.pivot = ck1 == 1 && f.z == 1 ? C(f.e) : (ck1 ? f.e : -f.e) * std::polar(1.0, -m.tau);
    std::vector<Truth> out;
    if (std::abs(f.z) * f.e <= f.R) {
        out.push_back(envelope(f, m, ck1, in, steps));
        if (all)
            out.push_back(envelope(f, m, 0, false, steps));
    }
    out.push_back(baseCurve(f, m, !in, steps * std::abs(f.z)));
    return out;
}

// ---- Arcs, as a reader of bulges sees them --------------------------------------

C pt(const V &v) { return {v.x, v.y}; }

// The point at s (0..1) of the arc from a to b with bulge k: the chord turned about
// the centre, which lies (1 - k^2) / 4k chords to the left of the chord's middle.
C onArc(C a, C b, double k, double s)
{
    if (std::fabs(k) < 1e-9) // the sagitta |k| c / 2 as a parabola over the chord
        return a + (b - a) * s - C(0, 1) * (b - a) * (2 * k * s * (1 - s));
    C o = (a + b) / 2.0 + C(0, 1) * (b - a) * ((1 - k * k) / (4 * k));
    return o + (a - o) * std::polar(1.0, 4 * std::atan(k) * s);
}

// Unit directions leaving a and arriving at b: the chord turned by -/+ 2 atan k.
C leaving(C a, C b, double k) { return (b - a) / std::abs(b - a) * std::polar(1.0, -2 * std::atan(k)); }
C arriving(C a, C b, double k) { return (b - a) / std::abs(b - a) * std::polar(1.0, 2 * std::atan(k)); }

double toSegment(C x, C a, C b)
{
    C d = b - a;
    double t = std::norm(d) > 0 ? std::clamp(((x - a) * std::conj(d)).real() / std::norm(d), 0.0, 1.0) : 0;
    return std::abs(x - (a + d * t));
}

double toArc(C x, C a, C b, double k)
{
    if (std::fabs(k) < 1e-9) {
        double best = 1e300;
        for (int j = 0; j < 8; j++)
            best = std::min(best, toSegment(x, onArc(a, b, k, j / 8.0), onArc(a, b, k, (j + 1) / 8.0)));
        return best;
    }
    C o = (a + b) / 2.0 + C(0, 1) * (b - a) * ((1 - k * k) / (4 * k));
    double r = std::abs(a - o), sweep = 4 * std::atan(k);
    double phi = std::arg((x - o) / (a - o));
    if (sweep < 0)
        phi = -phi;
    if (phi < 0)
        phi += 2 * M_PI;
    if (phi <= std::fabs(sweep))
        return std::fabs(std::abs(x - o) - r);
    return std::min(std::abs(x - a), std::abs(x - b));
}

// The smallest distance from x to the items near hint (cyclic), or to all of them
// when none near it is within limit (for the first 50 such points: a chain that
// strays that often has failed already); hint moves to the nearest.
int fullScans = 0; // of the chain being checked

template <class D>
double nearestOf(size_t n, size_t *hint, size_t window, double limit, D dist)
{
    double best = 1e300;
    size_t at = *hint;
    auto look = [&](size_t i) {
        double d = dist(i);
        if (d < best)
            best = d, at = i;
    };
    for (size_t w = 0; w <= 2 * window && w < n; w++)
        look((*hint + n - window + w) % n);
    if (best > limit && fullScans++ < 50)
        for (size_t i = 0; i < n; i++)
            look(i);
    *hint = at;
    return best;
}

namespace {
struct Report {
    double toArcs = 0, toCurve = 0, joint = 0; // largest distances, largest tangent jump
    size_t missingCorners = 0, repeats = 0;
};
} // namespace

Report check(const Chain &ch, const Truth &t, double T, double scale)
{
    Report r;
    fullScans = 0;
    size_t n = ch.size();
    auto a = [&](size_t i) { return pt(ch[i]); };
    auto b = [&](size_t i) { return pt(ch[(i + 1) % n]); };
    // The true curve near the arcs.
    size_t hint = 0;
    for (const C &x : t.pts)
        r.toArcs = std::max(r.toArcs, nearestOf(n, &hint, 6, T, [&](size_t i) { return toArc(x, a(i), b(i), ch[i].b); }));
    // The arcs near the true curve, at 32 points of each.
    size_t m = t.pts.size(), fine = 0;
    for (size_t i = 0; i < n; i++)
        for (int j = 0; j < 32; j++) {
            C x = onArc(a(i), b(i), ch[i].b, j / 32.0);
            double d = nearestOf(m, &fine, m / n + 8, T, [&](size_t k) { return toSegment(x, t.pts[k], t.pts[(k + 1) % m]); });
            r.toCurve = std::max(r.toCurve, d);
        }
    // Every corner a vertex, one tangent at every other vertex, no piece of length 0.
    std::vector<bool> corner(n, false);
    for (const C &c : t.corners) {
        bool found = false;
        for (size_t i = 0; i < n; i++)
            if (std::abs(a(i) - c) <= 1e-9 * scale)
                corner[i] = found = true;
        r.missingCorners += !found;
    }
    for (size_t i = 0; i < n; i++) {
        size_t prev = (i + n - 1) % n;
        r.repeats += a(i) == b(i);
        if (!corner[i])
            r.joint = std::max(r.joint, std::abs(std::arg(leaving(a(i), b(i), ch[i].b) / arriving(a(prev), a(i), ch[prev].b))));
    }
    return r;
}

const Figure figures[] = {
    {120, 20, 3, "in", 0, 0.001},      // the default rotor
    {120, 20, 3, "all", 30, 0.001},    // rotor and housing, turned
    {120, 40, 3, "all", 0, 0.001},     // R = z e: cusps on the base curve, tips where K = z
    {200, 10, -7, "out", -45, 0.001},  // z below 0
    {60, 20, -3, "in", 10, 0.0005},    // cusps with z below 0, the rotor turned
    {50, 20, 1, "out", 90, 0.001},     // z = 1: the pivot stays
    {3, 1, 2, "in", 17, 0.0001},       // small
    {50, 20, 5, "in", 0, 0.001},       // no envelope: the base curve loops
    {10000, 1000, 4, "out", 200, 0.01}, // large
    {10000, 100, 100, "all", 0, 0.001}, // the largest figure, cusps and K = z
};

namespace {
class ExportArcsTable : public testing::TestWithParam<Figure> {};
} // namespace

TEST_P(ExportArcsTable, ChainsLieWithinTheToleranceOfTheTrueCurves)
{
    {
        const Figure &f = GetParam();
        std::string out = tmp("arcs.dxf");
        std::vector<std::string> args = f.args();
        args.insert(args.end(), {"-o", out});
        Result run = runExport(args);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<bool> closed;
        std::vector<Chain> chains = readChains(slurp(out), &closed);
        unlink(out.c_str());
        size_t vertices = 0;
        for (const Chain &c : chains)
            vertices += c.size();
        std::vector<Truth> want = truths(f, (int)std::max<size_t>(4096, 16 * vertices / std::abs(f.z)));
        ASSERT_EQ(chains.size(), want.size()) << f.R << " " << f.z << " " << f.mode;
        for (size_t k = 0; k < chains.size(); k++) {
            SCOPED_TRACE(testing::Message() << "R " << f.R << " e " << f.e << " z " << f.z << " " << f.mode
                                            << " t0 " << f.t0 << ", curve " << k);
            EXPECT_TRUE(closed[k]);
            ASSERT_GE(chains[k].size(), 2u);
            Report r = check(chains[k], want[k], f.T, f.R + f.e);
            EXPECT_LE(r.toArcs, f.T);
            EXPECT_LE(r.toCurve, f.T);
            EXPECT_LE(r.joint, 1e-6);
            EXPECT_EQ(r.missingCorners, 0u);
            EXPECT_EQ(r.repeats, 0u);
        }
    }
}

namespace {
// With --clearance D each envelope's arcs lie at D from its true curve within T,
// on the side the clearance moves it (the rotor in, the housing out), and the true
// parallel at D (the curve's points moved D along their normals, round about the
// corners that open, without what comes nearer than D to the curve) lies within T
// of them. With --base-offset A the base curve's arcs are its parallel at A
// (outwards), the rotor's at A - D and the housing's at A + D.
struct Clearance {
    Figure f;
    double D;      // below 0: no --clearance
    double A = 0;  // 0: no --base-offset
};
} // namespace

namespace {
void PrintTo(const Clearance &c, std::ostream *os) { *os << caseName(c.f) << " D " << c.D << " A " << c.A; }
} // namespace

namespace {
class ExportArcsClearance : public testing::TestWithParam<Clearance> {};
} // namespace

TEST_P(ExportArcsClearance, GivesTheTrueParallels)
{
    {
        const Clearance &c = GetParam();
        const Figure &f = c.f;
        std::string out = tmp("clear.dxf");
        std::vector<std::string> args = f.args();
        if (c.D >= 0)
            args.insert(args.end(), {"--clearance", std::to_string(c.D)});
        if (c.A != 0)
            args.insert(args.end(), {"--base-offset", std::to_string(c.A)});
        args.insert(args.end(), {"-o", out});
        Result run = runExport(args);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<bool> closed;
        std::vector<Chain> chains = readChains(slurp(out), &closed);
        unlink(out.c_str());
        const int steps = 2048;
        std::vector<Truth> want = truths(f, steps);
        ASSERT_EQ(chains.size(), want.size());
        for (size_t k = 0; k < chains.size(); k++) {
            bool base = k + 1 == chains.size(), inner = !std::strcmp(f.mode, "in") || k == 1;
            double clear = std::max(c.D, 0.0);
            double d = base ? c.A : inner ? c.A - clear : c.A + clear; // outwards
            if (base && c.A == 0)
                continue; // the table above checks it
            SCOPED_TRACE(testing::Message() << "z " << f.z << " " << f.mode << " D " << c.D << " A " << c.A
                                            << ", curve " << k);
            fullScans = 0;
            const std::vector<C> &x = want[k].pts;
            const Chain &ch = chains[k];
            size_t m = x.size(), n = ch.size();
            double twice = 0;
            for (size_t j = 0; j < m; j++)
                twice += (std::conj(x[j]) * x[(j + 1) % m]).imag();
            // Outwards is to the right of a counterclockwise curve.
            double side = (twice > 0 ? 1 : -1) * (d < 0 ? -1 : 1);
            const double D = std::fabs(d);
            auto toCurve = [&](C y, size_t *hint) {
                return nearestOf(m, hint, m / 4, 1e300, [&](size_t j) { return toSegment(y, x[j], x[(j + 1) % m]); });
            };
            double worstAt = 0;
            size_t hint = 0;
            for (size_t i = 0; i < n; i++)
                for (int j = 0; j < 32; j++) {
                    C y = onArc(pt(ch[i]), pt(ch[(i + 1) % n]), ch[i].b, j / 32.0);
                    worstAt = std::max(worstAt, std::fabs(toCurve(y, &hint) - D));
                }
            EXPECT_LE(worstAt, f.T);
            // The true parallel: each point moved along the normal of its chord
            // neighbours; at a tip the fan between the two sides' normals.
            std::vector<C> parallel;
            auto normal = [&](C along) { return along / std::abs(along) * C(0, -side); };
            for (size_t j = 0; j < m; j++) {
                C before = x[j] - x[(j + m - 1) % m], after = x[(j + 1) % m] - x[j];
                if (j % steps != 0) {
                    parallel.push_back(x[j] + D * normal(x[(j + 1) % m] - x[(j + m - 1) % m]));
                    continue;
                }
                C n1 = normal(before), n2 = normal(after);
                double turn = std::arg(n2 / n1);
                for (int q = 0; q <= 16; q++)
                    parallel.push_back(x[j] + D * n1 * std::polar(1.0, turn * q / 16));
            }
            double worstFrom = 0;
            size_t near = 0, kept = 0, arcHint = 0;
            for (size_t j = 0; j < parallel.size(); j++) {
                size_t h = j * m / parallel.size();
                if (toCurve(parallel[j], &h) < D - f.T / 2)
                    continue; // cut away where the parallel comes back too near
                kept++;
                worstFrom = std::max(worstFrom, nearestOf(n, &arcHint, 6, f.T, [&](size_t i) {
                    return toArc(parallel[j], pt(ch[i]), pt(ch[(i + 1) % n]), ch[i].b);
                }));
                (void)near;
            }
            EXPECT_GT(kept, parallel.size() / 2);
            EXPECT_LE(worstFrom, f.T);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Figures, ExportArcsTable, testing::ValuesIn(figures),
                         [](const testing::TestParamInfo<Figure> &i) { return caseName(i.param); });

INSTANTIATE_TEST_SUITE_P(Figures, ExportArcsClearance,
                         testing::Values(Clearance{figures[0], 0.1}, Clearance{figures[1], 2}, Clearance{figures[3], 5},
                                         Clearance{figures[1], 20}, Clearance{figures[0], 0.1, 1},
                                         Clearance{figures[1], 2, 0.5}, Clearance{figures[3], -1, -2},
                                         Clearance{figures[4], -1, 1.5}),
                         [](const testing::TestParamInfo<Clearance> &i) {
                             return caseName(i.param.f) + "_D" + std::to_string(i.index);
                         });

// ezdxf turns each polyline into ARC entities for its bulges and LINE entities for
// the rest, closed, end to start without a gap.
TEST(ExportArcs, ReaderOfBulgesSeesClosedChainsOfArcs)
{
    if (system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        GTEST_SKIP() << "Python ezdxf (python3-ezdxf) is not installed";
    for (const Figure &f : {figures[1], figures[2], figures[4]}) {
        std::string out = tmp("ezdxf.dxf");
        std::vector<std::string> args = f.args();
        args.insert(args.end(), {"-o", out});
        ASSERT_EQ(runExport(args).status, 0);
        std::vector<bool> closed;
        std::vector<Chain> chains = readChains(slurp(out), &closed);
        std::istringstream seen(runText("/usr/bin/python3 " ZIRKORA_TEST_SRC "/tool/arcs_reader.py " + out));
        unlink(out.c_str());
        for (const Chain &c : chains) {
            size_t arcs = std::count_if(c.begin(), c.end(), [](const V &v) { return v.b != 0; });
            int isClosed = 0;
            size_t vertices = 0, arcsSeen = 0, lines = 0;
            double gap = 1;
            ASSERT_TRUE(seen >> isClosed >> vertices >> arcsSeen >> lines >> gap) << f.mode;
            EXPECT_EQ(isClosed, 1);
            EXPECT_EQ(vertices, c.size());
            EXPECT_EQ(arcsSeen, arcs);
            EXPECT_EQ(lines, c.size() - arcs);
            EXPECT_LT(gap, 1e-9 * (f.R + f.e));
        }
        std::string rest;
        EXPECT_FALSE(seen >> rest) << "a polyline more than the file holds";
    }
}


// Rendered at 254 dots per inch (10 pixels to the unit), the SVG's arcs pass through
// the true curves: a dark or cyan pixel within 2 pixels of points of each, along
// their whole way, and the picture spans the true curves with the margin of 0.1.
TEST(ExportArcs, SvgArcsRenderAlongTheTrueCurves)
{
    if (system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const Figure f = figures[1];
    std::string svg = tmp("arcs.svg"), png = tmp("arcs.png");
    std::vector<std::string> args = f.args();
    args.insert(args.end(), {"-o", svg});
    ASSERT_EQ(runExport(args).status, 0);
    ASSERT_EQ(system(("rsvg-convert --dpi-x 254 --dpi-y 254 -b white -o " + png + " " + svg).c_str()), 0);
    Picture p = readPng(png);
    std::string text = slurp(svg);
    unlink(png.c_str());
    unlink(svg.c_str());
    EXPECT_NE(text.find("\nA "), std::string::npos);
    double left = 0, minusTop = 0;
    size_t vb = text.find("viewBox=\"");
    ASSERT_NE(vb, std::string::npos);
    ASSERT_EQ(std::sscanf(text.c_str() + vb + 9, "%lf %lf", &left, &minusTop), 2);
    double x0 = 1e300, x1 = -1e300;
    for (const Truth &t : truths(f, 4096))
        for (const C &x : t.pts)
            x0 = std::min(x0, x.real()), x1 = std::max(x1, x.real());
    EXPECT_NEAR(left, x0 - 0.1, f.T);
    ASSERT_GT(p.w, 0);
    EXPECT_NEAR(p.w, (x1 - x0 + 0.2) * 10, 1);
    for (const Truth &t : truths(f, 64)) {
        size_t misses = 0;
        for (const C &x : t.pts) {
            double px = (x.real() - left) * 10, py = (-minusTop - x.imag()) * 10;
            bool inked = false;
            for (int dy = -2; dy <= 2; dy++)
                for (int dx = -2; dx <= 2; dx++) {
                    int ix = (int)std::floor(px) + dx, iy = (int)std::floor(py) + dy;
                    if (ix >= 0 && iy >= 0 && ix < p.w && iy < p.h && p.rgb[((size_t)iy * p.w + ix) * 3] < 200)
                        inked = true;
                }
            misses += !inked;
        }
        EXPECT_EQ(misses, 0u);
    }
}

// The CSV's bulge column and the --info figures hold the DXF's arcs; a circle (the
// base curve of z = 1, radius R + e about (e, 0)) has its true area and length.
TEST(ExportArcs, CsvAndInfoHoldTheArcs)
{
    std::vector<std::string> args = {"--mode", "all", "--t0", "30", "--arcs"};
    std::vector<bool> closed;
    std::vector<Chain> chains = readChains(exportTo(args, "arcs.dxf"), &closed);
    std::istringstream csv(exportTo(args, "arcs.csv"));
    std::string row;
    std::getline(csv, row);
    EXPECT_EQ(row, "curve,index,x,y,r,bulge");
    std::vector<V> rows;
    std::vector<std::string> names; // each curve's, in file order
    while (std::getline(csv, row)) {
        std::string name = row.substr(0, row.find(','));
        if (names.empty() || names.back() != name)
            names.push_back(name);
        if (name != "guides") {
            std::vector<std::string> f;
            std::istringstream in(row);
            for (std::string c; std::getline(in, c, ',');)
                f.push_back(c);
            ASSERT_EQ(f.size(), 6u) << row;
            rows.push_back({real(f[2]), real(f[3]), real(f[5])});
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"guides", "outer", "inner", "base"}));
    std::vector<V> dxf;
    for (const Chain &c : chains)
        dxf.insert(dxf.end(), c.begin(), c.end());
    ASSERT_EQ(rows.size(), dxf.size());
    for (size_t i = 0; i < rows.size(); i++) {
        EXPECT_EQ(rows[i].x, dxf[i].x);
        EXPECT_EQ(rows[i].y, dxf[i].y);
        EXPECT_EQ(rows[i].b, dxf[i].b);
    }

    Result info = runExport({"--z", "1", "--R", "50", "--e", "20", "--mode", "out", "--arcs", "--tolerance", "0.0001", "--info"});
    ASSERT_EQ(info.status, 0) << info.err;
    size_t tol = info.out.find("\"tolerance\": "), deviation = info.out.find("\"deviation\": ");
    ASSERT_NE(tol, std::string::npos) << info.out;
    ASSERT_NE(deviation, std::string::npos) << info.out;
    double T = 0, dev = 1;
    ASSERT_EQ(std::sscanf(info.out.c_str() + tol, "\"tolerance\": %lf", &T), 1);
    ASSERT_EQ(std::sscanf(info.out.c_str() + deviation, "\"deviation\": %lf", &dev), 1);
    EXPECT_EQ(T, 0.0001);
    EXPECT_LE(dev, T);
    size_t base = info.out.find("{\"name\": \"base\"");
    ASSERT_NE(base, std::string::npos);
    double area = 0, length = 0;
    ASSERT_EQ(std::sscanf(info.out.c_str() + base, "{\"name\": \"base\", \"area\": %lf, \"length\": %lf", &area, &length), 2);
    EXPECT_NEAR(area, M_PI * 70 * 70, 1e-6);
    EXPECT_NEAR(length, 2 * M_PI * 70, 1e-9);
    double box[4];
    ASSERT_EQ(std::sscanf(info.out.c_str() + info.out.find("\"bbox\"", base), "\"bbox\": [%lf, %lf, %lf, %lf]", &box[0],
                          &box[1], &box[2], &box[3]),
              4);
    const double want[4] = {-50, -70, 90, 70};
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(box[k], want[k], 1e-9);
}

// Segments pq and rs cross or touch: each one's ends not strictly on one side of
// the other's line.
bool segmentsMeet(C p, C q, C r, C s)
{
    auto side = [](C a, C b, C c) { return ((b - a) * std::conj(c - a)).imag(); };
    auto apart = [](double u, double v) { return (u > 0 && v > 0) || (u < 0 && v < 0); };
    return !apart(side(p, q, r), side(p, q, s)) && !apart(side(r, s, p), side(r, s, q));
}

// Every arc as 8 chords, each chord against every other that does not share its
// ends: the first pair that meets, else -1.
long firstCrossing(const Chain &ch)
{
    std::vector<C> x;
    for (size_t i = 0; i < ch.size(); i++)
        for (int j = 0; j < 8; j++)
            x.push_back(onArc(pt(ch[i]), pt(ch[(i + 1) % ch.size()]), ch[i].b, j / 8.0));
    size_t n = x.size();
    for (size_t i = 0; i < n; i++)
        for (size_t j = i + 2; j < n; j++)
            if (!(i == 0 && j == n - 1) && segmentsMeet(x[i], x[i + 1], x[j], x[(j + 1) % n]))
                return (long)i;
    return -1;
}

// Near the clearance that leaves nothing of the rotor (R - 2 e for z = 3: its flanks
// meet at the middle) and past the base offset that does: a run in reach writes
// chains that meet themselves nowhere and enclose their side; one at the limit or
// past it is refused, naming the option, with no file.
TEST(ExportArcs, OffsetsNearTheMiddle)
{
    const struct {
        std::vector<std::string> args;
        bool refused;
    } cases[] = {
        {{"--clearance", "79"}, false},
        {{"--clearance", "80"}, true}, // the rotor of R 120, e 20 is gone
        {{"--e", "25", "--clearance", "69.5"}, false},
        {{"--e", "25", "--clearance", "70"}, true},
        {{"--e", "30", "--clearance", "60"}, true},
        {{"--z", "4", "--clearance", "79"}, false},
        {{"--z", "4", "--clearance", "80"}, true},
        {{"--z", "3", "--e", "35", "--base-offset", "-45"}, false},
        {{"--z", "3", "--e", "35", "--base-offset", "-50"}, true},
    };
    for (const auto &k : cases) {
        std::string said;
        for (const std::string &a : k.args)
            said += a + " ";
        SCOPED_TRACE(said);
        std::vector<std::string> args = k.args;
        args.push_back("--arcs");
        if (k.refused) {
            expectRefused(args, "zirkora-export: " + k.args[k.args.size() - 2] + " leaves no curve", "middle.dxf");
            continue;
        }
        std::string out = tmp("middle.dxf");
        args.insert(args.end(), {"-o", out});
        Result r = runExport(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<bool> closed;
        std::vector<Chain> chains = readChains(slurp(out), &closed);
        unlink(out.c_str());
        ASSERT_FALSE(chains.empty());
        for (size_t c = 0; c < chains.size(); c++) {
            EXPECT_EQ(firstCrossing(chains[c]), -1) << "curve " << c;
            double twice = 0; // the chords' area, less than the arcs' by their segments
            const Chain &ch = chains[c];
            for (size_t i = 0; i < ch.size(); i++)
                twice += (std::conj(pt(ch[i])) * pt(ch[(i + 1) % ch.size()])).imag();
            EXPECT_GT(std::fabs(twice), 1e-3) << "curve " << c;
        }
    }
}

TEST(ExportArcs, Refusals)
{
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"--arcs", "--size", "500x460"}, // a BMP
             {"--arcs", "--n", "30"},
             {"--arcs", "--clearance", "100"}, // more than the rotor holds
             {"--arcs", "--R", "10000", "--tolerance", "1e-7"},
             {"--arcs", "--z", "5", "--R", "50", "--e", "20", "--base-offset", "1"}, // the base curve loops
         }) {
        SCOPED_TRACE(args[1]);
        expectRefused(args, "zirkora-export: --", args[1] == "--size" ? "refused.bmp" : "refused.dxf");
    }
}

} // namespace
