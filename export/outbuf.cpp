#include "export/outbuf.h"

#include "export/outfile.h"
#include "platform/files.h"

char outBuf[outCap];
size_t outUsed;
static bool inRun;     // a block run is open: flush only when the block is full and at the end
static bool writeFail; // a write failed or fell short since the run began

void outFlush()
{
    if (outUsed == 0)
        return;
    // After a failed write the file is incomplete: later blocks would only leave
    // a hole in it, so they are dropped and the failure is reported at the end.
    if (!writeFail) {
        DWORD done = 0;
        BOOL ok = WriteFile(hFile, outBuf, (DWORD)outUsed, &done, nullptr);
        if (!ok || done != outUsed)
            writeFail = true;
    }
    outUsed = 0;
}

bool outFailed() { return writeFail; }

void putLong(const char *s, size_t n)
{
    while (n) {
        size_t k = n < outCap ? n : outCap;
        put(s, k);
        s += k;
        n -= k;
    }
}

void pieceDone()
{
    if (!inRun)
        outFlush();
}

void blockBegin()
{
    outUsed = 0;
    writeFail = false;
    inRun = true;
}

int blockEnd()
{
    outFlush();
    inRun = false;
    bool failed = writeFail;
    writeFail = false; // the piece writers on their own start afresh
    return failed ? -1 : 0;
}
