/*
 * Translates between part names, bit masks and the curves of a figure. Each part is one bit, so a
 * set of parts is an or of bits, and keepParts tests a curve's bit from partOf against it.
 */
#include "geometry/parts.h"

const char *partName(Part p)
{
    switch (p) {
    case partBase:
        return "base";
    case partInner:
        return "inner";
    case partOuter:
        return "outer";
    default:
        return "guides";
    }
}

Part partOf(const Curve &c) { return c.side < 0 ? partBase : c.side == 0 ? partInner : partOuter; }

unsigned modeParts(Mode m)
{
    unsigned envelopes = m == modeAll ? partInner | partOuter : m == modeOut ? partOuter : partInner;
    return partBase | partGuides | envelopes;
}

unsigned partsOfList(const std::string &list)
{
    unsigned parts = 0;
    size_t at = 0;
    for (;;) {
        size_t end = list.find(',', at);
        std::string name = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
        unsigned found = 0;
        for (Part p : allParts)
            if (name == partName(p))
                found = p;
        // One unknown name voids the whole list, and so does an empty one, as in "base,,inner" or
        // after a trailing comma; repeated names do no harm.
        if (!found)
            return 0;
        parts |= found;
        if (end == std::string::npos)
            return parts;
        at = end + 1;
    }
}

std::string partsText(unsigned parts)
{
    std::string s;
    unsigned left = parts;
    for (Part p : allParts) {
        if (!(parts & p))
            continue;
        // What remains in left decides the separator: for mask 7, inner leaves 4 and gets a comma,
        // outer leaves 0 and gets "and".
        left &= ~p;
        if (!s.empty())
            s += left ? ", " : " and ";
        s += partName(p);
    }
    return s;
}

void keepParts(Figure *f, unsigned parts)
{
    if (!(parts & partGuides))
        f->circles.clear();
    std::vector<Curve> kept;
    for (Curve &c : f->curves)
        if (parts & partOf(c))
            kept.push_back(std::move(c));
    f->curves = std::move(kept);
}
