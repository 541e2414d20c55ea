// The output formats in one table: the name --format takes, the name endings that
// ask for each, what each takes, and its writer. Save As's name rule, the
// exporter's --format, its help and refusals and the writing of a file all read it.
#pragma once
#include <functional>
#include <string>

#include "base/sink.h"
#include "export/outfile.h"
#include "geometry/figure.h"

// The formats, by the exporter's one-letter codes.
enum OutFormat : char {
    FormatDxf = 'd',
    FormatBmp = 'b',
    FormatSvg = 's',
    FormatCsv = 'c',
    FormatStep = 'p',
    FormatStl = 'l',
};

// What a writer writes and where: the output (the file of the save unless told),
// the kept figure (null: the traces of the current state, as Save As writes them),
// the options that shape the file, the picture of the window's drawing area (the
// BMP writer writes it to hFile, the file of the save) and the bytes of a solid
// file made beforehand.
struct WriteJob {
    Sink out = fileSink;
    const Figure *fig = nullptr;
    bool layers = false, inches = false;
    std::function<int()> picture; // writes the BMP; 0 when every byte arrived
    const std::string *bytes = nullptr;
};

struct FormatRow {
    OutFormat format;
    const char *name;       // as --format takes it
    const char *what;       // the kind of file, in the exporter's messages
    const char *endings[3]; // the texts after the name's last dot that ask for it (null-ended)
    bool desktop;           // Save As writes it too
    bool drawing;           // takes offsets, parts, arcs and units, as the drawings do
    bool layers;            // puts its parts on layers
    bool solid;             // solids of a thickness, made by zirkora-solid
    int (*write)(const WriteJob &job); // 0 when every byte reached job.out, else -1
};

extern const FormatRow formatRows[6];

const FormatRow &formatRow(OutFormat f);
// The row --format names; null for none.
const FormatRow *formatNamed(const char *name);
// The names in the table's order, joined by sep, the last two by last
// ("dxf|bmp|...|stl", "dxf, bmp, ... or stl").
std::string formatNames(const char *sep, const char *last);

// The format a file's name asks for: the text after the last dot of the name's
// last part; "bmp" or "BMP" a BMP, anything else a DXF. With `drawings` also the
// exporter's further formats by their endings.
OutFormat formatOfName(const char *path, bool drawings);
