// One circular arc of a chain, from a to b with bulge tan(sweep / 4) (positive
// counterclockwise, 0 a straight line): its centre, its tangents, the nearest point
// to a point, its length and the area between it and its chord. Shared by the fit,
// the offset and the measures of arc chains.
#pragma once
#include <cmath>

#include "geometry/figure.h"

inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, double k) { return {a.x * k, a.y * k}; }
inline double dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
inline double cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }
inline double norm(Pt a) { return std::hypot(a.x, a.y); }
inline Pt leftOf(Pt a) { return {-a.y, a.x}; }

// Below this bulge an arc is measured as the parabola through its ends and its
// middle, which differs from it by less than 1e-12 of its sagitta: the centre lies
// too far away to be computed to the full accuracy.
constexpr double flatBulge = 1e-6;

// The bulge of the arc from a to b that leaves a in the unit direction t; its end
// direction is the chord turned as far again. Stable for every angle up to a full
// turn: tan(beta / 2) = sin beta / (1 + cos beta), beta from t to the chord.
inline double bulgeLeaving(Pt t, Pt a, Pt b)
{
    Pt c = b - a;
    return cross(t, c) / (norm(c) + dot(t, c));
}

// The bulge of the arc from a to b that arrives at b in the unit direction t.
inline double bulgeArriving(Pt t, Pt a, Pt b)
{
    Pt c = b - a;
    return cross(c, t) / (norm(c) + dot(t, c));
}

// The unit directions in which the arc leaves a and arrives at b: the chord turned
// by -/+ 2 atan(bulge), as cos and sin of that angle from the bulge alone.
inline Pt arcStartDir(Pt a, Pt b, double bulge)
{
    Pt c = b - a;
    double n = norm(c), k = 1 + bulge * bulge;
    double co = (1 - bulge * bulge) / k, si = -2 * bulge / k;
    return {(c.x * co - c.y * si) / n, (c.y * co + c.x * si) / n};
}

inline Pt arcEndDir(Pt a, Pt b, double bulge)
{
    Pt c = b - a;
    double n = norm(c), k = 1 + bulge * bulge;
    double co = (1 - bulge * bulge) / k, si = 2 * bulge / k;
    return {(c.x * co - c.y * si) / n, (c.y * co + c.x * si) / n};
}

// The centre of a bulged arc (bulge not 0), on the left of the chord for a
// counterclockwise arc of less than half a turn.
inline Pt arcCentre(Pt a, Pt b, double bulge)
{
    Pt c = b - a;
    return (a + b) * 0.5 + leftOf(c) * ((1 - bulge * bulge) / (4 * bulge));
}

inline double arcRadius(Pt a, Pt b, double bulge)
{
    return norm(b - a) * (1 + bulge * bulge) / (4 * std::fabs(bulge));
}

// The sweep, positive counterclockwise.
inline double arcSweep(double bulge) { return 4 * std::atan(bulge); }

// The length of the arc: the chord times (sweep / 2) / sin(sweep / 2).
inline double arcLength(Pt a, Pt b, double bulge)
{
    double h = std::fabs(arcSweep(bulge)) / 2, c = norm(b - a);
    return h < 1e-4 ? c * (1 + h * h / 6) : c * h / std::sin(h);
}

// The area between the chord from a to b and the arc, positive where the arc runs
// to the right of the chord (a counterclockwise arc): r^2 / 2 (sweep - sin sweep).
inline double arcSegmentArea(Pt a, Pt b, double bulge)
{
    double th = arcSweep(bulge), c = norm(b - a);
    if (std::fabs(th) < 1e-3) // the series, free of the cancellation
        return c * c * th / 12 * (1 + th * th / 30);
    double s = std::sin(th / 2);
    return c * c / (8 * s * s) * (th - std::sin(th));
}

struct Nearest {
    double dist; // from the point to the arc
    double at;   // where on the arc, 0 at a to 1 at b
};

// The point of the arc nearest to x.
inline Nearest nearestOnArc(Pt a, Pt b, double bulge, Pt x)
{
    Pt c = b - a;
    double len = norm(c);
    if (!(len > 0))
        return {norm(x - a), 0};
    if (std::fabs(bulge) < flatBulge) {
        Pt u = c * (1 / len);
        double s = dot(x - a, u) / len;
        if (s <= 0)
            return {norm(x - a), 0};
        if (s >= 1)
            return {norm(x - b), 1};
        double y = cross(u, x - a); // left of the chord
        return {std::fabs(y + 2 * len * bulge * s * (1 - s)), s};
    }
    Pt o = arcCentre(a, b, bulge);
    double r = arcRadius(a, b, bulge);
    Pt ra = a - o, rx = x - o;
    double phi = std::atan2(cross(ra, rx), dot(ra, rx)) * (bulge > 0 ? 1 : -1);
    if (phi < 0)
        phi += 2 * M_PI;
    double sweep = std::fabs(arcSweep(bulge));
    if (phi <= sweep)
        return {std::fabs(norm(rx) - r), phi / sweep};
    double da = norm(x - a), db = norm(x - b);
    return da <= db ? Nearest{da, 0} : Nearest{db, 1};
}

// Grows the box {x0, y0, x1, y1} to hold the arc: its ends, and each point of its
// circle furthest left, down, right or up that the arc passes.
inline void growByArc(double box[4], Pt a, Pt b, double bulge)
{
    auto add = [box](Pt p) {
        box[0] = std::fmin(box[0], p.x), box[1] = std::fmin(box[1], p.y);
        box[2] = std::fmax(box[2], p.x), box[3] = std::fmax(box[3], p.y);
    };
    add(a);
    add(b);
    if (std::fabs(bulge) < flatBulge) { // the middle covers the rest to 1e-12 of the sagitta
        add((a + b) * 0.5 - leftOf(b - a) * (bulge / 2));
        return;
    }
    Pt o = arcCentre(a, b, bulge);
    double r = arcRadius(a, b, bulge);
    const Pt ends[4] = {{o.x + r, o.y}, {o.x, o.y + r}, {o.x - r, o.y}, {o.x, o.y - r}};
    for (const Pt &q : ends)
        if (nearestOnArc(a, b, bulge, q).dist < 1e-9 * r)
            add(q);
}
