#include "writers/svg.h"

#include <algorithm>
#include <cstring>

#include "geometry/arcgeom.h"
#include "base/out.h"
#include "export/outfile.h"
#include "geometry/parts.h"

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
static void head(Out &o, const Figure &f, SvgStyle style, double stroke)
{
    Box b = bounds(f);
    double w = (b.x1 - b.x0) + 2 * stroke, h = (b.y1 - b.y0) + 2 * stroke;
    lit(o, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" ");
    if (style.layers)
        lit(o, "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" ");
    lit(o, "version=\"1.1\" width=\"");
    num(o, w);
    if (style.inches)
        lit(o, "in\" height=\"");
    else
        lit(o, "mm\" height=\"");
    num(o, h);
    lit(o, style.inches ? "in\" viewBox=\"" : "mm\" viewBox=\"");
    num(o, b.x0 - stroke);
    lit(o, " ");
    num(o, -(b.y1 + stroke));
    lit(o, " ");
    num(o, w);
    lit(o, " ");
    num(o, h);
    lit(o, "\">\n");
}

// A group that flips y so that the coordinates are the DXF's, y upwards; with a
// part's name, a layer of that name.
static void group(Out &o, const char *layer, double stroke)
{
    lit(o, "<g ");
    if (layer) {
        size_t n = std::strlen(layer);
        lit(o, "id=\"");
        put(o, layer, n);
        lit(o, "\" inkscape:groupmode=\"layer\" inkscape:label=\"");
        put(o, layer, n);
        lit(o, "\" ");
    }
    lit(o, "transform=\"scale(1,-1)\" fill=\"none\" stroke=\"#000000\" stroke-width=\"");
    num(o, stroke);
    lit(o, "\">\n");
}

static void circle(Out &o, const Circle &c)
{
    lit(o, "<circle cx=\"");
    num(o, c.x);
    lit(o, "\" cy=\"");
    num(o, c.y);
    lit(o, "\" r=\"");
    num(o, c.r);
    lit(o, "\"/>\n");
}

// The base curve in the DXF's colour 4 (cyan), the others black.
static void path(Out &o, const Curve &c)
{
    if (c.side < 0)
        lit(o, "<path stroke=\"#00ffff\" d=\"M");
    else
        lit(o, "<path d=\"M");
    for (size_t i = 0; i < c.pts.size(); i++) {
        if (i == 1)
            lit(o, "\nL");
        else if (i > 1)
            lit(o, "\n");
        lit(o, " ");
        num(o, c.pts[i].x);
        lit(o, " ");
        num(o, c.pts[i].y);
    }
    lit(o, " Z\"/>\n");
}

// A chain of arcs: a line or an elliptical-arc command to each next vertex, the
// last back to the first, the numbers exact. The sweep flag 1 turns from +x towards
// +y, counterclockwise in the drawing's own coordinates (the group flips them).
static void arcPath(Out &o, const Curve &c)
{
    if (c.side < 0)
        lit(o, "<path stroke=\"#00ffff\" d=\"M ");
    else
        lit(o, "<path d=\"M ");
    numExact(o, c.pts[0].x);
    lit(o, " ");
    numExact(o, c.pts[0].y);
    for (size_t i = 0; i < c.pts.size(); i++) {
        Pt a = c.pts[i], b = c.pts[(i + 1) % c.pts.size()];
        double bulge = c.bulge[i];
        if (bulge == 0) {
            lit(o, "\nL ");
        } else {
            double r = arcRadius(a, b, bulge);
            lit(o, "\nA ");
            numExact(o, r);
            lit(o, " ");
            numExact(o, r);
            if (std::fabs(bulge) > 1)
                lit(o, " 0 1 "); // more than half a turn
            else
                lit(o, " 0 0 ");
            if (bulge > 0)
                lit(o, "1 ");
            else
                lit(o, "0 ");
        }
        numExact(o, b.x);
        lit(o, " ");
        numExact(o, b.y);
    }
    lit(o, " Z\"/>\n");
}

// With layers, one group for each part in file order: the guide circles, the
// envelope passes (a part's further curves in its own group), the base curve.
int writeSvg(const Sink &out, const Figure &f, SvgStyle style)
{
    // Thin enough to cut along, wide enough to see: a tenth of a millimetre in
    // drawing units. Also the margin around the figure, so that no stroke is
    // clipped at the edge of the picture.
    double stroke = style.inches ? 0.1 / 25.4 : 0.1;
    Out o(out);
    head(o, f, style, stroke);
    if (!style.layers)
        group(o, nullptr, stroke);
    else if (!f.circles.empty())
        group(o, partName(partGuides), stroke);
    for (const Circle &c : f.circles)
        circle(o, c);
    bool open = !style.layers || !f.circles.empty();
    for (size_t i = 0; i < f.curves.size(); i++) {
        const Curve &c = f.curves[i];
        if (style.layers && (i == 0 || partOf(c) != partOf(f.curves[i - 1]))) {
            if (open)
                lit(o, "</g>\n");
            group(o, partName(partOf(c)), stroke);
            open = true;
        }
        if (c.bulge.empty())
            path(o, c);
        else
            arcPath(o, c);
    }
    lit(o, "</g>\n</svg>\n");
    return outEnd(o);
}

int writeSvg(const Figure &f, SvgStyle style) { return writeSvg(fileSink, f, style); }
