/*
 * Picks an output format and supplies the function that writes it. One table ties each format to
 * its name, file endings and a writer taking a WriteJob; the lookups search it by enum value, by
 * name or by the ending of a path. The writers pass the job on to the DXF, SVG or CSV code, call
 * the job's own picture function, or copy out bytes that are already prepared.
 */
#include "save/formats.h"

#include <cstring>

#include "export/dxf.h"
#include "base/out.h"
#include "platform/files.h"
#include "writers/csv.h"
#include "writers/svg.h"

static int dxf(const WriteJob &j) { return j.fig ? writeDxf(j.out, *j.fig, j.layers) : writeTraces(j.out); }
static int bmp(const WriteJob &j) { return j.picture(); }
// Unlike dxf, this and csv dereference fig unconditionally, so their jobs must carry a figure.
static int svg(const WriteJob &j) { return writeSvg(j.out, *j.fig, {j.layers, j.inches}); }
static int csv(const WriteJob &j) { return writeCsv(j.out, *j.fig); }

static int bytes(const WriteJob &j)
{
    Out o(j.out);
    put(o, j.bytes->data(), j.bytes->size());
    return outEnd(o);
}

// DXF must stay first, as formatRow falls back to row 0. It lists no endings because formatOfName
// returns it when nothing matches.
const FormatRow formatRows[6] = {
    {FormatDxf, "dxf", "a DXF drawing", {}, true, true, true, false, dxf},
    {FormatBmp, "bmp", "a BMP picture", {"bmp", "BMP"}, true, false, false, false, bmp},
    {FormatSvg, "svg", "an SVG drawing", {"svg"}, false, true, true, false, svg},
    {FormatCsv, "csv", "a CSV table", {"csv"}, false, true, true, false, csv},
    {FormatStep, "step", "a STEP file", {"step", "stp"}, false, true, false, true, bytes},
    {FormatStl, "stl", "an STL file", {"stl"}, false, true, false, true, bytes},
};

const FormatRow &formatRow(OutFormat f)
{
    for (const FormatRow &r : formatRows)
        if (r.format == f)
            return r;
    return formatRows[0];
}

const FormatRow *formatNamed(const char *name)
{
    for (const FormatRow &r : formatRows)
        if (!std::strcmp(r.name, name))
            return &r;
    return nullptr;
}

// With ", " and " or " this gives "dxf, bmp, svg, csv, step or stl": last replaces the final
// separator.
std::string formatNames(const char *sep, const char *last)
{
    std::string s;
    size_t n = sizeof formatRows / sizeof formatRows[0];
    for (size_t i = 0; i < n; i++)
        s += (i == 0 ? "" : i + 1 == n ? last : sep) + std::string(formatRows[i].name);
    return s;
}

// The folder part is cut off first, so "out.v2/part" has no ending and gives DXF. Rows not marked
// desktop count only when drawings is set.
OutFormat formatOfName(const char *path, bool drawings)
{
    const char *name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char *dot = std::strrchr(name, '.');
    const char *ext = dot ? dot + 1 : "";
    for (const FormatRow &r : formatRows)
        for (const char *const *e = r.endings; *e && (r.desktop || drawings); e++)
            if (lstrcmpA(ext, *e) == 0)
                return r.format;
    return FormatDxf;
}
