// A writer's output caught in memory: every byte it writes to the sink it is given,
// or, for the DXF file's pieces, to an output of their own on that sink.
#pragma once
#include <functional>
#include <string>

#include "base/out.h"
#include "base/sink.h"
#include "export/outfile.h"
#include "platform/files.h"

inline std::string captured(const std::function<void(const Sink &)> &write)
{
    std::string s;
    write(memorySink(&s));
    return s;
}

inline std::string capturedOut(const std::function<void(Out &)> &write)
{
    return captured([&](const Sink &s) {
        Out o(s);
        write(o);
        outEnd(o);
    });
}

// What reaches hFile, the file of a save, while body runs: for the tests of what
// the pieces written to that file do, and of code that must leave it alone.
inline std::string reachingFile(const std::function<void()> &body)
{
    std::string s;
    hFile = CreateMemoryFile(&s);
    body();
    CloseHandle(hFile);
    hFile = INVALID_HANDLE_VALUE;
    return s;
}
