#include "export/dxf.h"

#include <cstring>

#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "export/outbuf.h"
#include "export/outfile.h"
#include "export/parts.h"

static const char colourGroup[] = " 62\n  4\n";

void wtext0()
{
    lit(" 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1009\n 0\nENDSEC\n"
        " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n 70\n  1\n"
        " 0\nLAYER\n 2\n0\n 70\n  0\n 62\n  7\n 6\nCONTINUOUS\n 0\nENDTAB\n"
        " 0\nENDSEC\n 0\nSECTION\n 2\nENTITIES\n 0\n");
    pieceDone();
}

// The entities of a file with layers: the layer's name after group 8. A file
// without layers has "0" there, written by wtext1, wtext2 and cir1 as one piece of
// text each, which keeps the largest drawings fast.
static void layerGroup(const char *layer)
{
    lit(" 8\n");
    put(layer, std::strlen(layer));
    lit("\n");
}

static void polylineOn(const char *layer, bool colour)
{
    lit("POLYLINE\n");
    layerGroup(layer);
    if (colour)
        lit(colourGroup);
    lit(" 66\n  1\n 10\n0.0\n 20\n0.0\n 70\n  1\n 0\n");
    pieceDone();
}

static void vertexOn(const char *layer, double x, double y, bool colour)
{
    lit("VERTEX\n");
    layerGroup(layer);
    if (colour)
        lit(colourGroup);
    lit(" 10\n");
    num(x);
    lit("\n 20\n");
    num(y);
    lit("\n 0\n");
    pieceDone();
}

static void circleOn(const char *layer, double r, double x, double y)
{
    lit("CIRCLE\n");
    layerGroup(layer);
    lit(" 10\n");
    num(x);
    lit("\n 20\n");
    num(y);
    lit("\n 40\n");
    num(r);
    lit("\n 0\n");
    pieceDone();
}

void wtext1(bool colour) { polylineOn("0", colour); }

void wtext2(double x, double y, bool colour) { vertexOn("0", x, y, colour); }

void wtext3()
{
    lit("SEQEND\n 0\n");
    pieceDone();
}

void wtext4()
{
    lit("ENDSEC\n 0\nEOF");
    pieceDone();
}

// The centre with the drawing centre added, as the tracers place their points.
void cir1(double r, double x, double y) { circleOn("0", r, cs.x01 + x, cs.y01 + y); }

// The pieces go to the one output buffer: the sink needs no context of its own.
static void open(void *, bool colour) { wtext1(colour); }
static void vertex(void *, double x, double y, bool colour) { wtext2(x, y, colour); }
static void close(void *) { wtext3(); }
static void circle(void *, double r, double x, double y) { cir1(r, x, y); }

const FileSink dxfSink = {nullptr, open, vertex, close, circle};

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
static void layerEntry(char handle, const char *name, const char *colour)
{
    lit(" 0\nLAYER\n 5\n1");
    put(&handle, 1);
    lit("\n 2\n");
    put(name, std::strlen(name));
    lit("\n 70\n  0\n 62\n");
    put(colour, 3);
    lit("\n 6\nCONTINUOUS\n");
}

static void layeredHead(const Figure &f)
{
    unsigned parts = partsIn(f);
    int count = 1;
    for (const auto &l : layerColours)
        count += (parts & l.part) != 0;
    lit(" 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1009\n 0\nENDSEC\n"
        " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n 70\n  ");
    char n = (char)('0' + count);
    put(&n, 1);
    lit("\n");
    char handle = '0';
    layerEntry(handle++, "0", "  7");
    for (const auto &l : layerColours)
        if (parts & l.part)
            layerEntry(handle++, partName(l.part), l.colour);
    lit(" 0\nENDTAB\n 0\nENDSEC\n 0\nSECTION\n 2\nENTITIES\n 0\n");
    pieceDone();
}

int writef()
{
    blockBegin();
    wtext0();
    traceFigure(dxfSink);
    wtext4();
    return blockEnd();
}

// A VERTEX of a chain of arcs on layer: its numbers exact, its bulge in group 42
// when the piece to the next vertex is an arc.
static void arcVertex(const char *layer, Pt p, double bulge, bool colour)
{
    lit("VERTEX\n");
    layerGroup(layer);
    if (colour)
        lit(colourGroup);
    lit(" 10\n");
    numExact(p.x);
    lit("\n 20\n");
    numExact(p.y);
    if (bulge != 0) {
        lit("\n 42\n");
        numExact(bulge);
    }
    lit("\n 0\n");
    pieceDone();
}

int writeDxf(const Figure &f, bool layers)
{
    cs.x01 = 0;
    cs.y01 = 0;
    blockBegin();
    if (layers)
        layeredHead(f);
    else
        wtext0();
    for (const Circle &c : f.circles)
        layers ? circleOn(partName(partGuides), c.r, c.x, c.y) : cir1(c.r, c.x, c.y);
    for (const Curve &c : f.curves) {
        bool colour = c.side < 0;
        const char *layer = layers ? partName(partOf(c)) : "0";
        polylineOn(layer, colour);
        for (size_t i = 0; i < c.pts.size(); i++)
            if (c.bulge.empty())
                vertexOn(layer, c.pts[i].x, c.pts[i].y, colour);
            else
                arcVertex(layer, c.pts[i], c.bulge[i], colour);
        wtext3();
    }
    wtext4();
    return blockEnd();
}
