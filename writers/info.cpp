/*
 * Builds one JSON object in a string and hands it to the sink in a single write, after the figures
 * are computed. The values for the whole run come first, then the curves, the gaps and the
 * caller's further keys. The helpers append to the same string, so the commas depend on the order
 * of calls: the curves end with one, the gaps do not.
 */
#include "writers/info.h"

#include <charconv>
#include <cmath>

#include "geometry/arcs.h"
#include "geometry/measures.h"
#include "geometry/parts.h"
#include "base/progress.h"

void jsonNumber(std::string *s, double v)
{
    // to_chars would give inf or nan, which JSON does not allow.
    if (!std::isfinite(v)) {
        *s += "null";
        return;
    }
    // The shortest form takes at most 24 characters, as in -2.2250738585072014e-308; no
    // terminating zero is added, hence the end pointer.
    char t[32];
    s->append(t, std::to_chars(t, t + sizeof t, v).ptr);
}

static void key(std::string *s, const char *k, double v)
{
    *s += "\"";
    *s += k;
    *s += "\": ";
    jsonNumber(s, v);
}

static void curves(std::string *s, const Figure &f, unsigned parts)
{
    *s += "  \"curves\": [";
    // Tracks the first entry written, not index 0, since parts may skip the leading curves.
    bool first = true;
    for (const Curve &c : f.curves) {
        if (!(parts & partOf(c)))
            continue;
        Measures m = c.bulge.empty() ? measure(c.pts) : measureArcs(c);
        *s += first ? "\n" : ",\n";
        first = false;
        *s += "    {\"name\": \"" + curveName(c) + "\", ";
        key(s, "area", m.area);
        *s += ", ";
        key(s, "length", m.length);
        *s += ", \"bbox\": [";
        const double box[] = {m.x0, m.y0, m.x1, m.y1};
        for (int k = 0; k < 4; k++) {
            jsonNumber(s, box[k]);
            *s += k < 3 ? ", " : "]";
        }
        *s += ", \"vertices\": " + std::to_string(c.pts.size());
        if (!c.bulge.empty())
            *s += ", \"arcs\": " + std::to_string(arcCount(c));
        *s += "}";
    }
    *s += first ? "],\n" : "\n  ],\n";
}

// Between arcs, between their chords within sag of them (a tenth of the tolerance).
static void gaps(std::string *s, const Figure &f, unsigned parts, double sag)
{
    *s += "  \"gaps\": [";
    // The last curve is the base, so f needs at least one; parts does not matter here.
    const std::vector<Pt> base = densify(f.curves.back(), sag);
    bool first = true;
    for (size_t i = 0; i + 1 < f.curves.size(); i++) {
        report("measuring the gaps", (double)i / f.curves.size());
        if (!(parts & partOf(f.curves[i])))
            continue;
        *s += first ? "\n" : ",\n";
        first = false;
        *s += "    {\"name\": \"" + curveName(f.curves[i]) + "\", ";
        key(s, "gap", gap(densify(f.curves[i], sag), base));
        *s += "}";
    }
    *s += first ? "]" : "\n  ]";
}

int writeInfo(const Sink &out, const Figure &f, double K, double dev, const std::string &params, unsigned parts,
              double met, double arcTol, const std::string &more)
{
    std::string s = "{\n  " + params + ",\n  ";
    key(&s, "K", K);
    s += std::string(", \"envelope\": ") + (f.circles.empty() ? "false" : "true") + ", ";
    if (arcTol > 0) {
        size_t arcs = 0;
        // The mask is tested before ?:, so a curve outside parts adds 0.
        for (const Curve &c : f.curves)
            arcs += parts & partOf(c) ? arcCount(c) : 0;
        s += "\"arcCount\": " + std::to_string(arcs) + ", ";
    }
    key(&s, "deviation", dev);
    if (met >= 0) {
        s += ", ";
        key(&s, "toleranceMet", met);
    }
    s += ",\n";
    curves(&s, f, parts);
    gaps(&s, f, parts, arcTol / 10);
    s += more + "\n}\n";
    return out.write(out.ctx, s.data(), s.size());
}
