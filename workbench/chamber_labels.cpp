#include "workbench/chamber_labels.h"

#include <cmath>
#include <limits>

namespace {

const QPolygonF *curveNamed(const PreviewFigure &f, const QString &name)
{
    for (const PreviewCurve &c : f.curves)
        if (c.name == name)
            return &c.drawn;
    return nullptr;
}

// The area centroid of a closed polygon (its vertices' mean for one of no area).
QPointF centroid(const QPolygonF &p)
{
    double a = 0, x = 0, y = 0;
    for (int i = 0; i < p.size(); i++) {
        QPointF u = p[i], v = p[(i + 1) % p.size()];
        double c = u.x() * v.y() - v.x() * u.y();
        a += c, x += (u.x() + v.x()) * c, y += (u.y() + v.y()) * c;
    }
    if (std::fabs(a) < 1e-12) {
        QPointF m;
        for (QPointF q : p)
            m += q;
        return p.isEmpty() ? m : m / p.size();
    }
    return QPointF(x / (3 * a), y / (3 * a));
}

// A closed polygon seen from a point c, its segments sorted into bins of the angle
// about c they sweep, so that a ray from c meets only the few of its own bin (and
// the labels of many chambers take the polygon once, not once a ray).
struct Fan {
    const QPolygonF *p;
    QPointF c;
    std::vector<std::vector<int>> bins;
};

int binOf(double th, size_t n) { return (int)std::floor((th + M_PI) / (2 * M_PI) * n); }

Fan fanOf(const QPolygonF &p, QPointF c)
{
    Fan f{&p, c, std::vector<std::vector<int>>(std::max<size_t>(64, p.size() / 2))};
    size_t n = f.bins.size();
    for (int i = 0; i < p.size(); i++) {
        QPointF u = p[i] - c, v = p[(i + 1) % p.size()] - c;
        double from = std::atan2(u.y(), u.x());
        double sweep = std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
        double to = from + sweep;
        // One bin more on each side: a ray on a bin's edge finds the segment either way.
        int lo = binOf(std::min(from, to), n) - 1, hi = binOf(std::max(from, to), n) + 1;
        if (hi - lo >= (int)n)
            lo = 0, hi = (int)n - 1;
        for (int b = lo; b <= hi; b++)
            f.bins[((b % (int)n) + n) % n].push_back(i);
    }
    return f;
}

// The distances from the fan's point along the direction th at which the ray
// crosses its polygon.
std::vector<double> crossings(const Fan &f, double th)
{
    std::vector<double> out;
    const QPolygonF &p = *f.p;
    double dx = std::cos(th), dy = std::sin(th);
    double w = std::remainder(th, 2 * M_PI);
    for (int i : f.bins[((binOf(w, f.bins.size()) % (int)f.bins.size()) + f.bins.size()) % f.bins.size()]) {
        QPointF a = p[i] - f.c, b = p[(i + 1) % p.size()] - f.c;
        QPointF e = b - a;
        double den = dx * e.y() - dy * e.x();
        if (den == 0)
            continue;
        double t = (a.x() * e.y() - a.y() * e.x()) / den, u = (a.x() * dy - a.y() * dx) / den;
        if (t > 0 && u >= 0 && u < 1)
            out.push_back(t);
    }
    return out;
}

// Along the ray at th from c: the envelope's wall that faces the other curve and
// the other curve's wall beyond it (inside it, for an outer envelope). False
// where the ray finds no such pair.
bool walls(const Fan &env, const Fan &other, bool envOuter, double th, double *re, double *ro)
{
    std::vector<double> e = crossings(env, th), o = crossings(other, th);
    if (e.empty())
        return false;
    *re = envOuter ? *std::min_element(e.begin(), e.end()) : *std::max_element(e.begin(), e.end());
    double best = envOuter ? -1 : std::numeric_limits<double>::infinity();
    for (double r : o)
        if (envOuter ? (r < *re && r > best) : (r > *re && r < best))
            best = r;
    *ro = best;
    return std::isfinite(best) && best >= 0;
}

// The angles about c of the envelope's corners, counter-clockwise from the
// first: its points farthest out (a rotor's apexes) or, for an outer envelope,
// farthest in (a housing's tips), one in each count-th of the turn.
std::vector<double> cornerAngles(const QPolygonF &env, QPointF c, bool envOuter, int count)
{
    auto angle = [&](QPointF q) { return std::atan2(q.y() - c.y(), q.x() - c.x()); };
    auto better = [&](QPointF a, QPointF b) {
        double ra = std::hypot(a.x() - c.x(), a.y() - c.y()), rb = std::hypot(b.x() - c.x(), b.y() - c.y());
        return envOuter ? ra < rb : ra > rb;
    };
    int first = 0;
    for (int i = 1; i < env.size(); i++)
        if (better(env[i], env[first]))
            first = i;
    // Each vertex near one corner's place (within a quarter of the part) is that
    // corner's candidate: one pass, however many corners.
    double a0 = angle(env[first]), part = 2 * M_PI / count;
    std::vector<int> pick(count, -1);
    for (int i = 0; i < env.size(); i++) {
        double off = std::remainder(angle(env[i]) - a0, 2 * M_PI);
        int k = (int)std::lround(off / part);
        if (std::fabs(off - k * part) >= part / 4)
            continue;
        k = (k % count + count) % count;
        if (pick[k] < 0 || better(env[i], env[pick[k]]))
            pick[k] = i;
    }
    std::vector<double> out;
    for (int k = 0; k < count; k++) {
        double a = pick[k] < 0 ? a0 + k * part : angle(env[pick[k]]);
        out.push_back(k == 0 ? a0 : a0 + std::fmod(std::fmod(a - a0, 2 * M_PI) + 2 * M_PI, 2 * M_PI));
    }
    return out;
}

struct Stretch {
    double area = 0;
    QPointF at;
    bool found = false;
};

// The space between the curves from corner angle a to b, summed over rays, and
// the point halfway between the walls on the middle ray.
Stretch stretchOf(const Fan &env, const Fan &other, bool envOuter, double a, double b)
{
    Stretch s;
    const int rays = 96;
    double d = (b - a) / rays;
    for (int k = 0; k < rays; k++) {
        double re, ro;
        if (walls(env, other, envOuter, a + (k + 0.5) * d, &re, &ro))
            s.area += std::fabs(ro * ro - re * re) / 2 * d;
    }
    double m = (a + b) / 2, re, ro;
    if (walls(env, other, envOuter, m, &re, &ro)) {
        double r = (re + ro) / 2;
        s.at = env.c + QPointF(r * std::cos(m), r * std::sin(m));
        s.found = true;
    }
    return s;
}

// The stretch that holds chamber 0: the turn of the numbering (and its sense)
// whose areas lie nearest the table's.
void bestMatch(const std::vector<Stretch> &st, const std::vector<double> &areas, int *shift, int *sense)
{
    int n = (int)st.size();
    double best = std::numeric_limits<double>::infinity();
    for (int dir : {1, -1})
        for (int s = 0; s < n; s++) {
            double err = 0;
            for (int k = 0; k < n; k++) {
                double g = st[((s + dir * k) % n + n) % n].area, a = areas[k];
                err += (g - a) * (g - a);
            }
            if (err < best)
                best = err, *shift = s, *sense = dir;
        }
}

} // namespace

std::vector<double> areasAt(const ChamberTable &t, int row, const QString &env)
{
    std::vector<double> out;
    if (row < 0)
        return out;
    for (int k = 1;; k++) {
        int col = t.names.indexOf(QString("%1 %2").arg(env).arg(k));
        if (col < 0 || (size_t)col >= t.values.size() || (size_t)row >= t.values[col].size())
            return out;
        out.push_back(t.values[col][row]);
    }
}

std::vector<ChamberLabel> chamberLabels(const PreviewFigure &f, const std::vector<ChamberSetNames> &sets,
                                        const ChamberTable &t, int row)
{
    std::vector<ChamberLabel> out;
    for (const ChamberSetNames &s : sets) {
        bool envOuter = s.outer != "base";
        QString envName = envOuter ? s.outer : s.inner, otherName = envOuter ? s.inner : s.outer;
        const QPolygonF *env = curveNamed(f, envName), *other = curveNamed(f, otherName);
        std::vector<double> areas = areasAt(t, row, envName);
        if (!env || !other || env->size() < 3 || s.count < 1 || (int)areas.size() != s.count)
            continue;
        QPointF c = centroid(*env);
        std::vector<double> corner = cornerAngles(*env, c, envOuter, s.count);
        std::vector<Stretch> st;
        Fan fe = fanOf(*env, c), fo = fanOf(*other, c);
        for (int k = 0; k < s.count; k++)
            st.push_back(stretchOf(fe, fo, envOuter, corner[k],
                                   k + 1 < s.count ? corner[k + 1] : corner[0] + 2 * M_PI));
        int shift = 0, sense = 1;
        bestMatch(st, areas, &shift, &sense);
        for (int k = 0; k < s.count; k++) {
            const Stretch &x = st[((shift + sense * k) % s.count + s.count) % s.count];
            if (x.found)
                out.push_back({envName, k + 1, areas[k], x.at});
        }
    }
    return out;
}
