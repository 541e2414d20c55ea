// The true curves of a figure, worked out here from the formulas and not by the
// program: the base curve R (cos a, sin a) + e (cos za, sin za), the envelope
// (R + g) (cos 2p, sin 2p) + q (-sin 2p, cos 2p) with
// g = 2 s e cos(zp) sqrt(1 - (ze/R)^2 sin^2(zp)) and q = (z e^2 / R) sin(2zp), each
// moved as the figure turns by t0. The window's tests place their points with these
// formulas; the tests of offset curves trace them finely, with the distance of any
// point to them, the true parallel curve at a distance, and a check for crossing
// segments.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

struct TPt {
    double x, y;
};

struct TrueFigure {
    double R, e, z;
    int t0;
    int mode; // 0 in, 1 out, 2 all
};

// The turns of the figure with the angle t0 (degrees taken with 3.14159265): the
// moving part turns about the pivot, the pivot being (±e, 0) turned by -t0.
inline TPt turnAbout(TPt p, double a, TPt c)
{
    double dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + std::cos(a) * dx - std::sin(a) * dy, c.y + std::sin(a) * dx + std::cos(a) * dy};
}

inline double degrees(double d) { return d * 3.14159265 / 180; }

// The pivot about which the moving part turns: (-e, 0) in mode in, (e, 0) in modes
// out and all, turned by -t0; with z = 1 in modes out and all the base curve is only
// shifted, and the pivot stays at (e, 0).
inline TPt pivotOf(const TrueFigure &f)
{
    if (f.mode != 0 && f.z == 1)
        return {f.e, 0};
    return turnAbout({f.mode == 0 ? -f.e : f.e, 0}, degrees(-f.t0), {0, 0});
}

// A base-curve point moved: in modes out and all its centre goes to the pivot and it
// turns about the pivot by t0 / (z - 1) (only shifted for z = 1).
inline TPt moveBase(const TrueFigure &f, TPt p)
{
    if (f.mode == 0)
        return p;
    p.x += f.e;
    if (f.z == 1)
        return p;
    p = turnAbout(p, degrees(-f.t0), {0, 0});
    return turnAbout(p, degrees(f.t0) * f.z / (f.z - 1), pivotOf(f));
}

// An envelope point moved: only in mode in, centre to the pivot, turned by
// -t0 / z about it.
inline TPt moveEnvelope(const TrueFigure &f, TPt p)
{
    if (f.mode != 0)
        return p;
    p.x -= f.e;
    p = turnAbout(p, degrees(-f.t0), {0, 0});
    return turnAbout(p, degrees(f.t0) * (f.z - 1) / f.z, pivotOf(f));
}

// The base curve's point at the angle a of the arm R, before any motion.
inline TPt basePointAt(double R, double e, double z, double a)
{
    return {R * std::cos(a) + e * std::cos(z * a), R * std::sin(a) + e * std::sin(z * a)};
}

// The envelope's point at the parameter p of a segment of sign s (±1), before any
// motion: (R + g) u + q v along u = (cos 2p, sin 2p) and v = (-sin 2p, cos 2p).
inline TPt envelopePointAt(double R, double e, double z, int s, double p)
{
    double c = std::pow(z * e / R, 2), k = z * e * e / R, zp = z * p;
    double g = 2 * s * e * std::cos(zp) * std::sqrt(std::max(0.0, 1 - c * std::pow(std::sin(zp), 2)));
    double q = k * std::sin(2 * zp);
    double th = 2 * p;
    TPt u = {std::cos(th), std::sin(th)}, v = {-std::sin(th), std::cos(th)};
    return {(R + g) * u.x + q * v.x, (R + g) * u.y + q * v.y};
}

// The base curve over one turn, n points, counter-clockwise.
inline std::vector<TPt> trueBase(const TrueFigure &f, int n)
{
    std::vector<TPt> c;
    for (int i = 0; i < n; i++) {
        double a = 2 * M_PI * i / n;
        c.push_back(moveBase(f, basePointAt(f.R, f.e, f.z, a)));
    }
    return c;
}

// One envelope: inner (side 0, the rotor) or outer (side 1); segment i, where z p goes
// from (i + 1/2) to (i + 3/2) half turns, has s = ±1 alternating, and g <= 0 on the
// inner side. Traced with rising polar angle, m points per segment.
inline std::vector<TPt> trueEnvelope(const TrueFigure &f, int side, int m)
{
    int segs = std::abs((int)f.z);
    std::vector<TPt> out;
    for (int j = 0; j < segs * m; j++) {
        double th = 2 * M_PI * j / (segs * m) + M_PI / std::fabs(f.z); // the polar angle 2p: j = i m at the corners
        double p = th / 2;
        // g has the sign of the side whatever the segment: s cos(zp) <= 0 inside.
        int s = (std::cos(f.z * p) >= 0 ? 1 : -1) * (side == 0 ? -1 : 1);
        out.push_back(moveEnvelope(f, envelopePointAt(f.R, f.e, f.z, s, p)));
    }
    return out;
}

inline double toSeg(TPt p, TPt a, TPt b, double *along = nullptr)
{
    double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0;
    if (along)
        *along = t;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Segments of closed polylines in square cells, for nearest and crossing queries.
struct Cells {
    double size, x0, y0;
    std::unordered_map<long long, std::vector<std::pair<int, int>>> at; // (polyline, segment)
    std::vector<std::vector<TPt>> lines;

    long long key(long long i, long long j) const { return i * 1000003 + j; }
    long long ix(double x) const { return (long long)std::floor((x - x0) / size); }
    long long iy(double y) const { return (long long)std::floor((y - y0) / size); }

    Cells(const std::vector<std::vector<TPt>> &ls, double cell) : size(cell), x0(-1e5), y0(-1e5), lines(ls)
    {
        for (int l = 0; l < (int)lines.size(); l++) {
            const std::vector<TPt> &c = lines[l];
            for (int s = 0; s < (int)c.size(); s++) {
                TPt a = c[s], b = c[(s + 1) % c.size()];
                for (long long i = ix(std::min(a.x, b.x)); i <= ix(std::max(a.x, b.x)); i++)
                    for (long long j = iy(std::min(a.y, b.y)); j <= iy(std::max(a.y, b.y)); j++)
                        at[key(i, j)].push_back({l, s});
            }
        }
    }

    // The nearest segment within radius r (INFINITY when none); its polyline and index.
    double nearest(TPt p, double r, int *line = nullptr, int *seg = nullptr) const
    {
        double best = INFINITY;
        for (long long i = ix(p.x - r); i <= ix(p.x + r); i++)
            for (long long j = iy(p.y - r); j <= iy(p.y + r); j++) {
                auto it = at.find(key(i, j));
                if (it == at.end())
                    continue;
                for (auto [l, s] : it->second) {
                    const std::vector<TPt> &c = lines[l];
                    double d = toSeg(p, c[s], c[(s + 1) % c.size()]);
                    if (d < best) {
                        best = d;
                        if (line)
                            *line = l;
                        if (seg)
                            *seg = s;
                    }
                }
            }
        return best;
    }
};

// A true curve traced finely, with the signed distance of a point (positive on the
// outside, which lies right of the counter-clockwise trace) within a radius. The
// search goes through every 32nd point first, then the fine segments of the coarse
// ones that can hold the nearest point.
struct TrueCurve {
    static constexpr int every = 32;
    std::vector<TPt> pts, coarse;
    std::vector<double> err; // how far the fine points of a coarse segment stray from it
    Cells cells;

    static std::vector<TPt> thin(const std::vector<TPt> &p)
    {
        std::vector<TPt> c;
        for (size_t i = 0; i < p.size(); i += every)
            c.push_back(p[i]);
        return c;
    }

    TrueCurve(std::vector<TPt> p, double cell) : pts(p), coarse(thin(p)), cells({coarse}, cell)
    {
        size_t n = pts.size();
        for (size_t s = 0; s < coarse.size(); s++) {
            double e = 0;
            for (size_t i = s * every; i <= (s + 1) * every && i <= n; i++)
                e = std::max(e, toSeg(pts[i % n], coarse[s], coarse[(s + 1) % coarse.size()]));
            err.push_back(e);
        }
    }

    double nearest(TPt q, double r, size_t *seg) const
    {
        double best = INFINITY;
        std::vector<std::pair<double, int>> near;
        for (long long i = cells.ix(q.x - r); i <= cells.ix(q.x + r); i++)
            for (long long j = cells.iy(q.y - r); j <= cells.iy(q.y + r); j++) {
                auto it = cells.at.find(cells.key(i, j));
                if (it == cells.at.end())
                    continue;
                for (auto [l, s] : it->second) {
                    double d = toSeg(q, coarse[s], coarse[(s + 1) % coarse.size()]);
                    near.push_back({d, s});
                    best = std::min(best, d + err[s]);
                }
            }
        double fine = INFINITY;
        size_t n = pts.size();
        for (auto [d, s] : near) {
            if (d - err[s] > best)
                continue;
            for (size_t i = s * every; i < (size_t)(s + 1) * every && i < n; i++) {
                double f = toSeg(q, pts[i], pts[(i + 1) % n]);
                if (f < fine)
                    fine = f, *seg = i;
            }
        }
        return fine;
    }

    // How often the curve winds round q (by its coarse points: for points well off it).
    int winding(TPt q) const
    {
        int w = 0;
        for (size_t i = 0, j = coarse.size() - 1; i < coarse.size(); j = i++) {
            TPt a = coarse[j], b = coarse[i];
            double side = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
            if (a.y <= q.y && b.y > q.y && side > 0)
                w++;
            else if (a.y > q.y && b.y <= q.y && side < 0)
                w--;
        }
        return w;
    }

    double distance(TPt q, double r) const
    {
        size_t s;
        return nearest(q, r, &s);
    }

    double signedDistance(TPt q, double r) const
    {
        size_t s = 0;
        double d = nearest(q, r, &s);
        if (!(d < INFINITY))
            return d;
        size_t n = pts.size();
        TPt a = pts[s], b = pts[(s + 1) % n];
        double t;
        toSeg(q, a, b, &t);
        // At a vertex the side is that of the sum of the two segments' directions.
        TPt dir = {b.x - a.x, b.y - a.y};
        if (t <= 0 || t >= 1) {
            TPt v = t <= 0 ? a : b;
            TPt u = t <= 0 ? pts[(s + n - 1) % n] : a, w = t <= 0 ? b : pts[(s + 2) % n];
            double l1 = std::hypot(v.x - u.x, v.y - u.y), l2 = std::hypot(w.x - v.x, w.y - v.y);
            dir = {(v.x - u.x) / l1 + (w.x - v.x) / l2, (v.y - u.y) / l1 + (w.y - v.y) / l2};
            a = v;
        }
        double side = dir.x * (q.y - a.y) - dir.y * (q.x - a.x);
        return side > 0 ? -d : d;
    }
};

// The true parallel curve at d (outwards positive): every point of the fine trace
// moved by d along its chord normals, with arcs where the normal turns, kept where it
// lies at |d| from the whole curve (the rest is cut off where the curve comes nearer)
// and, for a curve that crosses itself (loops), outside the region it winds round for
// d > 0, inside it for d < 0 (only that region's boundary has a parallel); of the
// smooth parts every stride-th point.
inline std::vector<TPt> trueParallel(const TrueCurve &c, double d, double slack, size_t stride = 4, bool loops = false)
{
    std::vector<TPt> out;
    const std::vector<TPt> &p = c.pts;
    size_t n = p.size();
    auto normal = [&](size_t i) {
        TPt a = p[i], b = p[(i + 1) % n];
        double l = std::hypot(b.x - a.x, b.y - a.y);
        return TPt{(b.y - a.y) / l, -(b.x - a.x) / l};
    };
    auto keep = [&](TPt q) {
        if (std::fabs(c.signedDistance(q, std::fabs(d) + 1) - d) <= slack && (!loops || (c.winding(q) == 0) == (d > 0)))
            out.push_back(q);
    };
    for (size_t i = 0; i < n; i++) {
        TPt n1 = normal((i + n - 1) % n), n2 = normal(i);
        double turn = std::atan2(n1.x * n2.y - n1.y * n2.x, n1.x * n2.x + n1.y * n2.y);
        if (i % stride && std::fabs(turn) < 0.01)
            continue; // every stride-th point of the smooth parts is enough
        int m = std::max(1, (int)std::ceil(std::fabs(turn) / 0.01));
        for (int j = 0; j <= m; j++) {
            double a = turn * j / m;
            TPt v = {std::cos(a) * n1.x - std::sin(a) * n1.y, std::sin(a) * n1.x + std::cos(a) * n1.y};
            keep({p[i].x + d * v.x, p[i].y + d * v.y});
        }
    }
    return out;
}

inline double orient(TPt a, TPt b, TPt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Two segments share a point (touch or cross).
inline bool meet(TPt a, TPt b, TPt c, TPt d)
{
    double d1 = orient(a, b, c), d2 = orient(a, b, d), d3 = orient(c, d, a), d4 = orient(c, d, b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return toSeg(a, c, d) == 0 || toSeg(b, c, d) == 0 || toSeg(c, a, b) == 0 || toSeg(d, a, b) == 0;
}

// Whether the closed polylines are simple and apart: no two segments meet but
// neighbours of one polyline at their common vertex. Pairs are only compared within
// a cell.
inline bool simpleAndApart(const std::vector<std::vector<TPt>> &ls, double cell)
{
    Cells g(ls, cell);
    for (const auto &[k, segs] : g.at)
        for (size_t u = 0; u < segs.size(); u++)
            for (size_t v = u + 1; v < segs.size(); v++) {
                auto [l1, s1] = segs[u];
                auto [l2, s2] = segs[v];
                int n = (int)ls[l1].size();
                if (l1 == l2 && (std::abs(s1 - s2) == 1 || std::abs(s1 - s2) == n - 1))
                    continue;
                const std::vector<TPt> &a = ls[l1], &b = ls[l2];
                if (meet(a[s1], a[(s1 + 1) % a.size()], b[s2], b[(s2 + 1) % b.size()]))
                    return false;
            }
    return true;
}
