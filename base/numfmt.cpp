#include "base/numfmt.h"

#include <charconv>
#include <cstdint>
#include <cstring>

// Exactly six decimals, rounded to nearest with ties to even, a minus sign for
// negative values (also for those that round to zero, and for negative zero).
//
// Every coordinate of a drawing lies well below 10^9, where the value times 10^6
// is computed exactly in 128-bit integers from the double's bits; that is several
// times faster than the general formatter, which handles everything else.
char *fixed6(char *p, double v)
{
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    bool neg = bits >> 63;
    int ex = (int)((bits >> 52) & 0x7FF);
    uint64_t frac = bits & ((1ull << 52) - 1);
    if (ex == 0x7FF || (ex != 0 && ex - 1075 >= -22)) // not finite, or 2^30 and above
        return std::to_chars(p, p + fixedMax, v, std::chars_format::fixed, 6).ptr;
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
    return p + 6;
}

char *fixedShortest(char *p, double v) { return std::to_chars(p, p + fixedMax, v, std::chars_format::fixed).ptr; }
