// The parallel of a closed chain of arcs, arc for arc: an arc's parallel is the arc
// about the same centre with the same sweep, so its ends move along their normals
// and its bulge stays; the corners are joined round or trimmed.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/arcgeom.h"
#include "geometry/arcs.h"

namespace {

namespace {
// One piece of the parallel: its ends, bulge, and for an arc its centre.
struct Part {
    Pt a, b;
    double k;
    Pt o;
    double sweep; // of the arc before any trimming
};
} // namespace

// Below this bulge a piece meets its neighbours as a line: its sagitta is at most
// 5e-10 of its chord.
constexpr double lineBulge = 1e-9;

bool isArc(const Part &p) { return std::fabs(p.k) >= lineBulge; }

// The points where the circle (o, r) meets the line through a and b.
int circleLine(Pt o, double r, Pt a, Pt b, Pt out[2])
{
    Pt d = b - a;
    double dd = dot(d, d), t0 = dot(o - a, d) / dd;
    Pt f = a + d * t0;
    double h2 = r * r - dot(o - f, o - f);
    if (h2 < 0)
        return 0;
    double h = std::sqrt(h2 / dd);
    out[0] = f - d * h, out[1] = f + d * h;
    return 2;
}

int circleCircle(Pt o1, double r1, Pt o2, double r2, Pt out[2])
{
    Pt d = o2 - o1;
    double l = norm(d);
    if (!(l > 0))
        return 0;
    double x = (l * l + r1 * r1 - r2 * r2) / (2 * l), h2 = r1 * r1 - x * x;
    if (h2 < 0)
        return 0;
    Pt u = d * (1 / l), m = o1 + u * x;
    double h = std::sqrt(h2);
    out[0] = m - leftOf(u) * h, out[1] = m + leftOf(u) * h;
    return 2;
}

int lineLine(Pt a, Pt b, Pt c, Pt d, Pt out[2])
{
    Pt u = b - a, v = d - c;
    double den = cross(u, v);
    if (den == 0)
        return 0;
    out[0] = a + u * (cross(c - a, v) / den);
    return 1;
}

bool onPart(const Part &p, Pt x, double eps)
{
    if (!isArc(p)) {
        Pt d = p.b - p.a;
        double t = dot(x - p.a, d) / dot(d, d);
        return t >= -1e-12 && t <= 1 + 1e-12 && std::fabs(cross(d, x - p.a)) / norm(d) <= eps;
    }
    Nearest m = nearestOnArc(p.a, p.b, p.k, x);
    return m.dist <= eps;
}

// Where two pieces cross, on both of them, nearest the corner v.
bool crossing(const Part &p, const Part &q, Pt v, double eps, Pt *x)
{
    Pt c[2];
    int n;
    if (isArc(p) && isArc(q))
        n = circleCircle(p.o, norm(p.a - p.o), q.o, norm(q.a - q.o), c);
    else if (isArc(p))
        n = circleLine(p.o, norm(p.a - p.o), q.a, q.b, c);
    else if (isArc(q))
        n = circleLine(q.o, norm(q.a - q.o), p.a, p.b, c);
    else
        n = lineLine(p.a, p.b, q.a, q.b, c);
    bool found = false;
    for (int i = 0; i < n; i++)
        if (onPart(p, c[i], eps) && onPart(q, c[i], eps) && (!found || norm(c[i] - v) < norm(*x - v)))
            *x = c[i], found = true;
    return found;
}

// The bulge of a trimmed piece; false when the trimming turned it round.
bool retrim(Part *p, Pt a0, Pt b0)
{
    if (!isArc(*p))
        return dot(p->b - p->a, b0 - a0) > 0;
    Pt u = p->a - p->o, w = p->b - p->o;
    double phi = std::atan2(cross(u, w), dot(u, w));
    if (p->sweep > 0 && phi < 0)
        phi += 2 * M_PI;
    if (p->sweep < 0 && phi > 0)
        phi -= 2 * M_PI;
    if (std::fabs(phi) > std::fabs(p->sweep) * (1 + 1e-9) + 1e-12)
        return false;
    p->k = std::tan(phi / 4);
    return true;
}

double twiceArea(const Curve &c)
{
    double a = 0;
    for (size_t i = 0; i < c.pts.size(); i++) {
        Pt p = c.pts[i], q = c.pts[(i + 1) % c.pts.size()];
        a += cross(p, q) + 2 * arcSegmentArea(p, q, c.bulge[i]);
    }
    return a;
}

// How far a trim may reach over the pieces on either side of a corner.
constexpr int reach = 64;

} // namespace

bool offsetChain(const Curve &c, double d, Curve *out)
{
    size_t n = c.pts.size();
    if (n < 3 || c.bulge.size() != n)
        return false;
    double left = twiceArea(c) > 0 ? -d : d; // outwards is right of a counterclockwise curve
    std::vector<Part> parts(n);
    std::vector<Pt> tin(n), tout(n); // the original's directions arriving at and leaving vertex i
    double scale = std::fabs(d);
    for (size_t i = 0; i < n; i++) {
        Pt a = c.pts[i], b = c.pts[(i + 1) % n];
        double k = c.bulge[i];
        Pt ta = arcStartDir(a, b, k), tb = arcEndDir(a, b, k);
        if (std::fabs(k) >= flatBulge && left * (k > 0 ? 1 : -1) >= arcRadius(a, b, k))
            return false; // the arc shrinks to nothing
        Part &p = parts[i];
        p = {a + leftOf(ta) * left, b + leftOf(tb) * left, k, {0, 0}, arcSweep(k)};
        if (isArc(p))
            p.o = arcCentre(a, b, k);
        tout[i] = ta;
        tin[(i + 1) % n] = tb;
        scale = std::max(scale, std::max(std::fabs(a.x), std::fabs(a.y)));
    }
    double eps = 1e-9 * scale;
    std::vector<char> gone(n, 0);   // pieces a trim cut away
    std::vector<double> join(n, 0); // the bulge of a round join before piece i; 0 none
    const std::vector<Part> whole = parts;
    for (size_t i = 0; i < n; i++) {
        if (gone[i] || gone[(i + n - 1) % n])
            continue; // inside a trim already made
        Pt e = parts[(i + n - 1) % n].b, s = parts[i].a;
        double turn = std::atan2(cross(tin[i], tout[i]), dot(tin[i], tout[i]));
        if (norm(e - s) <= 1e-12 * scale) { // tangent: the ends meet
            parts[(i + n - 1) % n].b = s;
            continue;
        }
        if (left * turn < 0) { // the corner opens on this side: round about it
            join[i] = std::tan(turn / 4);
            continue;
        }
        // It closes: the pieces before and after cross, perhaps some pieces away.
        bool found = false;
        for (int sum = 0; sum < 2 * reach && !found; sum++)
            for (int back = 0; back <= sum && !found; back++) {
                size_t j = (i + n - 1 - back) % n, m = (i + (sum - back)) % n;
                if (back >= reach || sum - back >= reach || back + (sum - back) + 2 > (int)n)
                    continue;
                Pt x;
                if (!crossing(whole[j], whole[m], c.pts[i], eps, &x))
                    continue;
                found = true;
                for (int q = 1; q <= back; q++)
                    gone[(j + q) % n] = 1;
                for (int q = 0; q < sum - back; q++)
                    gone[(i + q) % n] = 1;
                parts[j].b = parts[m].a = x;
                if (m < i) // the trim reached round past the first vertex
                    i = n;
            }
        if (!found)
            return false;
    }
    Curve r = {c.side, c.pass, c.part, {}, {}};
    for (size_t i = 0; i < n; i++) {
        if (gone[i])
            continue;
        if (!retrim(&parts[i], whole[i].a, whole[i].b))
            return false;
        if (join[i] != 0) {
            r.pts.push_back(parts[(i + n - 1) % n].b);
            r.bulge.push_back(join[i]);
        }
        Pt a = parts[i].a;
        if (!r.pts.empty() && a.x == r.pts.back().x && a.y == r.pts.back().y)
            r.pts.pop_back(), r.bulge.pop_back(); // a piece trimmed to nothing
        r.pts.push_back(a);
        r.bulge.push_back(parts[i].k);
    }
    while (r.pts.size() > 1 && r.pts.back().x == r.pts[0].x && r.pts.back().y == r.pts[0].y)
        r.pts.pop_back(), r.bulge.pop_back();
    // A parallel that went past the middle of the curve turns round or swells where
    // it should shrink: then there is none.
    double was = twiceArea(c), now = r.pts.size() < 3 ? 0 : twiceArea(r);
    if (!(now * was > 0) || (left * was < 0) != (std::fabs(now) > std::fabs(was)))
        return false;
    *out = std::move(r);
    return true;
}
