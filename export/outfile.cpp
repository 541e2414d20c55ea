/*
 * Passes sink writes to WriteFile on the current hFile.
 */
#include "export/outfile.h"

#include "platform/files.h"

HANDLE hFile = INVALID_HANDLE_VALUE;

static int toFile(void *, const char *p, size_t n)
{
    DWORD done = 0;
    BOOL ok = WriteFile(hFile, p, (DWORD)n, &done, nullptr);
    // A short write counts as failure too.
    return ok && done == n ? 0 : -1;
}

const Sink fileSink = {nullptr, toFile};
