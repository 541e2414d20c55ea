#include "solid/walls.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <ShapeCustom.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include "solid/corners.h"

#include <algorithm>

static gp_Pnt at(const SolidVertex &v) { return gp_Pnt(v.x, v.y, 0); }

// A cubic through the points (by their chord lengths), closed and periodic when
// periodic is set; null when the modeller refuses them.
static Handle(Geom_BSplineCurve) through(const Ring &r, size_t from, size_t count, bool periodic)
{
    Handle(TColgp_HArray1OfPnt) p = new TColgp_HArray1OfPnt(1, (int)count);
    for (size_t k = 0; k < count; k++)
        p->SetValue((int)k + 1, at(r[(from + k) % r.size()]));
    GeomAPI_Interpolate in(p, periodic, minStep / 10);
    in.Perform();
    return in.IsDone() ? in.Curve() : Handle(Geom_BSplineCurve)();
}

// The outline as edges: one periodic B-spline when it has no corner, else one
// edge from each corner to the next (a straight one between neighbours).
static bool smoothWire(Ring r, TopoDS_Wire *w)
{
    markCorners(&r);
    std::vector<size_t> c;
    for (size_t i = 0; i < r.size(); i++)
        if (r[i].corner)
            c.push_back(i);
    // An edge from a corner round to itself makes a wall the shape check refuses:
    // a loop with one corner is split at its middle too.
    if (c.size() == 1)
        c.push_back((c[0] + r.size() / 2) % r.size());
    std::sort(c.begin(), c.end());
    BRepBuilderAPI_MakeWire mw;
    if (c.empty()) {
        Handle(Geom_BSplineCurve) b = through(r, 0, r.size(), true);
        if (b.IsNull())
            return false;
        mw.Add(BRepBuilderAPI_MakeEdge(b).Edge());
    } else {
        std::vector<TopoDS_Vertex> v;
        for (size_t i : c)
            v.push_back(BRepBuilderAPI_MakeVertex(at(r[i])).Vertex());
        for (size_t k = 0; k < c.size(); k++) {
            size_t a = c[k], b = k + 1 < c.size() ? c[k + 1] : c[0] + r.size();
            const TopoDS_Vertex &v1 = v[k], &v2 = v[(k + 1) % c.size()];
            TopoDS_Edge e;
            if (b - a == 1) {
                BRepBuilderAPI_MakeEdge m(v1, v2);
                if (!m.IsDone())
                    return false;
                e = m.Edge();
            } else {
                Handle(Geom_BSplineCurve) s = through(r, a, b - a + 1, false);
                if (s.IsNull())
                    return false;
                BRepBuilderAPI_MakeEdge m(s, v1, v2);
                if (!m.IsDone())
                    return false;
                e = m.Edge();
            }
            mw.Add(e);
        }
    }
    if (!mw.IsDone())
        return false;
    *w = mw.Wire();
    return true;
}

// Each ring's face on the plane z = 0, its normal upwards (the rings run
// counter-clockwise), swept up by h; all of them in one shape.
TopoDS_Shape smoothSolid(const std::vector<Ring> &rings, double h, double /*tol*/)
{
    std::vector<TopoDS_Shape> solids;
    for (const Ring &r : rings) {
        TopoDS_Wire w;
        if (!smoothWire(r, &w))
            return {};
        BRepBuilderAPI_MakeFace f(gp_Pln(gp::XOY()), w, true);
        if (!f.IsDone())
            return {};
        BRepPrimAPI_MakePrism p(f.Face(), gp_Vec(0, 0, h), true);
        if (!p.IsDone())
            return {};
        // The walls as B-spline surfaces, the caps kept planes: CAD programs
        // integrate a B-spline face span by span, so that its volume comes out right.
        solids.push_back(ShapeCustom::ConvertToBSpline(p.Shape(), true, false, false, false));
    }
    TopoDS_Shape s = solids.size() == 1 ? solids[0] : TopoDS_Shape();
    if (solids.size() > 1) {
        TopoDS_Compound c;
        BRep_Builder b;
        b.MakeCompound(c);
        for (const TopoDS_Shape &q : solids)
            b.Add(c, q);
        s = c;
    }
    if (s.IsNull() || !BRepCheck_Analyzer(s).IsValid())
        return {};
    return s;
}
