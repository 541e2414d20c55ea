#include "save/save.h"

#include <cerrno>
#include <cstring>

#include "export/outfile.h"
#include "platform/files.h"

// The new content's fate once the writer is done: put in place when whole and
// no stop came, else dropped.
static SaveResult finish(int written)
{
    int err = written == 0 ? 0 : errno ? errno : EIO;
    if (written == 0 && StopNoted())
        written = -1, err = EINTR;
    if (written != 0)
        AbandonFile(hFile);
    else if (!CloseHandle(hFile))
        written = -1, err = errno ? errno : EIO;
    hFile = INVALID_HANDLE_VALUE;
    return {written == 0 ? Saved : NotWritten, err};
}

SaveResult saveFile(const char *name, const std::function<int()> &write)
{
    HoldStops();
    errno = 0;
    hFile = CreateFileA(std::strcmp(name, "-") ? name : "/proc/self/fd/1", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    SaveResult r = {NotCreated, errno ? errno : EIO};
    if (hFile != INVALID_HANDLE_VALUE) {
        errno = 0;
        r = finish(write());
    }
    ReleaseStops();
    // Still here after a stop: the signal waits behind the caller's mask.
    if (r.end == Saved && StopNoted())
        r = {NotWritten, EINTR};
    return r;
}
