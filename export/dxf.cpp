#include "export/dxf.h"

#include <cstring>

#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "export/outbuf.h"
#include "export/outfile.h"
#include "geometry/parts.h"

static const char colourGroup[] = " 62\n  4\n";

void wtext0(Out &o)
{
    lit(o, " 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1009\n 0\nENDSEC\n"
           " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n 70\n  1\n"
           " 0\nLAYER\n 2\n0\n 70\n  0\n 62\n  7\n 6\nCONTINUOUS\n 0\nENDTAB\n"
           " 0\nENDSEC\n 0\nSECTION\n 2\nENTITIES\n 0\n");
}

// The entities of a file with layers: the layer's name after group 8. A file
// without layers has "0" there, written by wtext1, wtext2 and cir1 as one piece of
// text each, which keeps the largest drawings fast.
static void layerGroup(Out &o, const char *layer)
{
    lit(o, " 8\n");
    put(o, layer, std::strlen(layer));
    lit(o, "\n");
}

static void polylineOn(Out &o, const char *layer, bool colour)
{
    lit(o, "POLYLINE\n");
    layerGroup(o, layer);
    if (colour)
        lit(o, colourGroup);
    lit(o, " 66\n  1\n 10\n0.0\n 20\n0.0\n 70\n  1\n 0\n");
}

// A VERTEX up to its x, which follows.
static void vertexHead(Out &o, const char *layer, bool colour)
{
    lit(o, "VERTEX\n");
    layerGroup(o, layer);
    if (colour)
        lit(o, colourGroup);
    lit(o, " 10\n");
}

static void vertexOn(Out &o, const char *layer, double x, double y, bool colour)
{
    vertexHead(o, layer, colour);
    num(o, x);
    lit(o, "\n 20\n");
    num(o, y);
    lit(o, "\n 0\n");
}

static void circleOn(Out &o, const char *layer, double r, double x, double y)
{
    lit(o, "CIRCLE\n");
    layerGroup(o, layer);
    lit(o, " 10\n");
    num(o, x);
    lit(o, "\n 20\n");
    num(o, y);
    lit(o, "\n 40\n");
    num(o, r);
    lit(o, "\n 0\n");
}

void wtext1(Out &o, bool colour) { polylineOn(o, "0", colour); }

void wtext2(Out &o, double x, double y, bool colour) { vertexOn(o, "0", x, y, colour); }

void wtext3(Out &o) { lit(o, "SEQEND\n 0\n"); }

void wtext4(Out &o) { lit(o, "ENDSEC\n 0\nEOF"); }

// The centre with the drawing centre added, as the tracers place their points.
void cir1(Out &o, double r, double x, double y) { circleOn(o, "0", r, cs.x01 + x, cs.y01 + y); }

// The pieces of the file hFile: each reaches it before its writer returns, unless a
// block run is open.
void wtext0()
{
    wtext0(fileOut());
    pieceDone();
}

void wtext1(bool colour)
{
    wtext1(fileOut(), colour);
    pieceDone();
}

void wtext2(double x, double y, bool colour)
{
    wtext2(fileOut(), x, y, colour);
    pieceDone();
}

void wtext3()
{
    wtext3(fileOut());
    pieceDone();
}

void wtext4()
{
    wtext4(fileOut());
    pieceDone();
}

void cir1(double r, double x, double y)
{
    cir1(fileOut(), r, x, y);
    pieceDone();
}

// The tracers' sinks: the pieces to hFile (no context), or to the Out in the context.
static void open(void *, bool colour) { wtext1(colour); }
static void vertex(void *, double x, double y, bool colour) { wtext2(x, y, colour); }
static void close(void *) { wtext3(); }
static void circle(void *, double r, double x, double y) { cir1(r, x, y); }

const FileSink dxfSink = {nullptr, open, vertex, close, circle};

static void openOn(void *o, bool colour) { wtext1(*static_cast<Out *>(o), colour); }
static void vertexTo(void *o, double x, double y, bool colour) { wtext2(*static_cast<Out *>(o), x, y, colour); }
static void closeOn(void *o) { wtext3(*static_cast<Out *>(o)); }
static void circleTo(void *o, double r, double x, double y) { cir1(*static_cast<Out *>(o), r, x, y); }

FileSink dxfPieces(Out *o) { return {o, openOn, vertexTo, closeOn, circleTo}; }

// The colour number of each part's layer (group 62): the base curve cyan as its
// entities are, the rotor red, the housing blue, the guide circles grey.
static const struct {
    Part part;
    const char *colour; // group 62, right-aligned as the header writes it
} layerColours[] = {{partBase, "  4"}, {partInner, "  1"}, {partOuter, "  5"}, {partGuides, "  8"}};

static unsigned partsIn(const Figure &f)
{
    unsigned parts = f.circles.empty() ? 0u : (unsigned)partGuides;
    for (const Curve &c : f.curves)
        parts |= partOf(c);
    return parts;
}

// The header with a LAYER table of layer 0 and one layer for each part in f. Each
// entry starts with a handle of its own (group 5): an R12 file may do without one,
// but some readers take an entry without it for one without a name.
static void layerEntry(Out &o, char handle, const char *name, const char *colour)
{
    lit(o, " 0\nLAYER\n 5\n1");
    put(o, &handle, 1);
    lit(o, "\n 2\n");
    put(o, name, std::strlen(name));
    lit(o, "\n 70\n  0\n 62\n");
    put(o, colour, 3);
    lit(o, "\n 6\nCONTINUOUS\n");
}

static void layeredHead(Out &o, const Figure &f)
{
    unsigned parts = partsIn(f);
    int count = 1;
    for (const auto &l : layerColours)
        count += (parts & l.part) != 0;
    lit(o, " 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1009\n 0\nENDSEC\n"
           " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n 70\n  ");
    char n = (char)('0' + count);
    put(o, &n, 1);
    lit(o, "\n");
    char handle = '0';
    layerEntry(o, handle++, "0", "  7");
    for (const auto &l : layerColours)
        if (parts & l.part)
            layerEntry(o, handle++, partName(l.part), l.colour);
    lit(o, " 0\nENDTAB\n 0\nENDSEC\n 0\nSECTION\n 2\nENTITIES\n 0\n");
}

int writeTraces(const Sink &out)
{
    Out o(out);
    wtext0(o);
    traceFigure(dxfPieces(&o));
    wtext4(o);
    return outEnd(o);
}

int writef() { return writeTraces(fileSink); }

// A VERTEX of a chain of arcs on layer: its numbers exact, its bulge in group 42
// when the piece to the next vertex is an arc.
static void arcVertex(Out &o, const char *layer, Pt p, double bulge, bool colour)
{
    vertexHead(o, layer, colour);
    numExact(o, p.x);
    lit(o, "\n 20\n");
    numExact(o, p.y);
    if (bulge != 0) {
        lit(o, "\n 42\n");
        numExact(o, bulge);
    }
    lit(o, "\n 0\n");
}

// The figure's points are the traces' in the user's units about the origin; a
// centre of -0 is written 0, as the traces with the drawing centre 0 write it.
int writeDxf(const Sink &out, const Figure &f, bool layers)
{
    Out o(out);
    if (layers)
        layeredHead(o, f);
    else
        wtext0(o);
    for (const Circle &c : f.circles)
        layers ? circleOn(o, partName(partGuides), c.r, c.x, c.y) : circleOn(o, "0", c.r, 0.0 + c.x, 0.0 + c.y);
    for (const Curve &c : f.curves) {
        bool colour = c.side < 0;
        const char *layer = layers ? partName(partOf(c)) : "0";
        polylineOn(o, layer, colour);
        for (size_t i = 0; i < c.pts.size(); i++)
            if (c.bulge.empty())
                vertexOn(o, layer, c.pts[i].x, c.pts[i].y, colour);
            else
                arcVertex(o, layer, c.pts[i], c.bulge[i], colour);
        wtext3(o);
    }
    wtext4(o);
    return outEnd(o);
}

int writeDxf(const Figure &f, bool layers)
{
    cs.x01 = 0;
    cs.y01 = 0;
    return writeDxf(fileSink, f, layers);
}
