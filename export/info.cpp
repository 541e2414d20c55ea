/*
 * Builds the JSON text by appending to one string: parameters from the shared state cs, then
 * measures of each curve, then distances to the base curve. cs must therefore still hold the
 * values the figure was traced with.
 */
#include "export/info.h"

#include <charconv>

#include "engine/curve_state.h"
#include "export/arcs.h"
#include "export/measures.h"

static void real(std::string *s, double v)
{
    // The shortest form of a double that reads back exactly takes at most 24 characters, so 32 are
    // enough.
    char t[32];
    s->append(t, std::to_chars(t, t + sizeof t, v).ptr);
}

static void key(std::string *s, const char *k, double v)
{
    *s += "\"";
    *s += k;
    *s += "\": ";
    real(s, v);
}

// n0 is tested first: at 2 the mode is "all" whatever ck1 holds.
static const char *mode() { return cs.n0 == 2 ? "all" : cs.ck1 == 1 ? "out" : "in"; }

static void curves(std::string *s, const Figure &f)
{
    *s += "  \"curves\": [";
    for (size_t i = 0; i < f.curves.size(); i++) {
        const Curve &c = f.curves[i];
        // A curve without bulges is a plain polyline; one with bulges needs its arcs measured, as
        // its chords alone would give other areas and lengths.
        Measures m = c.bulge.empty() ? measure(c.pts) : measureArcs(c);
        *s += i ? ",\n" : "\n";
        *s += "    {\"name\": \"" + curveName(c) + "\", ";
        key(s, "area", m.area);
        *s += ", ";
        key(s, "length", m.length);
        *s += ", \"bbox\": [";
        const double box[] = {m.x0, m.y0, m.x1, m.y1};
        for (int k = 0; k < 4; k++) {
            real(s, box[k]);
            *s += k < 3 ? ", " : "]";
        }
        *s += ", \"vertices\": " + std::to_string(c.pts.size());
        if (!c.bulge.empty())
            *s += ", \"arcs\": " + std::to_string(arcCount(c));
        *s += "}";
    }
    *s += "\n  ],\n";
}

// Between arcs, between their chords within sag of them (a tenth of the tolerance).
static void gaps(std::string *s, const Figure &f, double sag)
{
    *s += "  \"gaps\": [";
    // Relies on the base curve being last, and on the figure having at least one curve, since
    // back() on an empty vector is undefined.
    const std::vector<Pt> base = densify(f.curves.back(), sag);
    for (size_t i = 0; i + 1 < f.curves.size(); i++) {
        *s += i ? ",\n" : "\n";
        *s += "    {\"name\": \"" + curveName(f.curves[i]) + "\", ";
        key(s, "gap", gap(densify(f.curves[i], sag), base));
        *s += "}";
    }
    *s += f.curves.size() > 1 ? "\n  ]\n" : "]\n";
}

std::string infoJson(const Figure &f, double dev, double clear, double arcTol)
{
    std::string s = "{\n  ";
    key(&s, "R", cs.r0_d);
    s += ", ";
    key(&s, "e", cs.e_d);
    s += ", ";
    key(&s, "z", cs.z);
    s += ", \"n\": " + std::to_string(cs.n4) + ", \"mode\": \"" + mode() + "\", \"t0\": " + std::to_string(cs.t0) + ",\n  ";
    key(&s, "K", cs.r0_d / cs.e_d);
    // The trace emits circles only when the envelope exists, so their presence answers the
    // question.
    s += std::string(", \"envelope\": ") + (f.circles.empty() ? "false" : "true") + ",\n  ";
    // A clearance of 0 is still reported; a negative one leaves the key out.
    if (clear >= 0) {
        key(&s, "clearance", clear);
        s += ", ";
    }
    if (arcTol > 0) {
        size_t arcs = 0;
        for (const Curve &c : f.curves)
            arcs += arcCount(c);
        s += "\"arcs\": " + std::to_string(arcs) + ", ";
        key(&s, "tolerance", arcTol);
        s += ", ";
    }
    key(&s, "deviation", dev);
    s += ",\n";
    curves(&s, f);
    gaps(&s, f, arcTol / 10);
    s += "}\n";
    return s;
}
