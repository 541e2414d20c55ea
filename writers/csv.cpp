#include "writers/csv.h"

#include <charconv>

#include "export/outbuf.h"
#include "geometry/parts.h"

static void whole(size_t v)
{
    char t[24];
    put(t, std::to_chars(t, t + sizeof t, v).ptr - t);
}

// One row: a circle has its radius, a vertex an empty field there; in a figure of
// arcs a last field, the vertex's bulge (empty for a circle), and the vertices'
// numbers exact as the DXF writes them there.
static void row(const std::string &name, size_t index, double x, double y, const double *r, const double *bulge,
                bool arcs)
{
    void (*number)(double) = arcs && !r ? numExact : num;
    put(name.data(), name.size());
    lit(",");
    whole(index);
    lit(",");
    number(x);
    lit(",");
    number(y);
    lit(",");
    if (r)
        number(*r);
    if (arcs)
        lit(",");
    if (bulge)
        number(*bulge);
    lit("\n");
}

int writeCsv(const Figure &f)
{
    bool arcs = !f.curves.empty() && !f.curves[0].bulge.empty();
    blockBegin();
    if (arcs)
        lit("curve,index,x,y,r,bulge\n");
    else
        lit("curve,index,x,y,r\n");
    const std::string circle = partName(partGuides);
    for (size_t i = 0; i < f.circles.size(); i++)
        row(circle, i + 1, f.circles[i].x, f.circles[i].y, &f.circles[i].r, nullptr, arcs);
    for (const Curve &c : f.curves) {
        std::string name = curveName(c);
        for (size_t i = 0; i < c.pts.size(); i++)
            row(name, i + 1, c.pts[i].x, c.pts[i].y, nullptr, arcs ? &c.bulge[i] : nullptr, arcs);
    }
    return blockEnd();
}
