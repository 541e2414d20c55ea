// Memory blocks and the two string helpers.
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace {
// No block of the program comes near this; a larger request is a wrong size.
constexpr size_t kMaxBlock = (size_t)1 << 34;
}

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    size_t n = bytes ? bytes : 1; // an empty block is still a distinct block
    void *p = (flags & GMEM_ZEROINIT) ? std::calloc(1, n) : std::malloc(n);
    if (!p)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return p;
}

HGLOBAL GlobalFree(HGLOBAL mem)
{
    std::free(mem);
    return nullptr;
}

// Compares byte by byte (the program only asks whether two texts are equal);
// a null text sorts before every other.
int lstrcmpA(LPCSTR a, LPCSTR b)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    int c = std::strcmp(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int lstrlenA(LPCSTR s) { return s ? (int)std::strlen(s) : 0; }
