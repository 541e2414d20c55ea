// The rules of the numeric fields, without any window: text to number by the rules
// of atof with "." as the decimal point whatever the user's locale, the range test
// of each validation mode, and the display format.
#pragma once
#include <cstddef>

// atof in the "C" locale: leading white space, the longest leading decimal number;
// 0 when there is none.
double atofC(const char *text);
// Mode 0 (R, e): 0 < v <= 10000. Mode 1 (z): -100 <= v <= 100 and int(v) != 0.
// Not a number fails both.
bool acceptValue(double v, int mode);
// "%d" when v equals its truncation to a 32-bit integer, else "%f"; "." always.
// Writes at most size - 1 bytes and a terminating zero; returns the length.
int formatValue(double v, char *out, size_t size);
