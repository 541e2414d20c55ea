// The figures of a closed curve and of the gap between two, from its points.
#pragma once
#include <vector>

#include "geometry/figure.h"

struct Measures {
    double area;           // enclosed (the absolute value of the signed area)
    double length;         // including the closing segment
    double x0, y0, x1, y1; // bounding box
};

Measures measure(const std::vector<Pt> &c);
// The same of a chain of arcs (c.bulge not empty): the area its arcs enclose, their
// length, the box of the arcs.
Measures measureArcs(const Curve &c);
// The chain's arcs as chords that stray at most sag from them (a polyline as it is).
std::vector<Pt> densify(const Curve &c, double sag);
// The smallest distance between the closed curves a and b (0 where they cross).
double gap(const std::vector<Pt> &a, const std::vector<Pt> &b);
