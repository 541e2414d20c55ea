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

// One offset in the making: the pieces moved out, then joined at the corners.
struct Offsetting {
    const Curve &c;
    size_t n;
    double left;             // the distance to the left of the curve's way
    double scale = 0, eps = 0;
    std::vector<Part> parts; // the moved pieces, trimmed as the corners are joined
    std::vector<Part> whole; // the same, untrimmed
    std::vector<Pt> tin, tout;  // the original's directions arriving at and leaving vertex i
    std::vector<char> gone;     // pieces a trim cut away
    std::vector<double> join;   // the bulge of a round join before piece i; 0 none
};

// Every piece moved out along its normals; false when an arc shrinks to nothing.
bool moveOut(Offsetting *w)
{
    const Curve &c = w->c;
    size_t n = w->n;
    w->parts.resize(n), w->tin.resize(n), w->tout.resize(n);
    for (size_t i = 0; i < n; i++) {
        Pt a = c.pts[i], b = c.pts[(i + 1) % n];
        double k = c.bulge[i];
        Pt ta = arcStartDir(a, b, k), tb = arcEndDir(a, b, k);
        if (std::fabs(k) >= flatBulge && w->left * (k > 0 ? 1 : -1) >= arcRadius(a, b, k))
            return false; // the arc shrinks to nothing
        Part &p = w->parts[i];
        p = {a + leftOf(ta) * w->left, b + leftOf(tb) * w->left, k, {0, 0}, arcSweep(k)};
        if (isArc(p))
            p.o = arcCentre(a, b, k);
        w->tout[i] = ta;
        w->tin[(i + 1) % n] = tb;
        w->scale = std::max(w->scale, std::max(std::fabs(a.x), std::fabs(a.y)));
    }
    w->eps = 1e-9 * w->scale;
    w->gone.assign(n, 0);
    w->join.assign(n, 0);
    w->whole = w->parts;
    return true;
}

// A corner that closes at vertex *i: the pieces before and after cross, perhaps
// some pieces away; those between are cut away. False when they do not cross.
bool trimCorner(Offsetting *w, size_t *i)
{
    size_t n = w->n;
    for (int sum = 0; sum < 2 * reach; sum++)
        for (int back = 0; back <= sum; back++) {
            size_t j = (*i + n - 1 - back) % n, m = (*i + (sum - back)) % n;
            if (back >= reach || sum - back >= reach || back + (sum - back) + 2 > (int)n)
                continue;
            Pt x;
            if (!crossing(w->whole[j], w->whole[m], w->c.pts[*i], w->eps, &x))
                continue;
            for (int q = 1; q <= back; q++)
                w->gone[(j + q) % n] = 1;
            for (int q = 0; q < sum - back; q++)
                w->gone[(*i + q) % n] = 1;
            w->parts[j].b = w->parts[m].a = x;
            if (m < *i) // the trim reached round past the first vertex
                *i = n;
            return true;
        }
    return false;
}

// The moved pieces joined at every corner: tangent ends meet, a corner that opens
// gets a round join, one that closes is trimmed. False when one cannot be.
bool joinCorners(Offsetting *w)
{
    size_t n = w->n;
    for (size_t i = 0; i < n; i++) {
        if (w->gone[i] || w->gone[(i + n - 1) % n])
            continue; // inside a trim already made
        Pt e = w->parts[(i + n - 1) % n].b, s = w->parts[i].a;
        double turn = std::atan2(cross(w->tin[i], w->tout[i]), dot(w->tin[i], w->tout[i]));
        if (norm(e - s) <= 1e-12 * w->scale) { // tangent: the ends meet
            w->parts[(i + n - 1) % n].b = s;
            continue;
        }
        if (w->left * turn < 0) { // the corner opens on this side: round about it
            w->join[i] = std::tan(turn / 4);
            continue;
        }
        if (!trimCorner(w, &i))
            return false;
    }
    return true;
}

// The chain of the pieces left and their joins; false when a trim turned a piece round.
bool assemble(Offsetting *w, Curve *r)
{
    size_t n = w->n;
    for (size_t i = 0; i < n; i++) {
        if (w->gone[i])
            continue;
        if (!retrim(&w->parts[i], w->whole[i].a, w->whole[i].b))
            return false;
        if (w->join[i] != 0) {
            r->pts.push_back(w->parts[(i + n - 1) % n].b);
            r->bulge.push_back(w->join[i]);
        }
        Pt a = w->parts[i].a;
        if (!r->pts.empty() && a.x == r->pts.back().x && a.y == r->pts.back().y)
            r->pts.pop_back(), r->bulge.pop_back(); // a piece trimmed to nothing
        r->pts.push_back(a);
        r->bulge.push_back(w->parts[i].k);
    }
    while (r->pts.size() > 1 && r->pts.back().x == r->pts[0].x && r->pts.back().y == r->pts[0].y)
        r->pts.pop_back(), r->bulge.pop_back();
    return true;
}

} // namespace

bool offsetChain(const Curve &c, double d, Curve *out)
{
    size_t n = c.pts.size();
    if (n < 3 || c.bulge.size() != n)
        return false;
    double was = twiceArea(c);
    // Outwards is right of a counterclockwise curve.
    Offsetting w = {c, n, was > 0 ? -d : d, std::fabs(d), 0, {}, {}, {}, {}, {}, {}};
    Curve r = {c.side, c.pass, c.part, {}, {}};
    if (!moveOut(&w) || !joinCorners(&w) || !assemble(&w, &r))
        return false;
    // A parallel that went past the middle of the curve turns round or swells where
    // it should shrink: then there is none.
    double now = r.pts.size() < 3 ? 0 : twiceArea(r);
    if (!(now * was > 0) || (w.left * was < 0) != (std::fabs(now) > std::fabs(was)))
        return false;
    *out = std::move(r);
    return true;
}
