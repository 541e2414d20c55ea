#include "export/csv.h"

#include <charconv>

#include "export/outbuf.h"

static void whole(size_t v)
{
    char t[24];
    put(t, std::to_chars(t, t + sizeof t, v).ptr - t);
}

int writeCsv(const Figure &f)
{
    blockBegin();
    lit("curve,index,x,y,r\n");
    for (size_t i = 0; i < f.circles.size(); i++) {
        lit("circle,");
        whole(i + 1);
        lit(",");
        num(f.circles[i].x);
        lit(",");
        num(f.circles[i].y);
        lit(",");
        num(f.circles[i].r);
        lit("\n");
    }
    for (const Curve &c : f.curves) {
        std::string name = curveName(c);
        for (size_t i = 0; i < c.pts.size(); i++) {
            put(name.data(), name.size());
            lit(",");
            whole(i + 1);
            lit(",");
            num(c.pts[i].x);
            lit(",");
            num(c.pts[i].y);
            lit(",\n");
        }
    }
    return blockEnd();
}
