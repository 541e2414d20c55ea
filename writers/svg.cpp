#include "writers/svg.h"

#include <algorithm>
#include <cstring>

#include "geometry/arcgeom.h"
#include "export/outbuf.h"
#include "geometry/parts.h"

// Thin enough to cut along, wide enough to see: a tenth of a millimetre in drawing
// units. Also the margin around the figure, so that no stroke is clipped at the
// edge of the picture.
static double stroke;

namespace {
struct Box {
    double x0, y0, x1, y1;
};
} // namespace

// A figure has a curve or a circle (the guide circles alone, with some parts left
// out).
static Box bounds(const Figure &f)
{
    Pt p0 = f.curves.empty() ? Pt{f.circles[0].x, f.circles[0].y} : f.curves[0].pts[0];
    Box b = {p0.x, p0.y, p0.x, p0.y};
    auto add = [&b](double x, double y) {
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    };
    for (const Curve &c : f.curves)
        for (size_t i = 0; i < c.pts.size(); i++) {
            add(c.pts[i].x, c.pts[i].y);
            if (!c.bulge.empty()) {
                double box[4] = {b.x0, b.y0, b.x1, b.y1};
                growByArc(box, c.pts[i], c.pts[(i + 1) % c.pts.size()], c.bulge[i]);
                b = {box[0], box[1], box[2], box[3]};
            }
        }
    for (const Circle &c : f.circles) {
        add(c.x - c.r, c.y - c.r);
        add(c.x + c.r, c.y + c.r);
    }
    return b;
}

// Width and height in millimetres (inches) and a view box of the same numbers in
// drawing units. Layers are declared in the namespace drawing programs read them in.
static void head(const Figure &f, SvgStyle style)
{
    Box b = bounds(f);
    double w = (b.x1 - b.x0) + 2 * stroke, h = (b.y1 - b.y0) + 2 * stroke;
    lit("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" ");
    if (style.layers)
        lit("xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" ");
    lit("version=\"1.1\" width=\"");
    num(w);
    if (style.inches)
        lit("in\" height=\"");
    else
        lit("mm\" height=\"");
    num(h);
    lit(style.inches ? "in\" viewBox=\"" : "mm\" viewBox=\"");
    num(b.x0 - stroke);
    lit(" ");
    num(-(b.y1 + stroke));
    lit(" ");
    num(w);
    lit(" ");
    num(h);
    lit("\">\n");
}

// A group that flips y so that the coordinates are the DXF's, y upwards; with a
// part's name, a layer of that name.
static void group(const char *layer)
{
    lit("<g ");
    if (layer) {
        size_t n = std::strlen(layer);
        lit("id=\"");
        put(layer, n);
        lit("\" inkscape:groupmode=\"layer\" inkscape:label=\"");
        put(layer, n);
        lit("\" ");
    }
    lit("transform=\"scale(1,-1)\" fill=\"none\" stroke=\"#000000\" stroke-width=\"");
    num(stroke);
    lit("\">\n");
}

static void circle(const Circle &c)
{
    lit("<circle cx=\"");
    num(c.x);
    lit("\" cy=\"");
    num(c.y);
    lit("\" r=\"");
    num(c.r);
    lit("\"/>\n");
}

// The base curve in the DXF's colour 4 (cyan), the others black.
static void path(const Curve &c)
{
    if (c.side < 0)
        lit("<path stroke=\"#00ffff\" d=\"M");
    else
        lit("<path d=\"M");
    for (size_t i = 0; i < c.pts.size(); i++) {
        if (i == 1)
            lit("\nL");
        else if (i > 1)
            lit("\n");
        lit(" ");
        num(c.pts[i].x);
        lit(" ");
        num(c.pts[i].y);
    }
    lit(" Z\"/>\n");
}

// A chain of arcs: a line or an elliptical-arc command to each next vertex, the
// last back to the first, the numbers exact. The sweep flag 1 turns from +x towards
// +y, counterclockwise in the drawing's own coordinates (the group flips them).
static void arcPath(const Curve &c)
{
    if (c.side < 0)
        lit("<path stroke=\"#00ffff\" d=\"M ");
    else
        lit("<path d=\"M ");
    numExact(c.pts[0].x);
    lit(" ");
    numExact(c.pts[0].y);
    for (size_t i = 0; i < c.pts.size(); i++) {
        Pt a = c.pts[i], b = c.pts[(i + 1) % c.pts.size()];
        double bulge = c.bulge[i];
        if (bulge == 0) {
            lit("\nL ");
        } else {
            double r = arcRadius(a, b, bulge);
            lit("\nA ");
            numExact(r);
            lit(" ");
            numExact(r);
            if (std::fabs(bulge) > 1)
                lit(" 0 1 "); // more than half a turn
            else
                lit(" 0 0 ");
            if (bulge > 0)
                lit("1 ");
            else
                lit("0 ");
        }
        numExact(b.x);
        lit(" ");
        numExact(b.y);
    }
    lit(" Z\"/>\n");
}

// With layers, one group for each part in file order: the guide circles, the
// envelope passes (a part's further curves in its own group), the base curve.
int writeSvg(const Figure &f, SvgStyle style)
{
    stroke = style.inches ? 0.1 / 25.4 : 0.1;
    blockBegin();
    head(f, style);
    if (!style.layers)
        group(nullptr);
    else if (!f.circles.empty())
        group(partName(partGuides));
    for (const Circle &c : f.circles)
        circle(c);
    bool open = !style.layers || !f.circles.empty();
    for (size_t i = 0; i < f.curves.size(); i++) {
        const Curve &c = f.curves[i];
        if (style.layers && (i == 0 || partOf(c) != partOf(f.curves[i - 1]))) {
            if (open)
                lit("</g>\n");
            group(partName(partOf(c)));
            open = true;
        }
        if (c.bulge.empty())
            path(c);
        else
            arcPath(c);
    }
    lit("</g>\n</svg>\n");
    return blockEnd();
}
