#include "geometry/loops.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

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

std::vector<ExactCurve> baseBoundary(const ExactCurve &x)
{
    int n = 512 * (int)(std::fabs(x.z) + 1);
    double scale = std::ldexp(1.0, (int)std::floor(std::log2(std::ldexp(1.0, 40) / (x.R + x.e))));
    std::vector<Pt> s(n);
    Path path;
    std::unordered_map<long long, int> index;
    double area = 0;
    for (int i = 0; i < n; i++) {
        Pt d;
        evalCurve(x, x.pieces[0], 2 * truePi * i / n, &s[i], &d);
        IntPoint q((cInt)std::llround(s[i].x * scale), (cInt)std::llround(s[i].y * scale));
        path.push_back(q);
        index[q.X * 1000003 + q.Y] = i;
        if (i)
            area += s[i - 1].x * s[i].y - s[i].x * s[i - 1].y;
    }
    area += s[n - 1].x * s[0].y - s[0].x * s[n - 1].y;
    Clipper c;
    c.AddPath(path, ptSubject, true);
    Paths out;
    PolyFillType fill = area >= 0 ? pftPositive : pftNegative;
    c.Execute(ctUnion, out, fill, fill);
    std::vector<ExactCurve> chains;
    for (Path &ring : out) {
        size_t m = ring.size();
        std::vector<int> at(m);
        int forward = 0;
        for (size_t k = 0; k < m; k++) {
            auto it = index.find(ring[k].X * 1000003 + ring[k].Y);
            at[k] = it == index.end() ? -1 : it->second;
        }
        for (size_t k = 0; k + 1 < m; k++)
            if (at[k] >= 0 && at[k + 1] >= 0)
                forward += ((at[k + 1] - at[k] + n) % n) < n / 2 ? 1 : -1;
        if (forward < 0) // the curve's own sense
            std::reverse(at.begin(), at.end());
        // Start at a sample just after a crossing.
        size_t k0 = m;
        for (size_t k = 0; k < m; k++)
            if (at[k] >= 0 && at[(k + m - 1) % m] < 0)
                k0 = k;
        ExactCurve chain = x;
        chain.pieces.clear();
        if (k0 == m) { // no crossing on this ring: the whole curve
            chains.push_back(x);
            continue;
        }
        std::rotate(at.begin(), at.begin() + k0, at.end());
        // Runs of samples, each ended by a crossing with the next run.
        std::vector<std::pair<int, int>> runs;
        for (size_t k = 0; k < m; k++)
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
        for (size_t r = 0; r < runs.size(); r++) {
            double t0 = std::remainder(enter[r], 2 * truePi), t1 = leave[r];
            while (t1 <= t0)
                t1 += 2 * truePi;
            while (t1 - t0 > 2 * truePi)
                t1 -= 2 * truePi;
            chain.pieces.push_back({t0, t1, 0, baseSteps(x.z, t1 - t0)});
        }
        chains.push_back(chain);
    }
    return chains;
}
