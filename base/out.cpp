#include "base/out.h"

void outFlush(Out &o)
{
    if (o.used == 0)
        return;
    // After a failed write the output is incomplete: later blocks would only leave
    // a hole in it, so they are dropped and the failure is reported at the end.
    if (!o.failed && o.sink.write(o.sink.ctx, o.buf, o.used) != 0)
        o.failed = true;
    o.used = 0;
}

void putLong(Out &o, const char *s, size_t n)
{
    while (n) {
        size_t k = n < outCap ? n : outCap;
        put(o, s, k);
        s += k;
        n -= k;
    }
}

int outEnd(Out &o)
{
    outFlush(o);
    bool failed = o.failed;
    o.failed = false;
    return failed ? -1 : 0;
}
