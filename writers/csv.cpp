#include "writers/csv.h"

#include <charconv>

#include "base/out.h"
#include "export/outfile.h"
#include "geometry/parts.h"

static void whole(Out &o, size_t v)
{
    char t[24];
    put(o, t, std::to_chars(t, t + sizeof t, v).ptr - t);
}

// One row: a circle has its radius, a vertex an empty field there; in a figure of
// arcs a last field, the vertex's bulge (empty for a circle), and the vertices'
// numbers exact as the DXF writes them there.
static void row(Out &o, const std::string &name, size_t index, double x, double y, const double *r, const double *bulge,
                bool arcs)
{
    void (*number)(Out &, double) = arcs && !r ? numExact : num;
    put(o, name.data(), name.size());
    lit(o, ",");
    whole(o, index);
    lit(o, ",");
    number(o, x);
    lit(o, ",");
    number(o, y);
    lit(o, ",");
    if (r)
        number(o, *r);
    if (arcs)
        lit(o, ",");
    if (bulge)
        number(o, *bulge);
    lit(o, "\n");
}

int writeCsv(const Sink &out, const Figure &f)
{
    bool arcs = !f.curves.empty() && !f.curves[0].bulge.empty();
    Out o(out);
    if (arcs)
        lit(o, "curve,index,x,y,r,bulge\n");
    else
        lit(o, "curve,index,x,y,r\n");
    const std::string circle = partName(partGuides);
    for (size_t i = 0; i < f.circles.size(); i++)
        row(o, circle, i + 1, f.circles[i].x, f.circles[i].y, &f.circles[i].r, nullptr, arcs);
    for (const Curve &c : f.curves) {
        std::string name = curveName(c);
        for (size_t i = 0; i < c.pts.size(); i++)
            row(o, name, i + 1, c.pts[i].x, c.pts[i].y, nullptr, arcs ? &c.bulge[i] : nullptr, arcs);
    }
    return outEnd(o);
}

int writeCsv(const Figure &f) { return writeCsv(fileSink, f); }
