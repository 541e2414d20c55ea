/*
 * Writes a figure as comma-separated rows, circles first, then the vertices of each curve in
 * stored order. The pieces gather in a block run that blockBegin opens and blockEnd closes, whose
 * result becomes the return value.
 */
#include "export/csv.h"

#include <charconv>

#include "export/outbuf.h"
#include "export/parts.h"

static void whole(size_t v)
{
    // A 64-bit count has at most 20 digits, so to_chars cannot run out of room.
    char t[24];
    put(t, std::to_chars(t, t + sizeof t, v).ptr - t);
}

// One row: a circle has its radius, a vertex an empty last field.
static void row(const std::string &name, size_t index, double x, double y, const double *r)
{
    put(name.data(), name.size());
    lit(",");
    whole(index);
    lit(",");
    num(x);
    lit(",");
    num(y);
    lit(",");
    if (r)
        num(*r);
    lit("\n");
}

int writeCsv(const Figure &f)
{
    blockBegin();
    lit("curve,index,x,y,r\n");
    const std::string circle = partName(partGuides);
    for (size_t i = 0; i < f.circles.size(); i++)
        row(circle, i + 1, f.circles[i].x, f.circles[i].y, &f.circles[i].r);
    for (const Curve &c : f.curves) {
        std::string name = curveName(c);
        for (size_t i = 0; i < c.pts.size(); i++)
            row(name, i + 1, c.pts[i].x, c.pts[i].y, nullptr);
    }
    return blockEnd();
}
