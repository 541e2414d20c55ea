#include "solid/arc_walls.h"
#include "solid/walls.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

// The arc from a to b with bulge k: its middle lies off the chord's midpoint by
// the sagitta k |ab| / 2, to the right of the chord for a counterclockwise arc.
static SolidVertex middle(const SolidVertex &a, const SolidVertex &b, double k)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    return {(a.x + b.x) / 2 + k / 2 * dy, (a.y + b.y) / 2 - k / 2 * dx, false};
}

Ring arcChords(const SolidCurve &c, double sag)
{
    Ring out;
    size_t n = c.pts.size();
    for (size_t i = 0; i < n; i++) {
        const SolidVertex &a = c.pts[i], &b = c.pts[(i + 1) % n];
        double k = i < c.bulge.size() ? c.bulge[i] : 0;
        out.push_back(a);
        if (k == 0)
            continue;
        // Sweep 4 atan k, radius |ab| (1 + k^2) / (4 |k|); a chord over the angle phi
        // strays r (1 - cos(phi / 2)) <= r phi^2 / 8 from its arc.
        double chord = std::hypot(b.x - a.x, b.y - a.y), sweep = 4 * std::atan(k);
        double r = chord * (1 + k * k) / (4 * std::fabs(k));
        int steps = (int)std::min(1e6, std::ceil(std::fabs(sweep) / std::sqrt(8 * sag / r)));
        // The centre r from the arc's middle towards the chord.
        SolidVertex m = middle(a, b, k);
        double side = k > 0 ? r / chord : -r / chord;
        double ox = m.x - (b.y - a.y) * side, oy = m.y + (b.x - a.x) * side;
        double vx = a.x - ox, vy = a.y - oy;
        for (int s = 1; s < steps; s++) {
            double phi = sweep * s / steps, co = std::cos(phi), si = std::sin(phi);
            out.push_back({ox + vx * co - vy * si, oy + vy * co + vx * si, false});
        }
    }
    return out;
}

// The chain's signed area: its polygon's and each arc's segment, (sweep - sin
// sweep) r^2 / 2 on the left of the chord for k > 0.
static double chainArea(const SolidCurve &c)
{
    Ring poly(c.pts.begin(), c.pts.end());
    double a = signedArea(poly);
    size_t n = c.pts.size();
    for (size_t i = 0; i < n && i < c.bulge.size(); i++) {
        const SolidVertex &p = c.pts[i], &q = c.pts[(i + 1) % n];
        double k = c.bulge[i], chord = std::hypot(q.x - p.x, q.y - p.y), sweep = 4 * std::atan(k);
        if (k == 0)
            continue;
        double r = chord * (1 + k * k) / (4 * std::fabs(k));
        a += (sweep - std::sin(sweep)) * r * r / 2;
    }
    return a;
}

static gp_Pnt at(const SolidVertex &v) { return gp_Pnt(v.x, v.y, 0); }

// The chain as a wire turning counterclockwise: a reversed chain runs the same
// pieces backwards, each arc's bulge negated.
static bool arcWire(const SolidCurve &c, TopoDS_Wire *w)
{
    size_t n = c.pts.size();
    bool back = chainArea(c) < 0;
    auto vertex = [&](size_t i) { return c.pts[back ? (n - i) % n : i]; };
    auto bulge = [&](size_t i) { return back ? -c.bulge[(2 * n - i - 1) % n] : c.bulge[i]; };
    std::vector<TopoDS_Vertex> v;
    for (size_t i = 0; i < n; i++)
        v.push_back(BRepBuilderAPI_MakeVertex(at(vertex(i))).Vertex());
    BRepBuilderAPI_MakeWire mw;
    for (size_t i = 0; i < n; i++) {
        SolidVertex a = vertex(i), b = vertex((i + 1) % n);
        double k = bulge(i);
        const TopoDS_Vertex &v1 = v[i], &v2 = v[(i + 1) % n];
        Handle(Geom_Curve) g;
        if (k != 0) {
            GC_MakeArcOfCircle arc(at(a), at(middle(a, b, k)), at(b));
            if (!arc.IsDone())
                return false;
            g = arc.Value();
        }
        TopoDS_Edge e;
        if (!wallEdge(g, v1, v2, &e))
            return false;
        mw.Add(e);
        if (!mw.IsDone())
            return false;
    }
    *w = mw.Wire();
    return true;
}

TopoDS_Shape arcSolid(const SolidCurve &c, double h)
{
    TopoDS_Wire w;
    if (c.pts.size() < 2 || c.bulge.size() != c.pts.size() || !arcWire(c, &w))
        return {};
    BRepBuilderAPI_MakeFace f(gp_Pln(gp::XOY()), w, true);
    if (!f.IsDone())
        return {};
    BRepPrimAPI_MakePrism p(f.Face(), gp_Vec(0, 0, h));
    if (!p.IsDone())
        return {};
    TopoDS_Shape s = p.Shape();
    return BRepCheck_Analyzer(s).IsValid() ? s : TopoDS_Shape();
}
