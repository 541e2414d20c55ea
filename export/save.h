// Writing one output file, for Save As and the exporter alike: the format its
// name asks for, and the sequence that makes the file, lets a writer fill it and
// puts it in place whole or not at all.
#pragma once
#include <functional>

// The formats, by the exporter's one-letter codes.
enum OutFormat : char {
    FormatDxf = 'd',
    FormatBmp = 'b',
    FormatSvg = 's',
    FormatCsv = 'c',
    FormatStep = 'p',
    FormatStl = 'l',
    Format3mf = '3',
};

// The format a file's name asks for: the text after the last dot of the name's
// last part; "bmp" or "BMP" a BMP, anything else a DXF. With `drawings` also
// "svg" an SVG, "csv" a CSV, "step" or "stp" a STEP, "stl" an STL and "3mf" a 3MF
// file (the exporter's further outputs).
OutFormat formatOfName(const char *path, bool drawings);

// How a save ended, and the system's reason (errno) when it failed.
enum SaveEnd { Saved, NotCreated, NotWritten };
struct SaveResult {
    SaveEnd end;
    int err;
};

// Makes the file `name` ("-" is standard output), lets `write` fill hFile (0 when
// every byte arrived) and closes it: the name then holds the whole new content,
// or, after any failure, what it held before. SIGINT, SIGTERM and SIGHUP wait
// from before the new file exists until it took the name or is gone; one that
// came meanwhile drops the file and then ends the process as it would have.
SaveResult saveFile(const char *name, const std::function<int()> &write);
