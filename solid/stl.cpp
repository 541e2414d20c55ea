#include "solid/stl.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <map>

namespace {

namespace {
struct P3 {
    double x, y, z;
};

struct Mesh {
    std::string body;
    uint32_t count = 0;
};
} // namespace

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

// One triangle, its corners counter-clockwise seen from outside.
void triangle(Mesh *m, P3 a, P3 b, P3 c)
{
    double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (l > 0)
        nx /= l, ny /= l, nz /= l;
    for (double v : {nx, ny, nz, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z})
        putFloat(&m->body, v);
    m->body.append(2, '\0');
    m->count++;
}

// The wall of each segment of the counter-clockwise ring, facing outwards.
void walls(Mesh *m, const Ring &r, double h)
{
    for (size_t i = 0; i < r.size(); i++) {
        const SolidVertex &a = r[i], &b = r[(i + 1) % r.size()];
        triangle(m, {a.x, a.y, 0}, {b.x, b.y, 0}, {b.x, b.y, h});
        triangle(m, {a.x, a.y, 0}, {b.x, b.y, h}, {a.x, a.y, h});
    }
}

// The cap's triangle a, b, c (counter-clockwise) on top, facing up, and below,
// facing down.
void capTriangle(Mesh *m, const SolidVertex &a, const SolidVertex &b, const SolidVertex &c, double h)
{
    triangle(m, {a.x, a.y, h}, {b.x, b.y, h}, {c.x, c.y, h});
    triangle(m, {a.x, a.y, 0}, {c.x, c.y, 0}, {b.x, b.y, 0});
}

double turn(const SolidVertex &a, const SolidVertex &b, const SolidVertex &c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The ring (counter-clockwise) cut into triangles at its own vertices by clipping
// ears: a corner whose triangle holds no vertex that turns the other way is cut
// off. The cost is the vertices times those turning the other way, which for
// these curves are few; false when that would be too much, or when no ear is left
// (flat stretches), and nothing is added then.
bool earCaps(Mesh *m, const Ring &r, double h)
{
    size_t n = r.size();
    std::vector<size_t> prev(n), next(n), reflex;
    std::vector<char> alive(n, 1);
    for (size_t i = 0; i < n; i++) {
        prev[i] = (i + n - 1) % n, next[i] = (i + 1) % n;
        if (turn(r[prev[i]], r[i], r[next[i]]) <= 0)
            reflex.push_back(i);
    }
    if ((double)n * reflex.size() > 2e8)
        return false;
    auto inside = [&](size_t a, size_t b, size_t c, size_t j) {
        return turn(r[a], r[b], r[j]) >= 0 && turn(r[b], r[c], r[j]) >= 0 && turn(r[c], r[a], r[j]) >= 0;
    };
    auto ear = [&](size_t i) {
        size_t a = prev[i], c = next[i];
        if (turn(r[a], r[i], r[c]) <= 0)
            return false;
        for (size_t j : reflex)
            if (alive[j] && j != a && j != i && j != c && inside(a, i, c, j))
                return false;
        return true;
    };
    Mesh cut;
    size_t left = n, i = 0, tried = 0;
    while (left > 3) {
        if (tried > left)
            return false;
        if (!ear(i)) {
            i = next[i], tried++;
            continue;
        }
        capTriangle(&cut, r[prev[i]], r[i], r[next[i]], h);
        alive[i] = 0, left--, tried = 0;
        next[prev[i]] = next[i], prev[next[i]] = prev[i];
        i = prev[i];
    }
    if (turn(r[prev[i]], r[i], r[next[i]]) <= 0)
        return false;
    capTriangle(&cut, r[prev[i]], r[i], r[next[i]], h);
    m->body += cut.body;
    m->count += cut.count;
    return true;
}

// The ring's face cut into triangles by the mesher: the bottom facing down, the
// top facing up. Its straight edges stay whole, so the caps meet the walls at the
// ring's own vertices; the nodes are the exact vertices, taken back by value.
bool meshedCaps(Mesh *m, const Ring &r, double h)
{
    BRepBuilderAPI_MakePolygon mp;
    for (const SolidVertex &v : r)
        mp.Add(gp_Pnt(v.x, v.y, 0));
    mp.Close();
    if (!mp.IsDone())
        return false;
    BRepBuilderAPI_MakeFace f(gp_Pln(gp::XOY()), mp.Wire(), true);
    if (!f.IsDone())
        return false;
    // The cap is cut at its own vertices only: no inner vertices, no refining for
    // a deflection a plane does not have.
    IMeshTools_Parameters p;
    p.Deflection = 1.0;
    p.Angle = 0.5;
    p.InternalVerticesMode = false;
    p.ControlSurfaceDeflection = false;
    BRepMesh_IncrementalMesh mesh(f.Face(), p);
    TopLoc_Location loc;
    Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f.Face(), loc);
    if (!mesh.IsDone() || t.IsNull())
        return false;
    std::map<std::pair<double, double>, size_t> at;
    for (size_t i = 0; i < r.size(); i++)
        at.emplace(std::make_pair(r[i].x, r[i].y), i);
    std::vector<std::pair<double, double>> xy(t->NbNodes() + 1);
    size_t onRing = 0;
    for (int i = 1; i <= t->NbNodes(); i++) {
        gp_Pnt p = t->Node(i);
        xy[i] = {p.X(), p.Y()};
        onRing += at.count(xy[i]);
    }
    // A vertex the mesher dropped would leave a gap beside its wall.
    if (onRing != r.size())
        return false;
    for (int i = 1; i <= t->NbTriangles(); i++) {
        int a, b, c;
        t->Triangle(i).Get(a, b, c);
        auto [ax, ay] = xy[a];
        auto [bx, by] = xy[b];
        auto [cx, cy] = xy[c];
        if ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax) < 0)
            std::swap(bx, cx), std::swap(by, cy);
        capTriangle(m, {ax, ay, false}, {bx, by, false}, {cx, cy, false}, h);
    }
    return true;
}

// The ring as the file's floats hold it, without vertices within a few of their
// steps of the one before: the mesher would take such a pair for one point, and
// the floats could not keep them apart anyway.
Ring asFloats(const Ring &r)
{
    double m = 1;
    for (const SolidVertex &v : r)
        m = std::max({m, std::fabs(v.x), std::fabs(v.y)});
    double close = std::ldexp(m, -20);
    Ring f;
    for (const SolidVertex &v : r) {
        SolidVertex q = {(double)(float)v.x, (double)(float)v.y, v.corner};
        if (f.empty() || std::hypot(q.x - f.back().x, q.y - f.back().y) > close)
            f.push_back(q);
    }
    while (f.size() > 1 && std::hypot(f[0].x - f.back().x, f[0].y - f.back().y) <= close)
        f.pop_back();
    return f;
}

} // namespace

bool stlBytes(const std::vector<std::vector<Ring>> &regions, double h, std::string *out)
{
    Mesh m;
    h = (double)(float)h;
    for (const std::vector<Ring> &rings : regions)
        for (const Ring &exact : rings) {
            Ring r = asFloats(exact);
            if (r.size() < 3)
                return false;
            if (!earCaps(&m, r, h) && !meshedCaps(&m, r, h))
                return false;
            walls(&m, r, h);
        }
    std::string head = "binary STL written by zirkora-solid";
    head.resize(80, ' ');
    *out = head;
    put32(out, m.count);
    *out += m.body;
    return true;
}
