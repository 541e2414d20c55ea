// The figures of the chambers over one cycle: a walk through the angles at the
// step, which keeps only the extremes found so far (with the places where the walk
// stood then), and a golden-section search between the neighbouring steps of each.
#include <algorithm>
#include <cmath>

#include "engine/curve_state.h"
#include "geometry/arcgeom.h"
#include "geometry/chamber_tracks.h"
#include "geometry/chambers.h"
#include "geometry/parts.h"
#include "base/progress.h"

std::vector<DesignCheck> designChecks(const ChamberSetup &s, const std::vector<ChamberSetFigures> &f);

// The walk's places of the two seals of one chamber.
namespace {
struct PairHint {
    size_t o[2], e[2];
    Foot x[2];
};
} // namespace

static PairHint pairOf(const SealHints &h, size_t a, size_t b)
{
    return {{h.other[a], h.other[b]}, {h.env[a], h.env[b]}, {h.foot[a], h.foot[b]}};
}

// The best value so far of a function of the angle, where and with what places.
namespace {
template <class H> struct Best {
    double v = NAN, at = 0;
    H h{};
    bool take(double x, double t, const H &hint, bool larger)
    {
        if (!(std::isnan(v) || (larger ? x > v : x < v)))
            return false;
        v = x, at = t, h = hint;
        return true;
    }
};
} // namespace

// The largest of f (smallest with larger false) within a step of t, from the best
// step's value; f takes the angle and a copy of the places, or with running the
// places of the last call (where they only make the search sooner).
template <class H, class F> static void refine(Best<H> *b, double step, bool larger, F f, bool running = false)
{
    const double g = (std::sqrt(5.0) - 1) / 2;
    double lo = b->at - step, hi = b->at + step;
    H h1, h2;
    for (int k = 0; k < 48; k++) {
        double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
        if (!running)
            h1 = b->h, h2 = b->h;
        H &p1 = running ? b->h : h1, &p2 = running ? b->h : h2; // a place taken as its own is left as it is
        double f1 = f(m1, &p1), f2 = f(m2, &p2);
        if (larger ? f1 > f2 : f1 < f2)
            hi = m2;
        else
            lo = m1;
        b->take(f1, m1, p1, larger);
        b->take(f2, m2, p2, larger);
    }
}

static double chamberAt(const ChamberSet &s, size_t c, double t, PairHint *h)
{
    size_t n = s.corners.size(), d = (c + 1) % n;
    SealHints sh{std::vector<size_t>(n), std::vector<size_t>(n), std::vector<Foot>(n)};
    sh.other[c] = h->o[0], sh.other[d] = h->o[1], sh.env[c] = h->e[0], sh.env[d] = h->e[1];
    sh.foot[c] = h->x[0], sh.foot[d] = h->x[1];
    Posed p = posesAt(s, t);
    Seal a = sealAt(s, p, c, &sh), b = sealAt(s, p, d, &sh);
    *h = pairOf(sh, c, d);
    return chamberArea(s, p, a, b);
}

// The angle (degrees) of the seal's radial line (from the envelope's centre through
// its corner) against the other exact curve's normal where the corner meets it.
static double leanAt(const ChamberSet &s, const Posed &p, size_t k, Foot *f, bool found = false)
{
    Pt c = apply(p.env, s.corners[k]), r = c - apply(p.env, {0, 0});
    if (!found) // else the seal's search at this angle just found it
        *f = footFrom(s.other.x, unapply(p.other, c), *f);
    Pt b, d;
    evalCurve(s.other.x, s.other.x.pieces[f->piece], f->u, &b, &d);
    Pt w = turn(p.other, d);
    double k3 = norm(w) * norm(r);
    return k3 > 0 ? std::asin(std::fmin(1.0, std::fabs(dot(w, r)) / k3)) * 180 / 3.14159265358979323846 : 0;
}

// A vertex measured at d when the travel bound stood at m may now be no nearer
// than d + m - moved: its key d + m, and each block of vertices keeps its least.
constexpr size_t fitBlock = 64;

namespace {
struct FitSide {
    std::vector<size_t> hint;
    std::vector<double> key, blockKey;
    double moved = 0; // the bound on any vertex's travel so far
    double rho = 0;   // the curve's radius about its body's origin
    double reach = 0; // how far beyond the least gap a vertex's distance is searched
    double far = 0;   // beyond this the walk's place stands, unsearched
    Pose last{};      // the vertices' motion into the other curve's frame at the last step
    size_t lowest = 0;
};
} // namespace

namespace {
struct FitHint {
    FitSide env, other;
};
} // namespace

// The motion of a's body into b's body frame.
static Pose relative(const Pose &pa, const Pose &pb)
{
    Pose r;
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            r.m[2 * i + j] = pb.m[i] * pa.m[j] + pb.m[2 + i] * pa.m[2 + j];
    Pt b = unturn(pb, {pa.b[0] - pb.b[0], pa.b[1] - pb.b[1]});
    r.b[0] = b.x, r.b[1] = b.y;
    return r;
}

// How far any point within radius rho moves from one motion to the next.
// (The two turns differ by an angle w, and (Ra - Rb) p has the length 2 sin(w / 2) |p|,
// the norm of the first column of Ra - Rb.)
static double travel(const Pose &a, const Pose &b, double rho)
{
    double turnPart = std::hypot(a.m[0] - b.m[0], a.m[2] - b.m[2]);
    return turnPart * rho + std::hypot(a.b[0] - b.b[0], a.b[1] - b.b[1]);
}

static double radiusOf(const Track &t)
{
    double r = 0;
    for (Pt p : t.p)
        r = std::fmax(r, dot(p, p));
    return std::sqrt(r);
}

// Which side of the track q lies on, p being the track's nearest place to q: above
// 0 on its left (inside), the vertices judged by the mean of their two segments'
// normals; at a vertex where the track turns back on itself (a cusp) that mean
// says nothing, and q is tested whole.
static double sideOf(const Track &t, Pos p, Pt q)
{
    size_t n = t.p.size();
    if (p.f > 0 && p.f < 1)
        return cross(t.p[(p.i + 1) % n] - t.p[p.i], q - t.p[p.i]);
    size_t v = p.f <= 0 ? p.i : (p.i + 1) % n;
    Pt a = t.p[(v + n - 1) % n], b = t.p[v], c = t.p[(v + 1) % n];
    Pt n1 = leftOf(b - a) * (1 / std::sqrt(dot(b - a, b - a))), n2 = leftOf(c - b) * (1 / std::sqrt(dot(c - b, c - b)));
    if (dot(n1 + n2, n1 + n2) < 0.25)
        return inside(t, q) ? 1 : -1;
    return dot(q - b, n1 + n2);
}

// A distance as the fit takes it a million times: the square root of the square,
// as good as hypot's for coordinates far from the overflow and several times quicker.
static double length(Pt v) { return std::sqrt(dot(v, v)); }

// The signed distance of vertex i of a (moved by rel) from b, or where it cannot
// be the nearest the least it may be: the walk from the vertex's last place finds
// the nearest segment of its stretch of b, but across a cusp or a hollow a nearer
// stretch may lie beyond a rise, so the grid is asked for a nearer one within
// reach beyond the least gap so far. With the nearest place known its side is
// the vertex's; else the crossing number tells it, and only a vertex on the wrong
// side that may lie deeper than the least is looked at further.
static double vertexGap(const Track &a, size_t i, const Pose &rel, const Track &b, bool bOuter, double least,
                        double reach, FitSide *h)
{
    Pt q = apply(rel, a.p[i]);
    Pos p = nearestFrom(b, q, &h->hint[i]);
    double d = length(q - at(b, p)), r = std::fmin(d, std::fmax(least, 0.0) + reach);
    // Far from b the grid is not searched for a nearer stretch (one beyond a cusp lies
    // within a few cells, and a wide disc for every vertex would cost the whole curve
    // each time: a clearance as wide as the figure); the side then comes from the
    // crossing number, and a vertex on the wrong side that may be the deepest is
    // still searched out.
    bool near = r <= h->far;
    bool found = near && nearerWithin(b, q, r, &p), right;
    if (found || (near && r == d)) {
        right = (sideOf(b, p, q) > 0) == bOuter; // inside the housing, outside the rotor
    } else {
        right = inside(b, q) == bOuter;
        found = !right && -d < least && nearerWithin(b, q, d, &p);
        if (right && near)
            d = r; // no nearer than r: the least it may be
    }
    if (found)
        d = length(q - at(b, p)), h->hint[i] = p.i;
    d = right ? d : -d;
    h->key[i] = d + h->moved;
    return d;
}

static void startFit(const Track &a, const Track &b, const Pose &rel, FitSide *h)
{
    size_t n = a.p.size();
    // Each vertex starts from where its neighbour ended.
    h->hint.assign(n, nearestAll(b, apply(rel, a.p[0])).i);
    for (size_t i = 1; i < n; i++) {
        h->hint[i] = h->hint[i - 1];
        nearestFrom(b, apply(rel, a.p[i]), &h->hint[i]);
    }
    h->key.assign(n, -HUGE_VAL);
    h->blockKey.assign((n + fitBlock - 1) / fitBlock, -HUGE_VAL);
    h->rho = radiusOf(a);
    h->reach = b.gw > 0 ? b.gh / 2 : HUGE_VAL; // half a cell of b's grid (without a grid b is searched whole)
    h->far = b.gw > 0 ? 4 * b.gh : HUGE_VAL;
}

// The smallest distance of the vertices of a from b, below 0 where one lies on the
// wrong side (inside the rotor, outside the housing). A signed distance changes no
// faster than the points move, so that a vertex measured far away is measured
// again only once it may have come nearer than the nearest one.
static double signedGap(const Track &a, const Track &b, const Pose &rel, bool bOuter, FitSide *h)
{
    if (h->hint.empty())
        startFit(a, b, rel, h);
    else
        h->moved += travel(rel, h->last, h->rho);
    h->last = rel;
    size_t n = a.p.size();
    double m = vertexGap(a, h->lowest, rel, b, bOuter, HUGE_VAL, h->reach, h);
    for (size_t k = 0; k < h->blockKey.size(); k++) {
        if (!(h->blockKey[k] - h->moved < m))
            continue;
        double least = HUGE_VAL;
        for (size_t i = k * fitBlock; i < std::min(n, (k + 1) * fitBlock); i++) {
            if (h->key[i] - h->moved < m) {
                double d = vertexGap(a, i, rel, b, bOuter, m, h->reach, h);
                if (d < m)
                    m = d, h->lowest = i;
            }
            least = std::min(least, h->key[i]);
        }
        h->blockKey[k] = least;
    }
    return m;
}

static double fitAt(const ChamberSet &s, double t, FitHint *h)
{
    Posed p = posesAt(s, t);
    double a = signedGap(*s.env.written, *s.other.written, relative(p.env, p.other), !s.envOuter, &h->env);
    double b = signedGap(*s.other.written, *s.env.written, relative(p.other, p.env), s.envOuter, &h->other);
    return std::min(a, b);
}

namespace {
struct Walk {
    const ChamberSet *s;
    SealHints h;
    std::vector<Seal> seals;
    std::vector<double> areas;
    std::vector<Foot> before; // the feet a step earlier, to guess the next ones from
};
} // namespace

static Posed walkTo(Walk *w, double t)
{
    Posed p = posesAt(*w->s, t);
    if (w->h.other.empty()) {
        w->h = startHints(*w->s, p);
        w->before = w->h.foot;
    }
    size_t n = w->s->corners.size();
    w->seals.resize(n);
    w->areas.resize(n);
    for (size_t c = 0; c < n; c++) {
        Foot f = w->h.foot[c], &b = w->before[c];
        if (b.piece == f.piece) // a foot moves on smoothly with the angle
            w->h.foot[c].u += f.u - b.u;
        b = f;
        w->seals[c] = sealAt(*w->s, p, c, &w->h);
    }
    for (size_t c = 0; c < n; c++)
        w->areas[c] = chamberArea(*w->s, p, w->seals[c], w->seals[(c + 1) % n]);
    return p;
}

static size_t stepsOf(double cycle, double step) { return (size_t)std::floor(cycle / step + 1e-9); }

void sweepChambers(const ChamberSetup &s, double step,
                   void (*row)(void *ctx, double t0, const std::vector<double> &areas), void *ctx)
{
    std::vector<Walk> w;
    for (const ChamberSet &k : s.sets)
        w.push_back({&k, {}, {}, {}, {}});
    std::vector<double> all;
    size_t n = s.sets.empty() ? 0 : stepsOf(s.sets[0].cycle, step);
    for (size_t j = 0; j <= n; j++) {
        double t = s.t0 + j * step;
        all.clear();
        for (Walk &k : w) {
            walkTo(&k, t);
            all.insert(all.end(), k.areas.begin(), k.areas.end());
        }
        row(ctx, t, all);
    }
}

void sweepChamber(const ChamberSetup &s, size_t k, size_t c, double step,
                  void (*row)(void *ctx, double t0, double area), void *ctx)
{
    const ChamberSet &set = s.sets[k];
    PairHint h = pairOf(startHints(set, posesAt(set, s.t0)), c, (c + 1) % set.corners.size());
    size_t n = stepsOf(set.cycle, step);
    for (size_t j = 0; j <= n; j++) {
        double t = s.t0 + j * step;
        row(ctx, t, chamberAt(set, c, t, &h));
    }
}

double chamberFloor(const ChamberSetup &s) { return s.o.tol * (cs.r0_d + cs.e_d); }

// The extremes of one walk: each chamber's largest and smallest area, the largest
// lean of a seal, the smallest and largest signed gap.
namespace {
struct Extremes {
    std::vector<Best<PairHint>> hi, lo;
    Best<Foot> lean;
    size_t leanCorner = 0;
    Best<FitHint> gapLo, gapHi;
    std::vector<double> last; // the areas a step earlier
    double change = 0;        // the most an area changed from one step to the next
};
} // namespace

static void takeStep(const ChamberSet &s, Walk *w, FitHint *fh, double t, Extremes *x)
{
    Posed p = walkTo(w, t);
    size_t n = s.corners.size();
    for (size_t c = 0; c < n; c++) {
        PairHint h = pairOf(w->h, c, (c + 1) % n);
        if (x->last.size() == n)
            x->change = std::fmax(x->change, std::fabs(w->areas[c] - x->last[c]));
        x->hi[c].take(w->areas[c], t, h, true);
        x->lo[c].take(w->areas[c], t, h, false);
    }
    for (size_t c = 0; c < n; c++)
        if (x->lean.take(leanAt(s, p, c, &w->h.foot[c], true), t, w->h.foot[c], true))
            x->leanCorner = c;
    x->last = w->areas;
    double g = fitAt(s, t, fh);
    x->gapLo.take(g, t, *fh, false);
    x->gapHi.take(g, t, *fh, true);
}

// Whether chamber c's best over the period may still be, once refined, the best of
// those its number takes over the cycle (a refinement gains less than an area
// changes within a step): the others are left as the steps found them.
template <class H>
static bool mayWin(const std::vector<Best<H>> &b, const Repeat &r, double cycle, size_t c, bool larger, double margin)
{
    size_t n = b.size(), count = (size_t)std::llround(cycle / r.period);
    for (size_t j = 1; j < count; j++) {
        double v = b[(c + j * r.shift) % n].v;
        if (larger ? v - margin > b[c].v : v + margin < b[c].v)
            return false;
    }
    return true;
}

static void refineAll(const ChamberSet &s, const Repeat &r, double step, Extremes *x)
{
    double margin = 2 * x->change;
    for (size_t c = 0; c < s.corners.size(); c++) {
        auto area = [&s, c](double t, PairHint *h) { return chamberAt(s, c, t, h); };
        if (mayWin(x->hi, r, s.cycle, c, true, margin))
            refine(&x->hi[c], step, true, area);
        if (mayWin(x->lo, r, s.cycle, c, false, margin))
            refine(&x->lo[c], step, false, area);
    }
    size_t k = x->leanCorner;
    refine(&x->lean, step, true, [&s, k](double t, Foot *h) { return leanAt(s, posesAt(s, t), k, h); });
    auto fit = [&s](double t, FitHint *h) { return fitAt(s, t, h); };
    // The fit's bounds on how far each vertex moved hold from any angle before.
    refine(&x->gapLo, step, false, fit, true);
    refine(&x->gapHi, step, true, fit, true);
}

// Chamber c's best over the whole cycle from every chamber's over one period: j
// periods on, chamber c stands where chamber c + j shift stood. Of values equal but
// for their last digits the earliest period's.
template <class H>
static void overCycle(const std::vector<Best<H>> &b, const Repeat &r, double cycle, size_t c, bool larger, double *v,
                      double *at)
{
    size_t n = b.size(), count = (size_t)std::llround(cycle / r.period);
    *v = NAN;
    for (size_t j = 0; j < count; j++) {
        const Best<H> &d = b[(c + j * r.shift) % n];
        double tie = 1e-12 * std::fabs(d.v);
        if (std::isnan(*v) || (larger ? d.v > *v + tie : d.v < *v - tie))
            *v = d.v, *at = d.at + (double)j * r.period;
    }
}

static ChamberSetFigures figuresOf(const ChamberSetup &setup, const ChamberSet &s, const Repeat &r, const Extremes &x)
{
    ChamberSetFigures f;
    const Curve &o = s.envOuter ? s.env.curve : s.other.curve, &i = s.envOuter ? s.other.curve : s.env.curve;
    f.outer = partName(partOf(o)), f.inner = partName(partOf(i));
    f.moving = partName(partOf(s.envMoves ? s.env.curve : s.other.curve));
    f.cycle = s.cycle;
    // Within the cycle from its first angle (a search may step just before it).
    auto in = [&](double t) { return setup.t0 + std::fmod(std::fmod(t - setup.t0, s.cycle) + s.cycle, s.cycle); };
    for (size_t c = 0; c < s.corners.size(); c++) {
        ChamberFigure k;
        overCycle(x.hi, r, s.cycle, c, true, &k.largest, &k.largestAt);
        overCycle(x.lo, r, s.cycle, c, false, &k.smallest, &k.smallestAt);
        k.largestAt = in(k.largestAt), k.smallestAt = in(k.smallestAt);
        f.chambers.push_back(k);
    }
    f.sealLean = x.lean.v, f.sealLeanAt = in(x.lean.at);
    double lo = x.gapLo.v, hi = x.gapHi.v;
    f.fit = {std::fmax(0.0, lo), in(x.gapLo.at), std::fmax(0.0, hi), in(x.gapHi.at), std::fmax(0.0, -lo),
             lo < 0 ? in(x.gapLo.at) : setup.t0};
    return f;
}

// The walk covers one period of the picture (the whole cycle where it does not
// repeat sooner): every seal's lean and the fit of the curves over it are those of
// the whole cycle, and the chambers' over it give each chamber's over the cycle.
static ChamberSetFigures setFigures(const ChamberSetup &setup, size_t k, double step)
{
    const ChamberSet &s = setup.sets[k];
    Repeat r = setup.o.repeat && s.repeat.period > 0 ? s.repeat : Repeat{s.cycle, 0};
    size_t n = s.corners.size();
    size_t steps = r.period < s.cycle ? (size_t)std::ceil(r.period / step - 1e-9) : stepsOf(s.cycle, step);
    Extremes x;
    x.hi.resize(n), x.lo.resize(n);
    Walk w{&s, {}, {}, {}, {}};
    FitHint fh;
    for (size_t j = 0; j < steps; j++) {
        report("following the chambers through the cycle", (k + (double)j / steps) / setup.sets.size());
        takeStep(s, &w, &fh, setup.t0 + j * step, &x);
    }
    refineAll(s, r, step, &x);
    return figuresOf(setup, s, r, x);
}

DesignFigures designFigures(const ChamberSetup &s, double step)
{
    DesignFigures d;
    d.envelope = !s.sets.empty();
    d.thickness = s.o.thickness;
    for (size_t k = 0; k < s.sets.size(); k++)
        d.sets.push_back(setFigures(s, k, step));
    d.checks = designChecks(s, d.sets);
    return d;
}

DesignFigures designFigures(const ChamberOptions &o, double step)
{
    ChamberSetup s;
    setupChambers(o, &s);
    return designFigures(s, step);
}
