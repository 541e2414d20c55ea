// Output files on POSIX descriptors, behind checked handles like the raster's:
// a zero, made-up or closed handle fails with ERROR_INVALID_HANDLE, never crashes.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/files.h"

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

// Tag in the top byte (not a GDI handle, not INVALID_HANDLE_VALUE), 24 bits of
// generation, slot index + 1.
constexpr uintptr_t kTag = (uintptr_t)0x46 << 56;
constexpr uintptr_t kGenMask = 0xFFFFFF;

struct FileSlot {
    uint32_t gen = 1;
    int fd = -1;
};
std::vector<FileSlot> &slots()
{
    static std::vector<FileSlot> s;
    return s;
}

FileSlot *lookup(HANDLE h)
{
    uintptr_t v = (uintptr_t)h;
    if ((v & ~(((uintptr_t)1 << 56) - 1)) != kTag)
        return nullptr;
    uint32_t idx1 = (uint32_t)(v & 0xFFFFFFFF);
    std::vector<FileSlot> &s = slots();
    if (idx1 == 0 || idx1 > s.size())
        return nullptr;
    FileSlot &f = s[idx1 - 1];
    if (f.fd < 0 || f.gen != ((v >> 32) & kGenMask))
        return nullptr;
    return &f;
}

DWORD errorOf(int e)
{
    switch (e) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_WRITE_FAULT;
    default: return ERROR_ACCESS_DENIED; // EACCES, EPERM, EROFS, EISDIR, ETXTBSY ...
    }
}

BOOL fail(DWORD err)
{
    lastError = err;
    return FALSE;
}

} // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD err) { lastError = err; }

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPVOID security, DWORD disposition,
                   DWORD flags, HANDLE templ)
{
    if (!name || !*name) {
        lastError = !name ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    int oflags;
    bool rd = access & GENERIC_READ, wr = access & GENERIC_WRITE;
    if (rd && wr)
        oflags = O_RDWR;
    else if (wr)
        oflags = O_WRONLY;
    else
        oflags = O_RDONLY;
    switch (disposition) {
    case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case OPEN_EXISTING: break;
    default: lastError = ERROR_INVALID_PARAMETER; return INVALID_HANDLE_VALUE;
    }
    int fd;
    do
        fd = ::open(name, oflags | O_CLOEXEC, 0666); // the umask narrows the mode
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // When creating, a missing name can only be a missing folder on the way.
        lastError = errno == ENOENT && (oflags & O_CREAT) ? ERROR_PATH_NOT_FOUND : errorOf(errno);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<FileSlot> &s = slots();
    size_t idx = 0;
    while (idx < s.size() && s[idx].fd >= 0)
        idx++;
    if (idx == s.size())
        s.emplace_back();
    s[idx].fd = fd;
    lastError = ERROR_SUCCESS;
    return (HANDLE)(kTag | ((uintptr_t)(s[idx].gen & kGenMask) << 32) | (uintptr_t)(idx + 1));
}

BOOL WriteFile(HANDLE h, const void *data, DWORD n, DWORD *written, LPVOID overlapped)
{
    if (written)
        *written = 0;
    FileSlot *f = lookup(h);
    if (!f)
        return fail(ERROR_INVALID_HANDLE);
    if (!data && n > 0)
        return fail(ERROR_INVALID_PARAMETER);
    const char *p = (const char *)data;
    DWORD done = 0;
    while (done < n) {
        ssize_t k = ::write(f->fd, p + done, n - done);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            if (written)
                *written = done;
            return fail(errorOf(e));
        }
        if (k == 0) { // no progress and no error: treat as a full device
            if (written)
                *written = done;
            return fail(ERROR_DISK_FULL);
        }
        done += (DWORD)k;
    }
    if (written)
        *written = done;
    lastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL CloseHandle(HANDLE h)
{
    FileSlot *f = lookup(h);
    if (!f)
        return fail(ERROR_INVALID_HANDLE);
    int fd = f->fd;
    f->fd = -1;
    f->gen = (f->gen + 1) & kGenMask;
    if (!f->gen)
        f->gen = 1;
    // The descriptor is released even when close reports an error (a network file
    // system or a full disk may report a lost write only here); the error is
    // still the caller's to report. EINTR is not retried: the descriptor is gone.
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errorOf(errno));
    lastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL DeleteFileA(LPCSTR name)
{
    if (!name)
        return fail(ERROR_INVALID_PARAMETER);
    if (::unlink(name) != 0)
        return fail(errorOf(errno));
    lastError = ERROR_SUCCESS;
    return TRUE;
}
