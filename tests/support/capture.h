// The output file caught in memory, for the tests of the writers: every byte that
// reaches hFile while a body runs.
#pragma once
#include <functional>
#include <string>

#include "export/outfile.h"
#include "platform/files.h"

inline std::string captured(const std::function<void()> &body)
{
    std::string s;
    hFile = CreateMemoryFile(&s);
    body();
    CloseHandle(hFile);
    hFile = INVALID_HANDLE_VALUE;
    return s;
}
