#include "geometry/exact.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/curve_state.h"
#include "engine/tracing.h"

// The turns rotatez makes, as a matrix: x' = c x - s y, y' = s x + c y.
static void rotation(double t, double r[4])
{
    double c = std::cos(t), s = std::sin(t);
    r[0] = c, r[1] = -s, r[2] = s, r[3] = c;
}

static void product(const double a[4], const double b[4], double out[4])
{
    double r[4] = {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                   a[2] * b[1] + a[3] * b[3]};
    std::copy(r, r + 4, out);
}

static Pt apply(const double m[4], Pt p) { return {m[0] * p.x + m[1] * p.y, m[2] * p.x + m[3] * p.y}; }

// The pivot as prerote computes it, at the angle t0 (degrees).
static Pt pivot(double e, double t0)
{
    double r[4] = {1, 0, 0, 1};
    if (!(cs.ck1 == 1 && cs.z == 1))
        rotation((-t0) * pi / 180, r);
    return apply(r, {cs.ck1 != 0 ? e : -e, 0});
}

// The tracers' motion: shift by (dx, 0), turn by -t0, then by turn about the pivot.
static void motion(ExactCurve *x, double t0, double dx, bool turns, double turn)
{
    double id[4] = {1, 0, 0, 1};
    std::copy(id, id + 4, x->m);
    x->b[0] = dx, x->b[1] = 0;
    if (!turns)
        return;
    double r1[4], r2[4];
    rotation((-t0) * pi / 180, r1);
    rotation(turn, r2);
    Pt pv = pivot(x->e, t0);
    Pt s = apply(r1, {dx, 0});
    Pt t = apply(r2, {s.x - pv.x, s.y - pv.y});
    product(r2, r1, x->m);
    x->b[0] = t.x + pv.x, x->b[1] = t.y + pv.y;
}

std::vector<double> baseCusps(double R, double e, double z, double near)
{
    std::vector<double> at;
    if (z == 1 || std::fabs(std::fabs(z) * e - R) > near * R)
        return at;
    if (z > 0)
        for (int k = 0; k < (int)z - 1; k++)
            at.push_back((2 * k + 1) * truePi / (z - 1));
    else
        for (int k = 0; k < 1 - (int)z; k++)
            at.push_back(2 * k * truePi / (1 - z));
    return at;
}

int baseSteps(double z, double width)
{
    return std::max(4, (int)std::ceil(16 * (std::fabs(z) + 1) * width / (2 * truePi)));
}

static void basePieces(ExactCurve *x)
{
    std::vector<double> at = baseCusps(x->R, x->e, x->z);
    if (at.empty()) {
        x->pieces.push_back({0, 2 * truePi, 0, baseSteps(x->z, 2 * truePi)});
        return;
    }
    for (size_t i = 0; i < at.size(); i++) {
        double t1 = i + 1 < at.size() ? at[i + 1] : at[0] + 2 * truePi;
        x->pieces.push_back({at[i], t1, 0, baseSteps(x->z, t1 - at[i])});
    }
}

// Segment i runs where z p goes from (i + 1/2) to (i + 3/2) half turns; the pieces
// go by rising p, so for z < 0 from the last segment to the first.
static void envelopePieces(ExactCurve *x, int side)
{
    int segs = std::abs((int)x->z);
    for (int k = 0; k < segs; k++) {
        int i = x->z > 0 ? k : segs - 1 - k;
        double a = (i * truePi + truePi / 2) / x->z, b = ((i + 1) * truePi + truePi / 2) / x->z;
        x->pieces.push_back({std::min(a, b), std::max(a, b), envelopeSign(side, i), 16});
    }
}

bool baseLoops()
{
    double z = std::fabs((int)cs.z);
    return z >= 2 && z * cs.e_d > cs.r0_d;
}

ExactCurve exactCurve(const Curve &c) { return exactCurveAt(c, cs.t0); }

ExactCurve exactCurveAt(const Curve &c, double t0, bool pieces)
{
    ExactCurve x{};
    x.m[0] = x.m[3] = 1;
    x.envelope = c.pass != 0;
    x.R = cs.r0_d, x.e = cs.e_d, x.z = (int)cs.z;
    if (x.envelope) {
        x.c = std::pow((x.z * x.e) / x.R, 2.0);
        x.k = ((x.z * x.e) * x.e) / x.R;
        if (pieces)
            envelopePieces(&x, c.side);
        x.point = c.side == 0 && rotorIsPoint();
        bool moves = c.side == 0 && cs.n0 == 1;
        motion(&x, t0, moves ? -x.e : 0, moves, ((t0 * pi / 180) * (x.z - 1)) / x.z);
    } else {
        if (pieces)
            basePieces(&x);
        if (cs.ck1 == 1)
            motion(&x, t0, x.e, x.z != 1, ((t0 * pi / 180) * x.z) / (x.z - 1));
    }
    return x;
}

static void base(const ExactCurve &x, double a, Pt *at, Pt *d)
{
    double c = std::cos(a), s = std::sin(a), cz = std::cos(x.z * a), sz = std::sin(x.z * a);
    *at = {x.R * c + x.e * cz, x.R * s + x.e * sz};
    *d = {-x.R * s - x.e * x.z * sz, x.R * c + x.e * x.z * cz};
}

// (R + g) u + q v with u = (cos 2p, sin 2p), v = (-sin 2p, cos 2p),
// g = 2 s e cos(zp) f, f = sqrt(1 - c sin^2(zp)), q = k sin(2zp); the derivative
// (g' - 2q) u + (2 (R + g) + q') v, g' = -2 s e z sin(zp) (f + c cos^2(zp) / f),
// q' = 2 z k cos(2zp).
static void envelope(const ExactCurve &x, int s, double p, Pt *at, Pt *d)
{
    double zp = x.z * p, cz = std::cos(zp), sz = std::sin(zp);
    double u = std::cos(2 * p), v = std::sin(2 * p);
    // 1 - c sin^2 as cos^2 + (1 - c) sin^2: no cancellation near the corners.
    double f = std::sqrt(cz * cz + std::max(0.0, 1 - x.c) * sz * sz);
    double w = 2 * s * x.e;
    double g = w * cz * f;
    double q = x.k * std::sin(2 * zp);
    double gd = -w * x.z * sz * (f + (f > 0 ? x.c * cz * cz / f : 0));
    double qd = 2 * x.z * x.k * std::cos(2 * zp);
    double r = x.R + g;
    *at = {r * u - q * v, r * v + q * u};
    double a = gd - 2 * q, b = 2 * r + qd;
    *d = {a * u - b * v, a * v + b * u};
}

void evalCurve(const ExactCurve &x, const Piece &p, double t, Pt *at, Pt *d)
{
    if (x.envelope)
        envelope(x, p.s, t, at, d);
    else
        base(x, t, at, d);
}

Pt moved(const ExactCurve &x, Pt p)
{
    Pt q = apply(x.m, p);
    return {q.x + x.b[0], q.y + x.b[1]};
}

Pt turned(const ExactCurve &x, Pt v) { return apply(x.m, v); }
