// Reals as "%f" writes them, with "." whatever the user's locale: the one
// formatting of every number the exporters write.
#pragma once
#include <cstddef>

constexpr size_t fixedMax = 400; // room for any double in fixed notation

// Writes v at p, which has at least fixedMax bytes of room, and returns the end.
char *fixed6(char *p, double v);
// The shortest decimals that read back as exactly v, in fixed notation (no
// exponent, "." whatever the locale): the numbers of a chain of arcs, whose
// tangents must meet to far better than six decimals carry. Every double fits in
// fixedMax bytes this way.
char *fixedShortest(char *p, double v);
