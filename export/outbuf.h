// The bytes of an output file gather here and reach hFile in large blocks: a
// polyline of 10 000 vertices would otherwise cost 10 000 writes. Inside a block
// run (blockBegin .. blockEnd) a block is written when full and at the end; a piece
// written outside a run is delivered by pieceDone before its writer returns, so
// every call leaves the file complete.
#pragma once
#include <cstddef>
#include <cstring>

#include "export/numfmt.h"

constexpr size_t outCap = 64 * 1024;
extern char outBuf[outCap];
extern size_t outUsed;

void blockBegin();
// Ends the run. Returns 0 when every byte reached hFile, -1 when a write failed or
// fell short since blockBegin.
int blockEnd();
void outFlush();
// A write failed or fell short since blockBegin: what follows is dropped.
bool outFailed();
void pieceDone();
void putLong(const char *s, size_t n); // a piece longer than the block

inline void put(const char *s, size_t n)
{
    if (n > outCap)
        return putLong(s, n);
    if (outCap - outUsed < n)
        outFlush();
    memcpy(outBuf + outUsed, s, n);
    outUsed += n;
}

template <size_t N>
inline void lit(const char (&s)[N]) { put(s, N - 1); }

// A real as "%f" writes it, "." whatever the locale.
inline void num(double v)
{
    if (outCap - outUsed < fixedMax)
        outFlush();
    outUsed = fixed6(outBuf + outUsed, v) - outBuf;
}

// A real in its shortest exact form (the numbers of a chain of arcs).
inline void numExact(double v)
{
    if (outCap - outUsed < fixedMax)
        outFlush();
    outUsed = fixedShortest(outBuf + outUsed, v) - outBuf;
}
