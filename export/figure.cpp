/*
 * Keeps what a trace emits as a Figure, and names and counts its curves. The sink functions find
 * their target through the file-level pointer into, which collectFigure sets just for the duration
 * of traceFigure.
 */
#include "export/figure.h"

#include "engine/curve_state.h"
#include "engine/tracing.h"

static Figure *into;

static void open(bool colour)
{
    // Two passes ahead of the base curve find 0 and 1 curves stored and so become 1 and 2; the
    // base curve takes pass 0.
    int pass = (int)into->curves.size() + 1; // the passes come first
    if (colour)
        into->curves.push_back({-1, 0, 1, {}, {}});
    else
        into->curves.push_back({cs.ck1, pass, 1, {}, {}});
}

static void vertex(double x, double y, bool) { into->curves.back().pts.push_back({x, y}); }

static void close() {}

// As cir1 writes it: the centre with the drawing centre added.
static void circle(double r, double x, double y) { into->circles.push_back({r, cs.x01 + x, cs.y01 + y}); }

static const FileSink collector = {open, vertex, close, circle};

void collectFigure(Figure *f)
{
    *f = Figure{};
    into = f;
    const FileSink *was = fileSink;
    fileSink = &collector;
    traceFigure();
    fileSink = was;
    into = nullptr;
}

std::string curveName(const Curve &c)
{
    if (c.pass == 0)
        return "base";
    std::string s = "envelope ";
    s += std::to_string(c.pass);
    // Part 1 stays unmarked: pass 2 gives "envelope 2", its third piece "envelope 2.3".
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
