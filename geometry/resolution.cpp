#include "geometry/resolution.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/curve_state.h"
#include "engine/generators.h"
#include "engine/tracing.h"
#include "base/progress.h"

namespace {
// The fine trace against the coarse figure, as it goes.
struct Measure {
    const Figure *coarse;
    int curve;      // the curve of coarse the fine trace is in
    long long step; // the fine step within it
    double worst;
    int fine;       // fine steps to a chord
    long long seen, total; // fine steps so far and in all, for the progress report
};
} // namespace

static const char *doing = "measuring the curves";

static double toSegment(double x, double y, Pt a, Pt b)
{
    double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

static void open(void *ctx, bool)
{
    Measure *m = (Measure *)ctx;
    m->curve++, m->step = 0;
}

// Fine step k lies on the chord from coarse step k / fine to the next; coarse
// step s is vertex s - 1, and step 0 is the last vertex, where the curve closes.
static void vertex(void *ctx, double x, double y, bool)
{
    Measure *m = (Measure *)ctx;
    m->step++;
    if (++m->seen % 65536 == 0)
        report(doing, (double)m->seen / m->total);
    if (m->step % m->fine == 0)
        return; // a coarse vertex itself
    if (m->curve < 0 || (size_t)m->curve >= m->coarse->curves.size())
        return;
    const std::vector<Pt> &c = m->coarse->curves[m->curve].pts;
    size_t s = (size_t)(m->step / m->fine);
    if (s >= c.size())
        return; // not the figure of this state
    Pt a = s == 0 ? c.back() : c[s - 1];
    m->worst = std::max(m->worst, toSegment(x, y, a, c[s]));
}

static void close(void *) {}
static void circle(void *, double, double, double) {}

static void setSteps(int n) { setFigure(cs.r0_d, cs.e_d, cs.z, n, currentMode(), cs.t0); }

double deviation(const Figure &f, int steps)
{
    int n = cs.n4;
    Measure m = {&f, -1, 0, 0, steps, 0, 0};
    setSteps(n * steps);
    m.total = fileVertices();
    traceFigure({&m, open, vertex, close, circle});
    setSteps(n);
    return m.worst;
}

static double deviationAt(int n)
{
    setSteps(n);
    Figure f;
    collectFigure(&f);
    return deviation(f);
}

// Vertex m (from 1) of the curve c at n steps a segment, as the tracers compute it
// in the state traceFigure leaves.
static Pt traced(const Curve &c, int n, int m, int ck1)
{
    if (c.pass == 0) {
        cs.ck1 = ck1;
        int n1 = std::abs((int)cs.z) * n;
        basePoint(baseStepAngle(m, n1));
    } else {
        cs.ck1 = c.side;
        int i = (m - 1) / n, j = (m - 1) % n + 1;
        envelopePoint(envelopeStepParam(i, j, n), envelopeSign(cs.ck1, i));
    }
    Pt p = {cs.x01 + cs.x, cs.y01 + cs.y};
    cs.ck1 = ck1;
    return p;
}

// How far the fine trace strays from chord s (from 0) of c at n steps, a to b, as
// the whole measure finds it there: chord s runs from vertex s (the last for s = 0)
// to vertex s + 1, and fine steps 16 s + 1 .. 16 s + 15 lie on it.
static double chordDeviation(const Curve &c, int n, int s, Pt a, Pt b, int ck1)
{
    double worst = 0;
    for (int r = 1; r < fineSteps; r++) {
        Pt p = traced(c, n * fineSteps, s * fineSteps + r, ck1);
        worst = std::max(worst, toSegment(p.x, p.y, a, b));
    }
    return worst;
}

// An envelope's tip: the last vertex of a segment (from 0), where two arcs meet.
static bool tip(const Curve &c, int n, long long k) { return c.pass != 0 && (k + 1) % n == 0; }

// The sag of each chord of c at n steps, from the polyline's bends at its two ends
// across it: a bend of h^2 P'' gives the arc between two vertices a sag of an eighth
// of it, and the mean of the two ends is the bend at the chord's middle. At a tip,
// where the bend is that of the corner, the vertex next inwards stands for it.
// Where the polyline turns by more than a few degrees (a cusp, a tip) the chords
// near it do not follow a smooth arc closely enough for that: they are marked.
namespace {
struct Sags {
    std::vector<double> sag;
    std::vector<char> sharp;
};
} // namespace

static Sags chordSags(const Curve &c, int n)
{
    const std::vector<Pt> &v = c.pts;
    size_t M = v.size();
    auto prev = [M](size_t k) { return k == 0 ? M - 1 : k - 1; };
    auto next = [M](size_t k) { return k + 1 == M ? 0 : k + 1; };
    std::vector<Pt> bend(M);
    std::vector<char> turns(M);
    for (size_t k = 0; k < M; k++) {
        Pt p = v[prev(k)], q = v[k], r = v[next(k)];
        double ux = q.x - p.x, uy = q.y - p.y, vx = r.x - q.x, vy = r.y - q.y, dot = ux * vx + uy * vy;
        bend[k] = {vx - ux, vy - uy};
        turns[k] = !(dot > 0 && std::fabs(ux * vy - uy * vx) < 0.1 * dot);
    }
    Sags r = {std::vector<double>(M), std::vector<char>(M)};
    for (size_t s = 0; s < M; s++) {
        size_t a = prev(s), b = s;
        double dx = v[b].x - v[a].x, dy = v[b].y - v[a].y, len = std::sqrt(dx * dx + dy * dy);
        size_t ka = tip(c, n, (long long)a) ? next(b) : a, kb = tip(c, n, (long long)b) ? prev(a) : b;
        Pt da = bend[ka], db = bend[kb];
        bool sharp = !(len > 0) || turns[prev(a)] || turns[a] || turns[b] || turns[next(b)];
        r.sharp[s] = sharp;
        r.sag[s] = sharp ? (std::sqrt(da.x * da.x + da.y * da.y) + std::sqrt(db.x * db.x + db.y * db.y)) / 16
                         : std::fabs(dx * (da.y + db.y) - dy * (da.x + db.x)) / (16 * len);
    }
    return r;
}

// How far another fine step of a smooth chord is taken to stray at most beyond its
// middle: on a chord of an arc whose bend changes little within it, the middle
// strays most.
static constexpr double middleMargin = 1.0001;

// The chords of one curve at n, measured one at a time as the whole measure
// measures them; worst is the largest deviation found.
namespace {
struct Chords {
    const Curve *c;
    int n, ck1;
    long long M;
    double worst;
    // s0 .. s1 - 1, sharing their ends; with middles only their middles.
    void chords(long long s0, long long s1, bool middles = false)
    {
        if (s0 >= s1)
            return;
        Pt a = traced(*c, n, s0 == 0 ? (int)M : (int)s0, ck1);
        for (long long s = s0; s < s1; s++) {
            Pt b = traced(*c, n, (int)s + 1, ck1);
            if (middles)
                smooth(s, a, b, INFINITY);
            else
                worst = std::max(worst, chordDeviation(*c, n, (int)s, a, b, ck1));
            a = b;
        }
    }
    // Chord s, a to b, on a smooth arc: the fine step at its middle strays most,
    // unless the arc's bend changes sharply within the chord, and those chords are
    // marked sharp. So the others are measured only where the middle comes within
    // a hair of bar.
    void smooth(long long s, Pt a, Pt b, double bar)
    {
        Pt p = traced(*c, n * fineSteps, (int)s * fineSteps + fineSteps / 2, ck1);
        double mid = toSegment(p.x, p.y, a, b);
        worst = std::max(worst, mid);
        if (mid * middleMargin > bar)
            worst = std::max(worst, chordDeviation(*c, n, (int)s, a, b, ck1));
    }
    // The chords at the curve's ends and at an envelope's tips, where a polyline's
    // bends say least.
    void ends()
    {
        if (c->pass == 0) {
            chords(0, 1), chords(M - 1, M);
            return;
        }
        for (long long s = 0; s < M; s += n)
            chords(s, s + 1), chords(s + n - 1, s + n);
    }
};
} // namespace

// The state a trace to a file starts from: the user's units, the pivot.
static void traceStart(int n)
{
    setSteps(n);
    cs.x01 = cs.y01 = 0;
    cs.r0 = cs.r0_d, cs.e = cs.e_d;
    prerote();
}

// The chords' sags at a coarse resolution, which show where the curves bend most:
// kept for the state it was made for.
namespace {
struct Profile {
    int n = 0;
    double R = 0, e = 0, z = 0;
    int t0 = 0, ck1 = 0, n0 = 0;
    std::vector<Curve> curves;
    std::vector<Sags> sags;
};
} // namespace

static const Profile &profileAt(int n)
{
    static Profile p;
    if (p.n == n && p.R == cs.r0_d && p.e == cs.e_d && p.z == cs.z && p.t0 == cs.t0 && p.ck1 == cs.ck1 &&
        p.n0 == cs.n0)
        return p;
    p = Profile{n, cs.r0_d, cs.e_d, cs.z, cs.t0, cs.ck1, cs.n0, {}, {}};
    setSteps(n);
    Figure f;
    collectFigure(&f);
    for (const Curve &c : f.curves)
        p.sags.push_back(chordSags(c, n));
    p.curves = std::move(f.curves);
    return p;
}

// The profile's steps a segment, and how many of its stretches, those that bend
// most, a quick measure looks at.
static constexpr int profileSteps = 64;
static constexpr size_t topStretches = 64;

// The largest deviation of the chords' middles at n where the curves bend most: at
// most the whole measure, and near it.
static double topDeviation(int n)
{
    int pn = std::min(n, profileSteps);
    const Profile &p = profileAt(pn);
    std::vector<std::pair<double, std::pair<size_t, size_t>>> all;
    for (size_t i = 0; i < p.sags.size(); i++)
        for (size_t q = 0; q < p.sags[i].sag.size(); q++)
            all.push_back({p.sags[i].sag[q], {i, q}});
    size_t k = std::min(topStretches, all.size());
    std::partial_sort(all.begin(), all.begin() + (long)k, all.end(), std::greater<>());
    traceStart(n);
    int ck1 = cs.ck1;
    long long M = (long long)std::abs((int)cs.z) * n;
    double worst = 0;
    for (size_t j = 0; j < k; j++) {
        auto [i, q] = all[j].second;
        Chords c = {&p.curves[i], n, ck1, M, worst};
        c.chords(((long long)q * n + pn - 1) / pn, ((long long)(q + 1) * n + pn - 1) / pn, true);
        worst = c.worst;
    }
    return worst;
}

// A chord's deviation is taken to be at most this much above its sag.
static constexpr double sagMargin = 1.01;

// How far the profile's sags, scaled to a finer n, are taken to fall short at most.
static constexpr double profileMargin = 2;

// The chords of profile stretch q and its neighbours at n, measured whole.
static void nearStretch(Chords *k, long long q, int pn)
{
    long long n = k->n, Q = k->M / n * pn;
    for (long long r = q - 1; r <= q + 1; r++) {
        long long w = (r + Q) % Q;
        k->chords((w * n + pn - 1) / pn, ((w + 1) * n + pn - 1) / pn);
    }
}

// A curve at n whose profile, scaled and with its margin, stays within bar: its
// chords at the ends and tips, and those near the profile's sharp turns.
static bool farBelow(Chords *k, const Sags &sg, int pn, double bar)
{
    double scale = ((double)pn / k->n) * ((double)pn / k->n), most = 0;
    for (size_t q = 0; q < sg.sag.size(); q++)
        if (!sg.sharp[q])
            most = std::max(most, sg.sag[q]);
    if (pn == k->n || most * scale * profileMargin > bar)
        return false;
    k->ends();
    for (size_t q = 0; q < sg.sag.size(); q++)
        if (sg.sharp[q])
            nearStretch(k, (long long)q, pn);
    return true;
}

// Curve c at n, every chord whose sag, with the margin, could exceed tol or the
// worst found, and every chord at the ends, tips and cusps.
static void wholeCurve(Chords *k, double tol)
{
    Curve c = *k->c;
    c.pts.resize((size_t)k->M);
    for (long long m = 1; m <= k->M; m++)
        c.pts[(size_t)m - 1] = traced(c, k->n, (int)m, k->ck1);
    k->c = &c;
    k->ends();
    Sags sg = chordSags(c, k->n);
    const std::vector<Pt> &v = c.pts;
    for (long long s = 0; s < k->M; s++) {
        double bar = std::max(tol, k->worst);
        if (sg.sharp[(size_t)s])
            k->chords(s, s + 1);
        else if (sg.sag[(size_t)s] * sagMargin > bar)
            k->smooth(s, s == 0 ? v.back() : v[(size_t)s - 1], v[(size_t)s], bar);
    }
}

// Whether the whole measure at n is within tol. A curve that the profile puts far
// below tol is measured at its ends, tips and sharp turns; each other curve is
// traced at n and measured where it could exceed. Leaves in *worst the largest
// deviation measured: the whole measure's when beyond tol.
static bool within(int n, double tol, double *worst)
{
    int pn = std::min(n, profileSteps);
    const Profile &p = profileAt(pn);
    traceStart(n);
    int ck1 = cs.ck1;
    long long M = (long long)std::abs((int)cs.z) * n;
    *worst = 0;
    for (size_t i = 0; i < p.curves.size(); i++) {
        report(doing, (double)i / p.curves.size());
        Chords k = {&p.curves[i], n, ck1, M, *worst};
        if (!farBelow(&k, p.sags[i], pn, tol))
            wholeCurve(&k, tol);
        *worst = k.worst;
    }
    return *worst <= tol;
}

// Figures whose whole fine trace is this small are measured whole.
static constexpr long long smallTrace = 1 << 12;

static bool cheap(int n)
{
    setSteps(n);
    return (long long)fineSteps * fileVertices() <= smallTrace;
}

// The largest n within 100000 steps and maxVertices vertices.
static int largestSteps(long long maxVertices)
{
    setSteps(1);
    long long perStep = fileVertices();
    return (int)std::min<long long>(100000, maxVertices / perStep);
}

// A chord of an arc between parameters h apart lies within h^2 / 8 max |P''| of
// it. The base curve R (cos(a/z), sin(a/z)) + e (cos a, sin a) has |P''| <= R / z^2
// + e, a step of a being 6.2831853 / n. An envelope pass is e^(2ip) ((R + g) + i q)
// with g = 2 s e cos(zp) f, f = sqrt(1 - c sin^2(zp)) >= |cos(zp)| (c <= 1 where it
// exists), q = k sin(2zp): |g|, |g'|, |g''| <= 2e (1, z (1 + c), z^2 (1 + 4c + c^2)),
// |q|, |q'|, |q''| <= k (1, 2z, 4z^2), and |P''| <= |rho''| + 4 |rho'| + 4 |rho|, a step
// of p being 6.2831853 / (2 z n). The motions are rigid. A little is added for the
// rounding of the points.
double deviationBound()
{
    double R = std::fabs(cs.r0_d), e = std::fabs(cs.e_d), z = std::fabs((double)(int)cs.z), n = cs.n4;
    double h = 6.2831853 / n;
    double worst = h * h / 8 * (R / (z * z) + e);
    if (std::abs((int)cs.z) * e <= R) {
        double c = std::pow((z * e) / R, 2.0), k = z * e * e / R, hp = h / (2 * z);
        double g0 = 2 * e, g1 = 2 * e * z * (1 + c), g2 = 2 * e * z * z * (1 + 4 * c + c * c);
        double rho = R + g0 + k, rho1 = g1 + 2 * z * k, rho2 = g2 + 4 * z * z * k;
        worst = std::max(worst, hp * hp / 8 * (rho2 + 4 * rho1 + 4 * rho));
    }
    return worst + 1e-12 * (R + 4 * e);
}

// Where 1 / n^2 puts the answer from a deviation d at n.
static int predicted(int n, double d, double tol) { return (int)std::min(2e9, std::ceil(n * std::sqrt(d / tol))); }

// n fails: a chord where the curves bend most strays beyond tol, or, when none
// does, the whole measure says so.
static bool fails(int n, double tol)
{
    double worst;
    return topDeviation(n) > tol || !within(n, tol, &worst);
}

// From the deviation d at n (beyond tol): the quick measure where the curves bend
// most goes where 1 / n^2 puts the answer until it stays; then the smallest n
// that the whole measure passes and whose n - 1 fails, near there.
static int nearPrediction(int n, double d, double tol, int lo, int top)
{
    int g = std::clamp(predicted(n, d, tol), lo + 1, top);
    for (int k = 0; k < 8; k++) {
        double dg = topDeviation(g);
        if ((g == top && dg > tol) || (g >= 16 && predicted(g, dg, tol) > 2.0 * top))
            return 0; // as the doubling finds: none within the largest n
        int next = std::clamp(predicted(g, dg, tol), lo + 1, top);
        if (next == g)
            break;
        g = next;
    }
    double worst;
    while (!within(g, tol, &worst)) {
        if (g == top)
            return 0;
        g = std::clamp(predicted(g, worst, tol), g + 1, top);
    }
    while (g - 1 > lo && !fails(g - 1, tol))
        g--;
    return g;
}

// The deviation falls about as 1 / n^2: n doubles until the tolerance is met (or,
// from n = 16 on, until 1 / n^2 puts the answer beyond twice the largest n: then
// none meets it); in the last interval the first tries go where 1 / n^2 puts the
// answer (and one step below it), the rest halve what is left, down to one step.
// Beyond the resolutions whose whole measure is cheap the search goes where 1 / n^2
// puts the answer and measures the chords that decide it.
static int search(double tol, long long maxVertices)
{
    int top = largestSteps(maxVertices);
    if (top < 1)
        return 0;
    int lo = 0, hi = 1;
    double dlo = 0;
    for (double d; (d = deviationAt(hi)) > tol;) {
        lo = hi, dlo = d;
        if (hi == top || (hi >= 16 && hi * std::sqrt(d / tol) > 2.0 * top))
            return 0;
        hi = std::min(2 * hi, top);
        if (!cheap(hi)) {
            hi = nearPrediction(lo, dlo, tol, lo, top);
            setSteps(hi);
            return hi;
        }
    }
    bool met = false;
    for (int tries = 0; hi - lo > 1; tries++) {
        int mid = lo + (hi - lo) / 2;
        if (tries < 4)
            mid = met ? hi - 1 : (int)std::ceil(lo * std::sqrt(dlo / tol));
        mid = std::clamp(mid, lo + 1, hi - 1);
        double d = deviationAt(mid);
        if ((met = d <= tol))
            hi = mid;
        else
            lo = mid, dlo = d;
    }
    setSteps(hi);
    return hi;
}

int pickSteps(double tol, long long maxVertices)
{
    doing = "choosing n for the tolerance";
    int n = search(tol, maxVertices);
    doing = "measuring the curves";
    return n;
}
