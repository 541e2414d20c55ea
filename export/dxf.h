// DXF writer: the current figure as an ASCII drawing ("AC1009"), appended to hFile,
// or the same bytes to any sink. The pieces are assembled in memory and reach their
// output in large blocks.
#pragma once
#include "base/out.h"
#include "base/sink.h"
#include "engine/tracing.h"
#include "geometry/figure.h"

// Writes the whole file to hFile: the header, the entities of traceFigure, the end.
// Sets x01 = y01 = 0 and r0, e to the user's values and leaves them so (the caller
// rescales). Returns 0 when every byte reached hFile, -1 when a write failed or
// fell short.
int writef();
// The same file to out.
int writeTraces(const Sink &out);
// The same file with the entities of a kept figure (the exporter's, after a
// clearance or with some parts left out). With layers each part is on a layer of
// its name (geometry/parts.h), declared in the LAYER table with a colour of its
// own; the base curve keeps colour 4 on its entities as well.
int writeDxf(const Sink &out, const Figure &f, bool layers = false);
// The same to hFile, setting x01 = y01 = 0.
int writeDxf(const Figure &f, bool layers = false);

// The pieces, each appended to hFile.
void wtext0();                               // header
void wtext1(bool colour);                    // POLYLINE head; colour adds group 62 = 4
void wtext2(double x, double y, bool colour); // one VERTEX
void wtext3();                               // SEQEND
void wtext4();                               // end of file, "EOF" without a line feed
void cir1(double r, double x, double y);      // CIRCLE centred at (x01 + x, y01 + y)
// The same pieces appended to an output of its own.
void wtext0(Out &o);
void wtext1(Out &o, bool colour);
void wtext2(Out &o, double x, double y, bool colour);
void wtext3(Out &o);
void wtext4(Out &o);
void cir1(Out &o, double r, double x, double y);
// The tracers' sink that writes the pieces wtext1, wtext2, wtext3, cir1 to hFile,
// and one that writes them to o.
extern const FileSink dxfSink;
FileSink dxfPieces(Out *o);
