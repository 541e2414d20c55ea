#include "geometry/resolution.h"

#include <algorithm>
#include <cmath>

#include "engine/curve_state.h"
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

// The largest n within 100000 steps and maxVertices vertices.
static int largestSteps(long long maxVertices)
{
    setSteps(1);
    long long perStep = fileVertices();
    return (int)std::min<long long>(100000, maxVertices / perStep);
}

// The deviation falls about as 1 / n^2: n doubles until the tolerance is met (or,
// from n = 16 on, until 1 / n^2 puts the answer beyond twice the largest n: then
// none meets it); in the last interval the first tries go where 1 / n^2 puts the
// answer (and one step below it), the rest halve what is left, down to one step.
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
