// Whether a closed chain of arcs meets itself anywhere but at its own joints: its
// arcs as chords within a sagitta, tested for self-intersections by Boost.Geometry
// (a sweep over the chords' boxes, about n log n), which takes a chord turning
// straight back along the one before for a joint, so those are looked for here.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include <vector>

#include "geometry/arcgeom.h"
#include "geometry/arcs.h"
#include "geometry/measures.h"

namespace {

namespace bg = boost::geometry;
using BPt = bg::model::d2::point_xy<double>;
using Ring = bg::model::ring<BPt, true, false>; // the last vertex joins the first

// The chord bc runs back along ab.
bool foldsBack(Pt a, Pt b, Pt c) { return cross(b - a, c - b) == 0 && dot(b - a, c - b) < 0; }

} // namespace

bool chainCrosses(const Curve &c, double sag)
{
    std::vector<Pt> p = densify(c, sag);
    size_t n = p.size();
    if (n < 3)
        return true;
    Ring r;
    r.reserve(n);
    for (size_t i = 0; i < n; i++) {
        if (foldsBack(p[i], p[(i + 1) % n], p[(i + 2) % n]))
            return true;
        r.push_back(BPt(p[i].x, p[i].y));
    }
    return bg::intersects(r);
}
