// Writing one output file, for Save As and the exporter alike: the sequence that
// makes the file, lets a writer fill it and puts it in place whole or not at all.
#pragma once
#include <functional>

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
