/*
 * Measures closed curves: area, length, bounding box, and the distance between two of them. Point
 * lists go through Boost.Geometry, while chains of arcs are summed piece by piece from chord and
 * bulge. The input does not repeat its first vertex, so every route adds the closing piece itself.
 */
#include "geometry/measures.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include <cmath>

#include "geometry/arcgeom.h"

namespace bg = boost::geometry;
using BPt = bg::model::d2::point_xy<double>;
using Ring = bg::model::ring<BPt, true, false>; // the last vertex joins the first
using Line = bg::model::linestring<BPt>;

static Ring ring(const std::vector<Pt> &c)
{
    Ring r;
    r.reserve(c.size());
    for (const Pt &p : c)
        r.push_back(BPt(p.x, p.y));
    return r;
}

Measures measure(const std::vector<Pt> &c)
{
    Ring r = ring(c);
    bg::model::box<BPt> b;
    bg::envelope(r, b);
    // The ring type counts clockwise as positive, so a counter-clockwise curve gives a negative
    // area until fabs drops the sign.
    return {std::fabs(bg::area(r)), (double)bg::perimeter(r), b.min_corner().x(), b.min_corner().y(),
            b.max_corner().x(), b.max_corner().y()};
}

// As lines, not as areas: a rotor inside its housing is at a distance, not inside.
static Line line(const std::vector<Pt> &c)
{
    Line l;
    l.reserve(c.size() + 1);
    for (const Pt &p : c)
        l.push_back(BPt(p.x, p.y));
    // A linestring stays open, so the closing segment is added by hand; c must hold at least one
    // point.
    l.push_back(BPt(c[0].x, c[0].y));
    return l;
}

double gap(const std::vector<Pt> &a, const std::vector<Pt> &b) { return bg::distance(line(a), line(b)); }

Measures measureArcs(const Curve &c)
{
    double twice = 0, length = 0;
    double box[4] = {c.pts[0].x, c.pts[0].y, c.pts[0].x, c.pts[0].y};
    for (size_t i = 0; i < c.pts.size(); i++) {
        Pt a = c.pts[i], b = c.pts[(i + 1) % c.pts.size()];
        // Twice the signed area: the shoelace term of the chord plus double the area between chord
        // and arc.
        twice += cross(a, b) + 2 * arcSegmentArea(a, b, c.bulge[i]);
        length += arcLength(a, b, c.bulge[i]);
        growByArc(box, a, b, c.bulge[i]);
    }
    return {std::fabs(twice / 2), length, box[0], box[1], box[2], box[3]};
}

std::vector<Pt> densify(const Curve &c, double sag)
{
    if (c.bulge.empty())
        return c.pts;
    std::vector<Pt> out;
    for (size_t i = 0; i < c.pts.size(); i++) {
        Pt a = c.pts[i], b = c.pts[(i + 1) % c.pts.size()];
        double bulge = c.bulge[i];
        out.push_back(a);
        if (std::fabs(bulge) < flatBulge)
            continue; // within 1e-6 of the chord's length of it
        Pt o = arcCentre(a, b, bulge), v = a - o;
        double r = arcRadius(a, b, bulge), sweep = arcSweep(bulge);
        // A chord over the angle phi strays r (1 - cos(phi / 2)) <= r phi^2 / 8.
        int steps = (int)std::min(1e6, std::ceil(std::fabs(sweep) / std::sqrt(8 * sag / r)));
        // Both ends are left out: a is already in, b follows as the next a. With r = 1, sag = 0.02
        // and a sweep of 1.5, 1.5 / 0.4 = 3.75 gives 4 steps, so three points.
        for (int k = 1; k < steps; k++) {
            double phi = sweep * k / steps, co = std::cos(phi), si = std::sin(phi);
            out.push_back({o.x + v.x * co - v.y * si, o.y + v.y * co + v.x * si});
        }
    }
    return out;
}
