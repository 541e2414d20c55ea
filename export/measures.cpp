/*
 * Measures point lists by copying them into Boost.Geometry types: a ring for area, perimeter and
 * bounding box, closed lines for the distance between two curves.
 */
#include "export/measures.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include <cmath>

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
    // Boost's area is signed. The ring type is declared clockwise, so a counterclockwise unit
    // square yields -1, which fabs turns into 1.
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
    // A linestring does not close itself: without the repeated first point the last edge would be
    // missing from the distance. The list must not be empty.
    l.push_back(BPt(c[0].x, c[0].y));
    return l;
}

double gap(const std::vector<Pt> &a, const std::vector<Pt> &b) { return bg::distance(line(a), line(b)); }
