#include "export/dxf.h"

#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "export/outbuf.h"
#include "export/outfile.h"

static const char colourGroup[] = " 62\n  4\n";

void wtext0()
{
    lit(" 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1009\n 0\nENDSEC\n"
        " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n 70\n  1\n"
        " 0\nLAYER\n 2\n0\n 70\n  0\n 62\n  7\n 6\nCONTINUOUS\n 0\nENDTAB\n"
        " 0\nENDSEC\n 0\nSECTION\n 2\nENTITIES\n 0\n");
    pieceDone();
}

void wtext1(bool colour)
{
    lit("POLYLINE\n 8\n0\n");
    if (colour)
        lit(colourGroup);
    lit(" 66\n  1\n 10\n0.0\n 20\n0.0\n 70\n  1\n 0\n");
    pieceDone();
}

void wtext2(double x, double y, bool colour)
{
    lit("VERTEX\n 8\n0\n");
    if (colour)
        lit(colourGroup);
    lit(" 10\n");
    num(x);
    lit("\n 20\n");
    num(y);
    lit("\n 0\n");
    pieceDone();
}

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

void cir1(double r, double x, double y)
{
    lit("CIRCLE\n 8\n0\n 10\n");
    num(cs.x01 + x);
    lit("\n 20\n");
    num(cs.y01 + y);
    lit("\n 40\n");
    num(r);
    lit("\n 0\n");
    pieceDone();
}

int writef()
{
    blockBegin();
    wtext0();
    traceFigure();
    wtext4();
    return blockEnd();
}

// A VERTEX of a chain of arcs: its numbers exact, its bulge in group 42 when the
// piece to the next vertex is an arc.
static void arcVertex(Pt p, double bulge, bool colour)
{
    lit("VERTEX\n 8\n0\n");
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

int writeDxf(const Figure &f)
{
    cs.x01 = 0;
    cs.y01 = 0;
    blockBegin();
    wtext0();
    for (const Circle &c : f.circles)
        cir1(c.r, c.x, c.y);
    for (const Curve &c : f.curves) {
        bool colour = c.side < 0;
        wtext1(colour);
        for (size_t i = 0; i < c.pts.size(); i++)
            if (c.bulge.empty())
                wtext2(c.pts[i].x, c.pts[i].y, colour);
            else
                arcVertex(c.pts[i], c.bulge[i], colour);
        wtext3();
    }
    wtext4();
    return blockEnd();
}
