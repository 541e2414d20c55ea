#include "export/info.h"

#include <charconv>

#include "engine/curve_state.h"
#include "export/measures.h"
#include "export/progress.h"

static void real(std::string *s, double v)
{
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

static const char *mode() { return cs.n0 == 2 ? "all" : cs.ck1 == 1 ? "out" : "in"; }

static void curves(std::string *s, const Figure &f)
{
    *s += "  \"curves\": [";
    for (size_t i = 0; i < f.curves.size(); i++) {
        const Curve &c = f.curves[i];
        Measures m = measure(c.pts);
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
        *s += ", \"vertices\": " + std::to_string(c.pts.size()) + "}";
    }
    *s += "\n  ],\n";
}

static void gaps(std::string *s, const Figure &f)
{
    *s += "  \"gaps\": [";
    const Curve &base = f.curves.back();
    for (size_t i = 0; i + 1 < f.curves.size(); i++) {
        report("measuring the gaps", (double)i / f.curves.size());
        *s += i ? ",\n" : "\n";
        *s += "    {\"name\": \"" + curveName(f.curves[i]) + "\", ";
        key(s, "gap", gap(f.curves[i].pts, base.pts));
        *s += "}";
    }
    *s += f.curves.size() > 1 ? "\n  ]\n" : "]\n";
}

std::string infoJson(const Figure &f, double dev, double clear, double met)
{
    std::string s = "{\n  ";
    key(&s, "R", cs.r0_d);
    s += ", ";
    key(&s, "e", cs.e_d);
    s += ", ";
    key(&s, "z", cs.z);
    s += ", \"n\": " + std::to_string(cs.n4) + ", \"mode\": \"" + mode() + "\", \"t0\": " + std::to_string(cs.t0) + ",\n  ";
    key(&s, "K", cs.r0_d / cs.e_d);
    s += std::string(", \"envelope\": ") + (f.circles.empty() ? "false" : "true") + ",\n  ";
    if (clear >= 0) {
        key(&s, "clearance", clear);
        s += ", ";
    }
    key(&s, "deviation", dev);
    if (met >= 0) {
        s += ", ";
        key(&s, "toleranceMet", met);
    }
    s += ",\n";
    curves(&s, f);
    gaps(&s, f);
    s += "}\n";
    return s;
}
