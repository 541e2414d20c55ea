// The chambers, the fit and the checks as the keys --info adds to its JSON object.
#include "writers/chamber_info.h"

#include <algorithm>
#include <cmath>

#include "writers/info.h"

// Builds JSON text by hand, appending to one string. Every key written here brings its own leading
// comma, so it must follow an earlier member of the same object, and the result of chambersJson
// likewise has to be appended inside an object that already has a key and is still open. list
// frames each array and calls a writer for each element.
static void key(std::string *s, const char *k, double v)
{
    *s += ", \"";
    *s += k;
    *s += "\": ";
    jsonNumber(s, v); // NaN: null
}

// The largest and smallest area, the ratio (null where the smallest is no chamber),
// the swept area, and with a thickness the same as volumes.
static void volumes(std::string *s, double hi, double lo, double floor, double h)
{
    key(s, "largest", hi);
    key(s, "smallest", lo);
    // With hi 200, lo 20 and floor 1 the ratio is 10. A lo equal to the floor already counts as no
    // chamber.
    key(s, "compressionRatio", lo > floor ? hi / lo : NAN);
    key(s, "swept", hi - lo);
    if (h > 0) {
        key(s, "largestVolume", hi * h);
        key(s, "smallestVolume", lo * h);
        key(s, "sweptVolume", (hi - lo) * h);
    }
}

static void chamberSet(std::string *s, const ChamberSetFigures &f, double floor, double h)
{
    *s += "    {\"outer\": \"" + f.outer + "\", \"inner\": \"" + f.inner + "\", \"moving\": \"" + f.moving + "\"";
    key(s, "cycle", f.cycle);
    *s += ", \"count\": " + std::to_string(f.chambers.size());
    // The infinities let the first chamber set both extremes. swept is the largest change within
    // one chamber, while volumes takes the set's hi minus lo, which may come from different
    // chambers. Chambers of 200 to 50 and 180 to 20 give 180 there, but swept is 160 and all is
    // 310; with h 10, displacement is 1600 and displacementCycle 3100.
    double hi = -HUGE_VAL, lo = HUGE_VAL, swept = 0, all = 0;
    for (const ChamberFigure &c : f.chambers) {
        hi = std::max(hi, c.largest), lo = std::min(lo, c.smallest);
        swept = std::max(swept, c.largest - c.smallest), all += c.largest - c.smallest;
    }
    volumes(s, hi, lo, floor, h);
    if (h > 0) {
        key(s, "displacement", swept * h);
        key(s, "displacementCycle", all * h);
    }
    *s += ",\n     \"chambers\": [";
    for (size_t k = 0; k < f.chambers.size(); k++) {
        const ChamberFigure &c = f.chambers[k];
        *s += k ? ",\n      " : "\n      ";
        *s += "{\"number\": " + std::to_string(k + 1);
        volumes(s, c.largest, c.smallest, floor, h);
        key(s, "largestAt", c.largestAt);
        key(s, "smallestAt", c.smallestAt);
        *s += "}";
    }
    *s += "]}";
}

static void fit(std::string *s, const ChamberSetFigures &f)
{
    *s += "    {\"outer\": \"" + f.outer + "\", \"inner\": \"" + f.inner + "\"";
    // The table fixes the order of the keys; each gap, overlap or lean is followed by its "At"
    // value.
    const struct {
        const char *name;
        double v;
    } keys[] = {{"gapMin", f.fit.gapMin},   {"gapMinAt", f.fit.gapMinAt},     {"gapMax", f.fit.gapMax},
                {"gapMaxAt", f.fit.gapMaxAt}, {"overlap", f.fit.overlap},     {"overlapAt", f.fit.overlapAt},
                {"sealLean", f.sealLean},   {"sealLeanAt", f.sealLeanAt}};
    for (const auto &k : keys)
        key(s, k.name, k.v);
    *s += "}";
}

static void check(std::string *s, const DesignCheck &c)
{
    *s += "    {\"check\": \"" + c.name + "\"";
    // A check without a curve or side leaves the key out instead of writing an empty string.
    if (!c.curve.empty())
        *s += ", \"curve\": \"" + c.curve + "\"";
    if (!c.side.empty())
        *s += ", \"side\": \"" + c.side + "\"";
    key(s, "value", c.value);
    key(s, "limit", c.limit);
    *s += std::string(", \"ok\": ") + (c.ok ? "true" : "false") + ", \"why\": \"" + c.why + "\"}";
}

// item writes one element without separators, since the commas and line breaks are added here. An
// empty vector gives "[]" on one line.
template <class T, class F> static void list(std::string *s, const char *name, const std::vector<T> &v, F item)
{
    *s += std::string(",\n  \"") + name + "\": [";
    for (size_t k = 0; k < v.size(); k++) {
        *s += k ? ",\n" : "\n";
        item(s, v[k]);
    }
    *s += v.empty() ? "]" : "\n  ]";
}

std::string chambersJson(const DesignFigures &d, double floor)
{
    std::string s;
    // list passes only the string and the element, so the lambda carries floor and thickness
    // along.
    list(&s, "chambers", d.sets, [&](std::string *t, const ChamberSetFigures &f) {
        chamberSet(t, f, floor, d.thickness);
    });
    list(&s, "fit", d.sets, fit);
    list(&s, "checks", d.checks, check);
    return s;
}
