// The figures of the design, as one JSON object for scripts: the parameters of the
// run, the ratio K = R / e, and for each closed curve of the file its area, length,
// bounding box and vertex count, the gap of each envelope curve to the base curve,
// and how far the polylines stray from the true curves. Numbers in the shortest
// form that reads back exactly, "." whatever the locale; strict JSON throughout.
#pragma once
#include <string>

#include "base/sink.h"
#include "geometry/figure.h"

// v in the shortest form that reads back exactly; null for a value beyond every
// double (K = R / e overflows for an e below about 1e-300), which JSON has no
// number for.
void jsonNumber(std::string *s, double v);
// Writes the object to out; 0 when every byte arrived, else -1. f is the figure for
// the current state (after any clearance), all of its parts; the file holds those
// in parts (geometry/parts.h), and the gaps are measured to f's base curve. K is
// R / e; dev is f's deviation; params the parameters as "key": value pairs
// separated by ", " or ",\n  ", which come first; met the tolerance that the offset
// curves meet (below 0: no offset). For a figure of arcs arcTol is the tolerance of
// the fit and dev the largest distance it measured; the figures are those of the
// arcs, with their number. more: further keys, each after ",\n", before the end.
int writeInfo(const Sink &out, const Figure &f, double K, double dev, const std::string &params, unsigned parts,
              double met = -1, double arcTol = 0, const std::string &more = "");
