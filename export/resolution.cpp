#include "export/resolution.h"

#include <algorithm>
#include <cmath>

#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "export/progress.h"

static const Figure *coarse;
static int curve;        // the curve of coarse the fine trace is in
static long long step;   // the fine step within it
static double worst;
static int fine;         // fine steps to a chord
static long long seen, total; // fine steps so far and in all, for the progress report
static const char *doing = "measuring the curves";

static double toSegment(double x, double y, Pt a, Pt b)
{
    double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

static void open(bool) { curve++, step = 0; }

// Fine step k lies on the chord from coarse step k / fine to the next; coarse
// step s is vertex s - 1, and step 0 is the last vertex, where the curve closes.
static void vertex(double x, double y, bool)
{
    step++;
    if (++seen % 65536 == 0)
        report(doing, (double)seen / total);
    if (step % fine == 0)
        return; // a coarse vertex itself
    if (curve < 0 || (size_t)curve >= coarse->curves.size())
        return;
    const std::vector<Pt> &c = coarse->curves[curve].pts;
    size_t s = (size_t)(step / fine);
    if (s >= c.size())
        return; // not the figure of this state
    Pt a = s == 0 ? c.back() : c[s - 1];
    worst = std::max(worst, toSegment(x, y, a, c[s]));
}

static void close() {}
static void circle(double, double, double) {}

static const FileSink measurer = {open, vertex, close, circle};

static void setSteps(int n)
{
    cs.n4 = n;
    cs.n1 = stepCount(cs.z, n);
}

double deviation(const Figure &f, int steps)
{
    int n = cs.n4;
    coarse = &f, curve = -1, worst = 0, fine = steps, seen = 0;
    setSteps(n * fine);
    total = fileVertices();
    const FileSink *was = fileSink;
    fileSink = &measurer;
    traceFigure();
    fileSink = was;
    setSteps(n);
    return worst;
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
