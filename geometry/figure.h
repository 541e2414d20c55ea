// The figure as the DXF holds it, kept in memory for the exporter's other files
// and for the figures of the design: the same traces, the same doubles.
#pragma once
#include <string>
#include <vector>

struct Pt {
    double x, y;
};

struct Curve {
    int side; // -1 the base curve, 0 an inner envelope, 1 an outer one
    int pass; // 0 the base curve, 1 or 2 the envelope pass it comes from
    int part; // 1, or the further closed curves a clearance leaves of one pass
    std::vector<Pt> pts;
    // Empty for a polyline; for a chain of arcs one per vertex: the arc from vertex i
    // to the next (the last to the first) as tan(sweep / 4), positive counterclockwise,
    // 0 a straight line (a DXF VERTEX's group 42).
    std::vector<double> bulge;
};

struct Circle {
    double r, x, y;
};

struct Figure {
    std::vector<Circle> circles; // in file order, before every curve
    std::vector<Curve> curves;   // in file order: the envelope passes, the base curve
};

// Traces the current state as writef does (and with its side effects on cs) into f.
void collectFigure(Figure *f);
// The curve's name in the exporter's files: its part's name (geometry/parts.h), with
// ".2", ".3" ... for the further closed curves an offset leaves of a part: inner,
// inner.2, outer, base.
std::string curveName(const Curve &c);
// Vertices of all curves.
size_t vertexCount(const Figure &f);
