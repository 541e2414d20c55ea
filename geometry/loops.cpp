#include "geometry/loops.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "geometry/grid.h"

using namespace ClipperLib;

// Where the chords a0 a1 and b0 b1 cross, as fractions along each.
static void chords(Pt a0, Pt a1, Pt b0, Pt b1, double *ta, double *tb)
{
    double dx = a1.x - a0.x, dy = a1.y - a0.y, ex = b1.x - b0.x, ey = b1.y - b0.y;
    double den = dx * ey - dy * ex;
    double fx = b0.x - a0.x, fy = b0.y - a0.y;
    *ta = den != 0 ? (fx * ey - fy * ex) / den : 0.5;
    *tb = den != 0 ? (fx * dy - fy * dx) / den : 0.5;
}

// The crossing B(a) = B(b) near a and b, by Newton's method.
static void crossing(const ExactCurve &x, double *a, double *b)
{
    const Piece &any = x.pieces[0];
    for (int k = 0; k < 8; k++) {
        Pt p, q, dp, dq;
        evalCurve(x, any, *a, &p, &dp);
        evalCurve(x, any, *b, &q, &dq);
        double fx = p.x - q.x, fy = p.y - q.y;
        double det = -dp.x * dq.y + dq.x * dp.y; // of [dp, -dq]
        if (det == 0)
            return;
        *a -= (-fx * dq.y + dq.x * fy) / det;
        *b -= (dp.x * fy - dp.y * fx) / det;
    }
}

namespace {
// The base curve sampled at n equal steps of its parameter, the samples on the
// union's grid, where a sample's grid point finds it again.
struct Samples {
    int n;
    std::vector<Pt> s;
    Path path;
    std::unordered_map<long long, int> index;
    double area = 0; // twice the signed area of the sampled polygon
};
} // namespace

static long long key(const IntPoint &q) { return q.X * 1000003 + q.Y; }

static Samples sample(const ExactCurve &x)
{
    Samples w;
    w.n = 512 * (int)(std::fabs(x.z) + 1);
    int n = w.n;
    // Within 2^40, so that key()'s product stays inside a long long.
    double scale = gridScale(x.R + x.e, 0, 40);
    w.s.resize(n);
    for (int i = 0; i < n; i++) {
        Pt d;
        evalCurve(x, x.pieces[0], 2 * truePi * i / n, &w.s[i], &d);
        IntPoint q((cInt)std::llround(w.s[i].x * scale), (cInt)std::llround(w.s[i].y * scale));
        w.path.push_back(q);
        w.index[key(q)] = i;
        if (i)
            w.area += w.s[i - 1].x * w.s[i].y - w.s[i].x * w.s[i - 1].y;
    }
    w.area += w.s[n - 1].x * w.s[0].y - w.s[0].x * w.s[n - 1].y;
    return w;
}

// The samples of a ring of the union by their index (-1 where the union made a
// point: a crossing), in the curve's own sense, from a sample just after a
// crossing; empty when the ring has no crossing.
static std::vector<int> ringSamples(const Samples &w, const Path &ring)
{
    size_t m = ring.size();
    int n = w.n;
    std::vector<int> at(m);
    int forward = 0;
    for (size_t k = 0; k < m; k++) {
        auto it = w.index.find(key(ring[k]));
        at[k] = it == w.index.end() ? -1 : it->second;
    }
    for (size_t k = 0; k + 1 < m; k++)
        if (at[k] >= 0 && at[k + 1] >= 0)
            forward += ((at[k + 1] - at[k] + n) % n) < n / 2 ? 1 : -1;
    if (forward < 0) // the curve's own sense
        std::reverse(at.begin(), at.end());
    size_t k0 = m;
    for (size_t k = 0; k < m; k++)
        if (at[k] >= 0 && at[(k + m - 1) % m] < 0)
            k0 = k;
    if (k0 == m)
        return {};
    std::rotate(at.begin(), at.begin() + k0, at.end());
    return at;
}

// The chain of a ring with crossings: its runs of samples, each ended by a
// crossing with the next run, as pieces of the exact curve between the crossings.
static ExactCurve ringChain(const ExactCurve &x, const Samples &w, const std::vector<int> &at)
{
    int n = w.n;
    const std::vector<Pt> &s = w.s;
    std::vector<std::pair<int, int>> runs;
    for (size_t k = 0; k < at.size(); k++)
        if (at[k] >= 0 && (k == 0 || at[k - 1] < 0))
            runs.push_back({at[k], at[k]});
        else if (at[k] >= 0)
            runs.back().second = at[k];
    std::vector<double> leave(runs.size()), enter(runs.size());
    for (size_t r = 0; r < runs.size(); r++) {
        int i = runs[r].second, j = runs[(r + 1) % runs.size()].first;
        double ta, tb;
        chords(s[i], s[(i + 1) % n], s[(j + n - 1) % n], s[j], &ta, &tb);
        double a = 2 * truePi * (i + ta) / n, b = 2 * truePi * (j - 1 + tb) / n;
        crossing(x, &a, &b);
        leave[r] = a, enter[(r + 1) % runs.size()] = b;
    }
    ExactCurve chain = x;
    chain.pieces.clear();
    for (size_t r = 0; r < runs.size(); r++) {
        double t0 = std::remainder(enter[r], 2 * truePi), t1 = leave[r];
        while (t1 <= t0)
            t1 += 2 * truePi;
        while (t1 - t0 > 2 * truePi)
            t1 -= 2 * truePi;
        chain.pieces.push_back({t0, t1, 0, baseSteps(x.z, t1 - t0)});
    }
    return chain;
}

std::vector<ExactCurve> baseBoundary(const ExactCurve &x)
{
    Samples w = sample(x);
    Clipper c;
    c.AddPath(w.path, ptSubject, true);
    Paths out;
    PolyFillType fill = w.area >= 0 ? pftPositive : pftNegative;
    c.Execute(ctUnion, out, fill, fill);
    std::vector<ExactCurve> chains;
    for (Path &ring : out) {
        std::vector<int> at = ringSamples(w, ring);
        chains.push_back(at.empty() ? x : ringChain(x, w, at)); // no crossing: the whole curve
    }
    return chains;
}
