/*
 * Makes a caller's string a Sink; the string must outlive it.
 */
#include "base/sink.h"

static int append(void *ctx, const char *p, size_t n)
{
    static_cast<std::string *>(ctx)->append(p, n);
    return 0;
}

Sink memorySink(std::string *s) { return {s, append}; }
