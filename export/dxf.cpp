#include "export/dxf.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/curve_state.h"
#include "engine/generators.h"
#include "engine/tracing.h"
#include "export/outfile.h"
#include "platform/files.h"

// The pieces are gathered here and reach the file in large blocks: a polyline of
// 10 000 vertices would otherwise cost 10 000 writes. Inside writef the block is
// written when full and at the end; a piece writer called on its own writes its
// piece before it returns, so every call leaves the file complete.
static constexpr size_t bufCap = 64 * 1024;
static constexpr size_t numMax = 400; // room for any double in fixed notation
static char buf[bufCap];
static size_t used;
static bool inFile;    // writef runs: flush only when the block is full and at the end
static bool writeFail; // a write failed or fell short since writef began

static void flush()
{
    if (used == 0)
        return;
    // After a failed write the file is incomplete: later blocks would only leave
    // a hole in it, so they are dropped and the failure is reported at the end.
    if (!writeFail) {
        DWORD done = 0;
        BOOL ok = WriteFile(hFile, buf, (DWORD)used, &done, nullptr);
        if (!ok || done != used)
            writeFail = true;
    }
    used = 0;
}

static void room(size_t n)
{
    if (bufCap - used < n)
        flush();
}

static void put(const char *s, size_t n)
{
    room(n);
    memcpy(buf + used, s, n);
    used += n;
}

template <size_t N>
static void lit(const char (&s)[N]) { put(s, N - 1); }

// A real as "%f" writes it, with "." whatever the user's locale: exactly six
// decimals, rounded to nearest with ties to even, a minus sign for negative values
// (also for those that round to zero, and for negative zero).
//
// Every coordinate of a drawing lies well below 10^9, where the value times 10^6
// is computed exactly in 128-bit integers from the double's bits; that is several
// times faster than the general formatter, which handles everything else.
static void num(double v)
{
    room(numMax);
    char *p = buf + used;
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    bool neg = bits >> 63;
    int ex = (int)((bits >> 52) & 0x7FF);
    uint64_t frac = bits & ((1ull << 52) - 1);
    if (ex == 0x7FF || (ex != 0 && ex - 1075 >= -22)) { // not finite, or 2^30 and above
        used = std::to_chars(p, buf + bufCap, v, std::chars_format::fixed, 6).ptr - buf;
        return;
    }
    uint64_t q = 0; // |v| * 10^6, rounded
    if (ex != 0) {  // a subnormal rounds to zero
        unsigned __int128 m = (unsigned __int128)(frac | (1ull << 52)) * 1000000u;
        int sh = 1075 - ex; // 23 and above
        if (sh < 100) {     // m < 2^73: from a shift of 74 on it is below one half
            q = (uint64_t)(m >> sh);
            unsigned __int128 rem = m & ((((unsigned __int128)1) << sh) - 1);
            unsigned __int128 half = ((unsigned __int128)1) << (sh - 1);
            if (rem > half || (rem == half && (q & 1)))
                q++;
        }
    }
    if (neg)
        *p++ = '-';
    uint64_t whole = q / 1000000;
    uint32_t dec = (uint32_t)(q % 1000000);
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = (char)('0' + whole % 10);
        whole /= 10;
    } while (whole);
    while (n)
        *p++ = tmp[--n];
    *p++ = '.';
    for (int i = 5; i >= 0; i--) {
        p[i] = (char)('0' + dec % 10);
        dec /= 10;
    }
    used = p + 6 - buf;
}

// A piece writer called outside writef delivers its piece at once.
static void done()
{
    if (!inFile)
        flush();
}

static const char colourGroup[] = " 62\n  4\n";

void wtext0()
{
    lit(" 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1009\n 0\nENDSEC\n"
        " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n 70\n  1\n"
        " 0\nLAYER\n 2\n0\n 70\n  0\n 62\n  7\n 6\nCONTINUOUS\n 0\nENDTAB\n"
        " 0\nENDSEC\n 0\nSECTION\n 2\nENTITIES\n 0\n");
    done();
}

void wtext1(bool colour)
{
    lit("POLYLINE\n 8\n0\n");
    if (colour)
        lit(colourGroup);
    lit(" 66\n  1\n 10\n0.0\n 20\n0.0\n 70\n  1\n 0\n");
    done();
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
    done();
}

void wtext3()
{
    lit("SEQEND\n 0\n");
    done();
}

void wtext4()
{
    lit("ENDSEC\n 0\nEOF");
    done();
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
    done();
}

int writef()
{
    used = 0;
    writeFail = false;
    inFile = true;

    cs.x01 = 0;
    cs.y01 = 0;
    cs.r0 = cs.r0_d;
    cs.e = cs.e_d;
    double A = guideRadius((cs.r0 - cs.e * 3) / 2);
    prerote();
    wtext0();
    double k = std::abs((int)cs.z);
    if (k * cs.e <= cs.r0) { // NaN compares false: no envelope
        cir1(A + cs.e, cs.x, cs.y);
        cir1(A, 0, 0);
        envelopePasses(nullptr, true);
    }
    wtext1(true);
    zirk01(nullptr, true);
    wtext3();
    wtext4();

    flush();
    inFile = false;
    bool failed = writeFail;
    writeFail = false; // the piece writers on their own start afresh
    return failed ? -1 : 0;
}
