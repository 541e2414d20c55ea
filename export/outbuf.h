// The blocks of hFile, for the DXF file's piece writers (each appends to hFile, as
// the file's pieces do) and for a writer that writes hFile itself. Inside a block
// run (blockBegin .. blockEnd) a block is written when full and at the end; a piece
// written outside a run is delivered by pieceDone before its writer returns, so
// every call leaves the file complete. Other writers take a Sink and an Out of
// their own (base/out.h).
#pragma once
#include "base/out.h"

// hFile's block buffer.
Out &fileOut();

void blockBegin();
// Ends the run. Returns 0 when every byte reached hFile, -1 when a write failed or
// fell short since blockBegin.
int blockEnd();
void outFlush();
void pieceDone();

inline void put(const char *s, size_t n) { put(fileOut(), s, n); }

template <size_t N>
inline void lit(const char (&s)[N]) { put(fileOut(), s, N - 1); }

inline void num(double v) { num(fileOut(), v); }

inline void numExact(double v) { numExact(fileOut(), v); }
