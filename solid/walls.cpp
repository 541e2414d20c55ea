#include "solid/walls.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <GProp_GProps.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Standard_Failure.hxx>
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
#include <cmath>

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

// The curve through every point has a span between each two of them: a large
// file, and kinks in its third derivative at every vertex for the modeller's
// integration to step over. The same stretch with few spans: the curve through
// the points approximated within tol, C2, of degree up to 8 (a closed stretch
// stays closed), or that curve itself when the approximation cannot keep to tol.
static Handle(Geom_BSplineCurve) fewSpans(const Handle(Geom_BSplineCurve) &dense, double tol)
{
    try {
        GeomConvert_ApproxCurve a(dense, tol, GeomAbs_C2, dense->NbKnots(), 8);
        if (!a.IsDone() || !a.HasResult() || a.MaxError() > tol)
            return dense;
        Handle(Geom_BSplineCurve) c = a.Curve();
        if (c->NbKnots() >= dense->NbKnots())
            return dense;
        return c;
    } catch (const Standard_Failure &) {
        return dense;
    }
}

static Handle(Geom_BSplineCurve) stretch(const Ring &r, size_t from, size_t count, bool periodic, double tol)
{
    Handle(Geom_BSplineCurve) b = through(r, from, count, periodic);
    return b.IsNull() ? b : fewSpans(b, tol);
}

// The vertices where the walls meet: the corners, each stretch between them cut
// into `pieces` of equal vertex counts.
static std::vector<size_t> wallEnds(const Ring &r, int pieces)
{
    std::vector<size_t> c;
    for (size_t i = 0; i < r.size(); i++)
        if (r[i].corner)
            c.push_back(i);
    if (pieces > 1) {
        if (c.empty())
            c.push_back(0);
        std::vector<size_t> cut;
        for (size_t k = 0; k < c.size(); k++) {
            size_t a = c[k], b = k + 1 < c.size() ? c[k + 1] : c[0] + r.size();
            size_t n = b - a >= 2 * (size_t)pieces ? (size_t)pieces : 1;
            for (size_t j = 0; j < n; j++)
                cut.push_back((a + (b - a) * j / n) % r.size());
        }
        c = cut;
    }
    // An edge from a corner round to itself makes a wall the shape check refuses:
    // a loop with one corner is split at its middle too.
    if (c.size() == 1)
        c.push_back((c[0] + r.size() / 2) % r.size());
    std::sort(c.begin(), c.end());
    return c;
}

bool wallEdge(const Handle(Geom_Curve) &g, const TopoDS_Vertex &v1, const TopoDS_Vertex &v2, TopoDS_Edge *e)
{
    BRepBuilderAPI_MakeEdge m = g.IsNull() ? BRepBuilderAPI_MakeEdge(v1, v2) : BRepBuilderAPI_MakeEdge(g, v1, v2);
    if (!m.IsDone())
        return false;
    *e = m.Edge();
    return true;
}

// The outline as edges: one B-spline round when it has no corner and is not cut,
// else one edge from each end of a wall to the next (a straight one between
// neighbours).
static bool smoothWire(const Ring &r, double tol, int pieces, TopoDS_Wire *w)
{
    std::vector<size_t> c = wallEnds(r, pieces);
    BRepBuilderAPI_MakeWire mw;
    if (c.empty()) {
        Handle(Geom_BSplineCurve) b = stretch(r, 0, r.size(), true, tol);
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
            Handle(Geom_BSplineCurve) s;
            if (b - a > 1 && (s = stretch(r, a, b - a + 1, false, tol)).IsNull())
                return false;
            TopoDS_Edge e;
            if (!wallEdge(s, v1, v2, &e))
                return false;
            mw.Add(e);
        }
    }
    if (!mw.IsDone())
        return false;
    *w = mw.Wire();
    return true;
}

// The wall over a stretch of the outline: a B-spline surface of degree 1 upwards
// (u, from z = 0 to h) and the stretch's own along it (v). The modeller's default
// volume, the one CAD programs show, takes as many points across u as the v
// direction's degree and spans ask for, and at most 61 along each edge: with the
// stretch along u it had eight points across a wall of three lobes, and the
// volume came out percents off.
static TopoDS_Face wallFace(const TopoDS_Edge &e, double h)
{
    double t0, t1;
    Handle(Geom_Curve) g = BRep_Tool::Curve(e, t0, t1);
    Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(g);
    if (c.IsNull() || t0 != c->FirstParameter() || t1 != c->LastParameter())
        c = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(g, t0, t1));
    int n = c->NbPoles();
    TColgp_Array2OfPnt poles(1, 2, 1, n);
    for (int j = 1; j <= n; j++) {
        gp_Pnt p = c->Pole(j);
        poles(1, j) = p;
        poles(2, j) = gp_Pnt(p.X(), p.Y(), p.Z() + h);
    }
    TColStd_Array1OfReal uk(1, 2), vk(1, c->NbKnots());
    TColStd_Array1OfInteger um(1, 2), vm(1, c->NbKnots());
    uk(1) = 0, uk(2) = h, um(1) = um(2) = 2;
    c->Knots(vk);
    c->Multiplicities(vm);
    Handle(Geom_BSplineSurface) s =
        new Geom_BSplineSurface(poles, uk, vk, um, vm, 1, c->Degree(), false, c->IsPeriodic());
    return BRepBuilderAPI_MakeFace(s, Precision::Confusion()).Face();
}

// The ring's outline as walls, its caps the planes z = 0 and z = h, sewn into one
// closed shell and turned outwards.
static TopoDS_Shape ringSolid(const TopoDS_Wire &w, double h)
{
    BRepBuilderAPI_Sewing sew(minStep / 10);
    BRepBuilderAPI_MakeFace bottom(gp_Pln(gp::XOY()), w, true);
    if (!bottom.IsDone())
        return {};
    sew.Add(bottom.Face());
    gp_Trsf up;
    up.SetTranslation(gp_Vec(0, 0, h));
    sew.Add(BRepBuilderAPI_Transform(bottom.Face(), up, true).Shape());
    for (TopExp_Explorer x(w, TopAbs_EDGE); x.More(); x.Next())
        sew.Add(wallFace(TopoDS::Edge(x.Current()), h));
    sew.Perform();
    TopoDS_Shape shell = sew.SewedShape();
    if (shell.ShapeType() != TopAbs_SHELL)
        return {};
    BRepBuilderAPI_MakeSolid ms(TopoDS::Shell(shell));
    if (!ms.IsDone())
        return {};
    TopoDS_Solid solid = ms.Solid();
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

static double perimeter(const Ring &r)
{
    double p = 0;
    for (size_t i = 0; i < r.size(); i++) {
        const SolidVertex &a = r[i], &b = r[(i + 1) % r.size()];
        p += std::hypot(b.x - a.x, b.y - a.y);
    }
    return p;
}

// The modeller's default volume (at most 61 points along each wall, as CAD
// programs show it) within bound of its adaptive one.
static bool volumeShown(const TopoDS_Shape &s, double bound)
{
    GProp_GProps fixed, adaptive;
    BRepGProp::VolumeProperties(s, fixed);
    BRepGProp::VolumeProperties(s, adaptive, 1e-9, true);
    return std::fabs(fixed.Mass() - adaptive.Mass()) <= bound;
}

// The ring's solid, its walls cut into more pieces while one of many lobes leaves
// the default volume more than perimeter x tol x h off; null when the modeller
// fails.
static TopoDS_Shape ringSolid(const Ring &ring, double h, double tol)
{
    Ring r = ring;
    markCorners(&r);
    double bound = 2 * perimeter(r) * tol * h;
    TopoDS_Shape s;
    for (int pieces = 1; pieces <= 32; pieces++) {
        TopoDS_Wire w;
        if (!smoothWire(r, tol, pieces, &w) || (s = ringSolid(w, h)).IsNull())
            return {};
        if (volumeShown(s, bound))
            break;
    }
    return s;
}

// Each ring's solid; all of them in one shape.
TopoDS_Shape smoothSolid(const std::vector<Ring> &rings, double h, double tol)
{
    std::vector<TopoDS_Shape> solids;
    for (const Ring &r : rings) {
        TopoDS_Shape s = ringSolid(r, h, tol);
        if (s.IsNull())
            return {};
        solids.push_back(s);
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
