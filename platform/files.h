// File and memory operations the writers use, on POSIX.
#pragma once
#include "wintypes.h"

#include <string>

#define GENERIC_WRITE 0x40000000
#define GENERIC_READ 0x80000000
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x80

#define GMEM_FIXED 0x0000
#define GMEM_ZEROINIT 0x0040
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_WRITE_FAULT 29
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112

// The name is a UTF-8 path. INVALID_HANDLE_VALUE on failure (GetLastError tells
// why, errno the system's reason).
// CREATE_ALWAYS for writing replaces a file without ever emptying it: the bytes go
// to a new file beside it, which takes the name (with the old file's owner and
// permissions) in CloseHandle, only when every write succeeded. A file the process
// may not write is refused, and so is one whose replacement could not keep what
// it is (a file with a second hard link, an owner the process may not give
// back); a link leads to the file it names and stays a link; a device, a named
// pipe or a socket is written as it is, and opening never waits (a pipe without
// a reader is refused); a name of one of the process's own descriptors (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N) writes to that descriptor as it is, whatever it
// has open. A reader that goes away fails the write; it does not end the process.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPVOID security, DWORD disposition,
                   DWORD flags, HANDLE templ);
// A handle whose writes are appended to *sink: a writer's output in memory.
HANDLE CreateMemoryFile(std::string *sink);
// Writes all n bytes or reports failure; *written holds what reached the file.
BOOL WriteFile(HANDLE h, const void *data, DWORD n, DWORD *written, LPVOID overlapped);
// Closes the handle; a replacement takes its name now. FALSE when a write or the
// replacement failed: the name then holds what it held before.
BOOL CloseHandle(HANDLE h);
// Closes the handle and drops what was written to a replacement: the name keeps
// what it held.
BOOL AbandonFile(HANDLE h);
BOOL DeleteFileA(LPCSTR name);

// Between HoldStops and ReleaseStops a stop signal (SIGINT, SIGTERM, SIGHUP)
// that would end the process is only noted, so that a replacement is completed
// or dropped before the process ends. A signal the process ignores or handles
// itself is left as it is. Holds nest.
void HoldStops();
// The stop signal noted since HoldStops, 0 when none came.
int StopNoted();
// Ends the hold. A stop noted meanwhile then ends the process, as it would have
// at once; when it returns the signal is pending behind the caller's mask.
void ReleaseStops();
DWORD GetLastError();
void SetLastError(DWORD err);

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalFree(HGLOBAL mem);

int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrlenA(LPCSTR s);
