/*
 * Gathers a trace into a Figure through callbacks: opening a curve appends it, and each vertex
 * joins the last one appended, so an open must precede its vertices.
 */
#include "geometry/figure.h"

#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "geometry/parts.h"

static void open(void *ctx, bool colour)
{
    Figure *f = (Figure *)ctx;
    // Counted from the curves already stored: the first envelope gets 1, the second 2.
    int pass = (int)f->curves.size() + 1; // the passes come first
    if (colour)
        f->curves.push_back({-1, 0, 1, {}, {}});
    else
        f->curves.push_back({cs.ck1, pass, 1, {}, {}});
}

static void vertex(void *ctx, double x, double y, bool) { ((Figure *)ctx)->curves.back().pts.push_back({x, y}); }

static void close(void *) {}

// As cir1 writes it: the centre with the drawing centre added.
static void circle(void *ctx, double r, double x, double y)
{
    ((Figure *)ctx)->circles.push_back({r, cs.x01 + x, cs.y01 + y});
}

// Emptying f first matters, since leftover curves would shift the pass numbers.
void collectFigure(Figure *f)
{
    *f = Figure{};
    traceFigure({f, open, vertex, close, circle});
}

std::string curveName(const Curve &c)
{
    std::string s = partName(partOf(c));
    if (c.part > 1) {
        s += '.';
        s += std::to_string(c.part);
    }
    return s;
}

size_t vertexCount(const Figure &f)
{
    size_t n = 0;
    for (const Curve &c : f.curves)
        n += c.pts.size();
    return n;
}
