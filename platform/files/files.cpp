// Output files on POSIX descriptors, behind checked handles like the raster's:
// a zero, made-up or closed handle fails with ERROR_INVALID_HANDLE, never crashes.
//
// A file created with CREATE_ALWAYS is written beside its name and takes the name
// only in CloseHandle, once every byte has arrived: until then, and for good when a
// write failed, the name holds what it held before. A device or pipe of that name
// is written as it is, a name of one of the process's own descriptors
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N) writes to that descriptor, and a link
// leads to the file it names.
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/files.h"

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

// Tag in the top byte (not a GDI handle, not INVALID_HANDLE_VALUE), 24 bits of
// generation, slot index + 1.
constexpr uintptr_t kTag = (uintptr_t)0x46 << 56;
constexpr uintptr_t kGenMask = 0xFFFFFF;

namespace {
struct FileSlot {
    uint32_t gen = 1;
    bool live = false;
    int fd = -1;
    std::string *mem = nullptr; // a memory file: the bytes are appended here
    std::string target;         // a replacement: the name it takes when closed
    std::string temp;           // its name meanwhile; empty while it has none
    bool stream = false;        // a pipe, socket or device: a reader may go away
    DWORD failed = 0;           // the first write error of a replacement
};
} // namespace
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
    if (!f.live || f.gen != ((v >> 32) & kGenMask))
        return nullptr;
    return &f;
}

HANDLE allocSlot(const FileSlot &fill)
{
    std::vector<FileSlot> &s = slots();
    size_t idx = 0;
    while (idx < s.size() && s[idx].live)
        idx++;
    if (idx == s.size())
        s.emplace_back();
    uint32_t gen = s[idx].gen;
    s[idx] = fill;
    s[idx].gen = gen;
    s[idx].live = true;
    lastError = ERROR_SUCCESS;
    return (HANDLE)(kTag | ((uintptr_t)(gen & kGenMask) << 32) | (uintptr_t)(idx + 1));
}

void freeSlot(FileSlot *f)
{
    uint32_t gen = (f->gen + 1) & kGenMask;
    *f = FileSlot{};
    f->gen = gen ? gen : 1;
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

HANDLE failOpen(int e, bool creating)
{
    // When creating, a missing name can only be a missing folder on the way.
    lastError = e == ENOENT && creating ? ERROR_PATH_NOT_FOUND : errorOf(e);
    errno = e;
    return INVALID_HANDLE_VALUE;
}

int openRetrying(const char *name, int oflags, mode_t mode)
{
    int fd;
    do
        fd = ::open(name, oflags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::string folderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const char *openable(const std::string &folder) { return folder.empty() ? "." : folder.c_str(); }

// The descriptor a name of the process's own descriptor table stands for
// (/proc/self/fd/N, /dev/fd/N and /dev/stdout lead there), else -1. Its link
// names the file behind the descriptor, or "pipe:[...]" for a pipe: following it
// would open another file than the one the descriptor has, at another offset and
// without its appending.
int descriptorOf(const std::string &p)
{
    static const std::string own = [] {
        char real[PATH_MAX];
        return ::realpath("/proc/self/fd", real) ? std::string(real) + "/" : std::string("/proc/self/fd/");
    }();
    std::string folder = folderOf(p), base = p.substr(folder.size());
    if (base.empty() || base.size() > 9 || base.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    char real[PATH_MAX];
    if (!::realpath(openable(folder), real) || std::string(real) + "/" != own)
        return -1;
    return std::stoi(base);
}

// The file a name stands for, through any links: its path and, when it exists,
// what it is; *fd the descriptor when the name is one of the process's own (then
// nothing else is set). 0 or an errno.
int resolve(const char *name, std::string *path, struct stat *st, bool *exists, int *fd)
{
    std::string p = name;
    *fd = -1;
    for (int hops = 0;; hops++) {
        if ((*fd = descriptorOf(p)) >= 0)
            return 0;
        if (::lstat(p.c_str(), st) != 0) {
            if (errno != ENOENT)
                return errno;
            *exists = false;
            *path = p;
            return 0;
        }
        if (!S_ISLNK(st->st_mode)) {
            *exists = true;
            *path = p;
            return 0;
        }
        if (hops == 40)
            return ELOOP;
        char to[PATH_MAX];
        ssize_t n = ::readlink(p.c_str(), to, sizeof to - 1);
        if (n < 0)
            return errno;
        p = to[0] == '/' ? std::string(to, (size_t)n) : folderOf(p) + std::string(to, (size_t)n);
    }
}

// A name beside `target` that nothing has: a dot, the target's own name and a
// random tail.
std::string besideName(const std::string &target)
{
    static unsigned counter;
    std::string base = target.substr(folderOf(target).size()).substr(0, 200);
    char tail[32];
    unsigned long r = (unsigned long)::getpid() * 2654435761u ^ (unsigned long)std::time(nullptr) ^ ++counter * 40503u;
    std::snprintf(tail, sizeof tail, ".%08lx.part", r & 0xFFFFFFFFul);
    return folderOf(target) + "." + base + tail;
}

// Opens the new content's file in the target's folder: nameless where the file
// system allows it, so that an ended process leaves nothing behind; else under a
// name of its own (`*temp`). Mode 0666 less the umask, as any new file. fd or -1.
int openBeside(const std::string &target, std::string *temp)
{
    static const bool procFds = ::access("/proc/self/fd", X_OK) == 0; // needed to name it later
    if (procFds) {
        int fd = openRetrying(openable(folderOf(target)), O_TMPFILE | O_WRONLY, 0666);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
    for (int tries = 0; tries < 100; tries++) {
        *temp = besideName(target);
        int fd = openRetrying(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes to one of the process's own descriptors as it is: a copy of it, so
// that closing the handle leaves the descriptor open, with its offset and its
// appending.
HANDLE openDescriptor(int fd)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return failOpen(errno, false);
    if ((flags & O_ACCMODE) == O_RDONLY)
        return failOpen(EBADF, false);
    FileSlot f;
    f.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    f.stream = true;
    return f.fd < 0 ? failOpen(errno, false) : allocSlot(f);
}

// A socket's name is not opened but connected to, as a stream, never waiting: a
// listener whose queue is full is refused. fd or -1.
int connectTo(const std::string &path)
{
    struct sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    if (path.size() >= sizeof a.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && ::connect(fd, (const struct sockaddr *)&a, sizeof a) != 0) {
        int e = errno;
        ::close(fd);
        errno = e == EINPROGRESS ? EAGAIN : e;
        return -1;
    }
    return fd;
}

// A device, a named pipe or a socket takes the bytes as they come, in place.
// Opening never waits: a pipe without a reader is refused at once. The name must
// still lead to what was looked at, never to a file that took its place meanwhile.
HANDLE openInPlace(const std::string &path, const struct stat &seen)
{
    FileSlot f;
    bool socket = S_ISSOCK(seen.st_mode);
    f.fd = socket ? connectTo(path) : openRetrying(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0);
    if (f.fd < 0)
        return failOpen(errno, false);
    struct stat st;
    int e = ::fstat(f.fd, &st) != 0                                          ? errno
            : !socket && (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) ? EAGAIN
                                                                              : 0;
    int flags = e ? -1 : ::fcntl(f.fd, F_GETFL);
    if (!e && (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        e = errno;
    if (e) {
        ::close(f.fd);
        return failOpen(e, false);
    }
    f.stream = true;
    return allocSlot(f);
}

// A file with a second name is refused before a byte is written: the replacement
// would take one name and leave the old content under the other. 0 or an errno.
int keepable(const struct stat &st)
{
    return st.st_nlink > 1 ? EMLINK : 0;
}

// The new content keeps the owner and the permissions of the file it replaces; an
// owner the process may not give back is refused. 0 or an errno.
int keepOwnerAndMode(int fd, const struct stat &st)
{
    // Only what differs is changed: some file systems refuse any change of owner.
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return errno;
    if ((now.st_uid != st.st_uid || now.st_gid != st.st_gid) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        return errno;
    if ((now.st_mode & 07777) != (st.st_mode & 07777) && ::fchmod(fd, st.st_mode & 07777) != 0)
        return errno;
    return 0;
}

HANDLE createReplacement(const char *name)
{
    size_t len = std::strlen(name);
    if (name[len - 1] == '/') // a folder's name, which a file cannot take
        return failOpen(EISDIR, true);
    FileSlot f;
    struct stat st;
    bool exists = false;
    int own = -1;
    if (int e = resolve(name, &f.target, &st, &exists, &own))
        return failOpen(e, true);
    if (own >= 0)
        return openDescriptor(own);
    if (exists && S_ISDIR(st.st_mode))
        return failOpen(EISDIR, true);
    if (exists && !S_ISREG(st.st_mode))
        return openInPlace(f.target, st);
    // A file the user may not write stays as it is, although its folder would
    // let a new one take its name.
    if (exists && ::faccessat(AT_FDCWD, f.target.c_str(), W_OK, AT_EACCESS) != 0)
        return failOpen(errno, true);
    if (int e = exists ? keepable(st) : 0)
        return failOpen(e, true);
    f.fd = openBeside(f.target, &f.temp);
    if (f.fd < 0)
        return failOpen(errno, true);
    if (int e = exists ? keepOwnerAndMode(f.fd, st) : 0) {
        ::close(f.fd);
        if (!f.temp.empty())
            ::unlink(f.temp.c_str());
        return failOpen(e, true);
    }
    return allocSlot(f);
}

// Gives a nameless file a name beside its target. 0 or an errno.
int nameIt(FileSlot *f)
{
    char fdPath[64];
    std::snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", f->fd);
    for (int tries = 0; tries < 100; tries++) {
        f->temp = besideName(f->target);
        if (::linkat(AT_FDCWD, fdPath, AT_FDCWD, f->temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    int e = errno;
    f->temp.clear();
    return e;
}

void syncFolder(const std::string &target)
{
    int dfd = openRetrying(openable(folderOf(target)), O_RDONLY | O_DIRECTORY, 0);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// The complete new content takes the target's name. 0 or an errno; on failure
// nothing of it is left.
int putInPlace(FileSlot *f)
{
    int e = 0;
    if (::fsync(f->fd) != 0 && errno != EINVAL) // EINVAL: a file system without syncing
        e = errno;
    if (!e && f->temp.empty())
        e = nameIt(f);
    if (::close(f->fd) != 0 && errno != EINTR && !e)
        e = errno;
    f->fd = -1;
    if (!e && ::rename(f->temp.c_str(), f->target.c_str()) != 0)
        e = errno;
    if (e && !f->temp.empty())
        ::unlink(f->temp.c_str());
    if (!e)
        syncFolder(f->target);
    return e;
}

// Writes all n bytes, again after an interruption or a short write.
DWORD writeAll(int fd, const char *p, DWORD n, DWORD *done)
{
    while (*done < n) {
        ssize_t k = ::write(fd, p + *done, n - *done);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return errorOf(errno);
        if (k == 0) // no progress and no error: treat as a full device
            return ERROR_DISK_FULL;
        *done += (DWORD)k;
    }
    return ERROR_SUCCESS;
}

// A pipe or socket whose reader went away fails the write with EPIPE, and raises
// SIGPIPE, which would end the program: the signal is held for this thread while
// it writes and taken back, so the failure is reported like any other.
DWORD writeStream(int fd, const char *p, DWORD n, DWORD *done)
{
    sigset_t pipeSig, before, pending;
    sigemptyset(&pipeSig);
    sigaddset(&pipeSig, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSig, &before);
    sigpending(&pending);
    bool already = sigismember(&pending, SIGPIPE);
    DWORD err = writeAll(fd, p, n, done);
    int e = errno;
    if (err && e == EPIPE && !already) {
        const struct timespec now = {0, 0};
        while (sigtimedwait(&pipeSig, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = e;
    return err;
}

} // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD err) { lastError = err; }

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPVOID security, DWORD disposition,
                   DWORD flags, HANDLE templ)
{
    // Writing past a file size limit fails the write instead of ending the process.
    static const bool sizeLimitFails = signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)sizeLimitFails;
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
    case CREATE_ALWAYS:
        if (wr && !rd)
            return createReplacement(name);
        oflags |= O_CREAT | O_TRUNC;
        break;
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case OPEN_EXISTING: break;
    default: lastError = ERROR_INVALID_PARAMETER; return INVALID_HANDLE_VALUE;
    }
    FileSlot f;
    f.fd = openRetrying(name, oflags, 0666); // the umask narrows the mode
    if (f.fd < 0)
        return failOpen(errno, oflags & O_CREAT);
    struct stat st;
    f.stream = ::fstat(f.fd, &st) == 0 && !S_ISREG(st.st_mode);
    return allocSlot(f);
}

HANDLE CreateMemoryFile(std::string *sink)
{
    if (!sink) {
        lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    FileSlot f;
    f.mem = sink;
    return allocSlot(f);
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
    if (f->mem) {
        f->mem->append(p, n);
        if (written)
            *written = n;
        lastError = ERROR_SUCCESS;
        return TRUE;
    }
    DWORD done = 0, err = f->stream ? writeStream(f->fd, p, n, &done) : writeAll(f->fd, p, n, &done);
    if (written)
        *written = done;
    if (err && !f->failed)
        f->failed = err; // a replacement with a hole never takes the name
    if (err)
        return fail(err);
    lastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL CloseHandle(HANDLE h)
{
    FileSlot *f = lookup(h);
    if (!f)
        return fail(ERROR_INVALID_HANDLE);
    if (!f->target.empty()) {
        DWORD failed = f->failed;
        if (failed) {
            AbandonFile(h);
            return fail(failed);
        }
        int e = putInPlace(f);
        freeSlot(f);
        if (e) {
            errno = e;
            return fail(errorOf(e));
        }
        lastError = ERROR_SUCCESS;
        return TRUE;
    }
    int fd = f->fd;
    freeSlot(f);
    // The descriptor is released even when close reports an error (a network file
    // system or a full disk may report a lost write only here); the error is
    // still the caller's to report. EINTR is not retried: the descriptor is gone.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        return fail(errorOf(errno));
    lastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL AbandonFile(HANDLE h)
{
    FileSlot *f = lookup(h);
    if (!f)
        return fail(ERROR_INVALID_HANDLE);
    if (f->fd >= 0)
        ::close(f->fd);
    if (!f->temp.empty())
        ::unlink(f->temp.c_str());
    freeSlot(f);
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
