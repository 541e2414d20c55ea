#include "ui/field_rules.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

double atofC(const char *text)
{
    // The process locale may have a comma decimal point (the toolkit sets it from
    // the environment); conversions here always read ".".
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    return strtod_l(text, nullptr, c);
}

bool acceptValue(double v, int mode)
{
    if (mode == 0)
        return v > 0 && v <= 10000;
    if (!(v >= -100 && v <= 100))
        return false;
    return (int)v != 0;
}

int formatValue(double v, char *out, size_t size)
{
    if (size == 0)
        return 0;
    char buf[400];
    std::to_chars_result r;
    // Only a value inside the int range can equal its truncation; casting one
    // outside would be undefined.
    if (v >= -2147483648.0 && v < 2147483648.0 && v == (double)(int32_t)v)
        r = std::to_chars(buf, buf + sizeof buf, (int32_t)v);
    else
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    size_t n = r.ec == std::errc() ? (size_t)(r.ptr - buf) : 0;
    if (n > size - 1)
        n = size - 1;
    std::memcpy(out, buf, n);
    out[n] = 0;
    return (int)n;
}
