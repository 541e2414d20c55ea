#include "solid/stl.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <cstdint>
#include <cstring>

namespace {

void put32(std::string *s, uint32_t v)
{
    char b[4] = {(char)(v & 255), (char)(v >> 8 & 255), (char)(v >> 16 & 255), (char)(v >> 24 & 255)};
    s->append(b, 4);
}

void putFloat(std::string *s, double v)
{
    float f = (float)v;
    uint32_t u;
    std::memcpy(&u, &f, 4);
    put32(s, u);
}

void triangle(std::string *s, const gp_Pnt &a, const gp_Pnt &b, const gp_Pnt &c)
{
    gp_Vec n = gp_Vec(a, b).Crossed(gp_Vec(a, c));
    double m = n.Magnitude();
    if (m > 0)
        n /= m;
    for (double v : {n.X(), n.Y(), n.Z()})
        putFloat(s, v);
    for (const gp_Pnt *p : {&a, &b, &c})
        for (double v : {p->X(), p->Y(), p->Z()})
            putFloat(s, v);
    s->append(2, '\0');
}

// A face's triangles, turned with the face so that they face outwards.
uint32_t faceTriangles(const TopoDS_Face &f, std::string *s)
{
    TopLoc_Location loc;
    Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f, loc);
    if (t.IsNull())
        return 0;
    bool reversed = f.Orientation() == TopAbs_REVERSED;
    const gp_Trsf &tr = loc.Transformation();
    for (int i = 1; i <= t->NbTriangles(); i++) {
        int a, b, c;
        t->Triangle(i).Get(a, b, c);
        if (reversed)
            std::swap(b, c);
        triangle(s, t->Node(a).Transformed(tr), t->Node(b).Transformed(tr), t->Node(c).Transformed(tr));
    }
    return (uint32_t)t->NbTriangles();
}

} // namespace

bool stlBytes(const std::vector<TopoDS_Shape> &shapes, std::string *out)
{
    std::string body;
    uint32_t count = 0;
    for (const TopoDS_Shape &sh : shapes) {
        // The walls are flat: the deflection only decides how the caps are cut.
        BRepMesh_IncrementalMesh mesh(sh, 1.0, false, 0.5, false);
        if (!mesh.IsDone())
            return false;
        for (TopExp_Explorer e(sh, TopAbs_FACE); e.More(); e.Next()) {
            const TopoDS_Face &f = TopoDS::Face(e.Current());
            TopLoc_Location loc;
            if (BRep_Tool::Triangulation(f, loc).IsNull())
                return false;
            count += faceTriangles(f, &body);
        }
    }
    std::string head = "binary STL written by zirkora-solid";
    head.resize(80, ' ');
    *out = head;
    put32(out, count);
    *out += body;
    return true;
}
