// The bytes of one output gather in its own block buffer and reach its sink in
// large blocks: a polyline of 10 000 vertices would otherwise cost 10 000 writes.
// A block is written when full and by outEnd, which says whether every byte arrived.
#pragma once
#include <cstddef>
#include <cstring>

#include "base/numfmt.h"
#include "base/sink.h"

constexpr size_t outCap = 64 * 1024;

struct Out {
    explicit Out(Sink s) : sink(s) {}
    Out(const Out &) = delete;
    Out &operator=(const Out &) = delete;

    Sink sink;
    size_t used = 0;
    bool failed = false; // a write failed or fell short: later blocks are dropped
    char buf[outCap];
};

void outFlush(Out &o);
// Writes what is left; 0 when every byte reached the sink, -1 when a write failed
// or fell short. The output then starts afresh.
int outEnd(Out &o);
void putLong(Out &o, const char *s, size_t n); // a piece longer than the block

inline void put(Out &o, const char *s, size_t n)
{
    if (n > outCap)
        return putLong(o, s, n);
    if (outCap - o.used < n)
        outFlush(o);
    memcpy(o.buf + o.used, s, n);
    o.used += n;
}

template <size_t N>
inline void lit(Out &o, const char (&s)[N]) { put(o, s, N - 1); }

// A real as "%f" writes it, "." whatever the locale.
inline void num(Out &o, double v)
{
    if (outCap - o.used < fixedMax)
        outFlush(o);
    o.used = fixed6(o.buf + o.used, v) - o.buf;
}

// A real in its shortest exact form (the numbers of a chain of arcs).
inline void numExact(Out &o, double v)
{
    if (outCap - o.used < fixedMax)
        outFlush(o);
    o.used = fixedShortest(o.buf + o.used, v) - o.buf;
}
