#include "export/outbuf.h"

#include "export/outfile.h"

static Out out(fileSink);
static bool inRun; // a block run is open: flush only when the block is full and at the end

Out &fileOut() { return out; }

void outFlush() { outFlush(out); }

void pieceDone()
{
    if (!inRun)
        outFlush(out);
}

void blockBegin()
{
    out.used = 0;
    out.failed = false;
    inRun = true;
}

int blockEnd()
{
    inRun = false;
    return outEnd(out); // the piece writers on their own start afresh
}
