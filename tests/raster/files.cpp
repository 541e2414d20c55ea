// Output files and memory blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/time.h>
#include <thread>
#include <vector>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "support/folder.h"

namespace {

std::string tmp(const char *name) { return std::string(ZIRKORA_TEST_TMP) + "/files_" + name; }

std::string slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

HANDLE create(const std::string &path, DWORD disposition = CREATE_ALWAYS)
{
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(Files, WriteReplaceAndClose)
{
    std::string p = tmp("replace");
    HANDLE h = create(p);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_NE(h, nullptr);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(slurp(p), "hello world");
    h = create(p); // replaces and empties
    EXPECT_TRUE(WriteFile(h, "hi", 2, &n, nullptr));
    EXPECT_TRUE(WriteFile(h, "", 0, &n, nullptr));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(slurp(p), "hi");
    // A closed handle is no longer one.
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_TRUE(DeleteFileA(p.c_str()));
    EXPECT_FALSE(DeleteFileA(p.c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

void put(const std::string &path, const char *text) { std::ofstream(path) << text; }

// A replacement takes the name only when it is complete: before the close, after
// a failed write and after giving up, the name holds the old content; the old
// file's permissions carry over; nothing else is left in the folder.
TEST(Files, ReplacementTakesTheNameOnlyWhenComplete)
{
    std::string dir = tmp("replacing");
    mkdir(dir.c_str(), 0777);
    std::string p = dir + "/rotor.dxf";
    put(p, "old");
    chmod(p.c_str(), 0604);
    enum { Close, FailedWrite, Abandon } const ends[] = {Close, FailedWrite, Abandon};
    for (auto end : ends) {
        HANDLE h = create(p);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD n = 0;
        std::string big(4096, 'x');
        if (end == FailedWrite) {
            struct rlimit was;
            getrlimit(RLIMIT_FSIZE, &was);
            struct rlimit cap = {1000, was.rlim_max}; // the soft limit alone can be raised again
            setrlimit(RLIMIT_FSIZE, &cap);
            EXPECT_FALSE(WriteFile(h, big.data(), (DWORD)big.size(), &n, nullptr));
            setrlimit(RLIMIT_FSIZE, &was);
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_DISK_FULL);
            EXPECT_TRUE(WriteFile(h, "new", 3, &n, nullptr)); // later writes cannot mend it
        } else {
            EXPECT_TRUE(WriteFile(h, "new", 3, &n, nullptr));
        }
        EXPECT_EQ(slurp(p), "old");
        if (end == Close) {
            EXPECT_TRUE(CloseHandle(h));
            EXPECT_EQ(slurp(p), "new");
            struct stat st = {};
            stat(p.c_str(), &st);
            EXPECT_EQ(st.st_mode & 0777, 0604u);
            put(p, "old");
        } else if (end == FailedWrite) {
            EXPECT_FALSE(CloseHandle(h));
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_DISK_FULL);
        } else {
            EXPECT_TRUE(AbandonFile(h));
            EXPECT_FALSE(AbandonFile(h));
        }
        EXPECT_EQ(slurp(p), "old") << end;
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"rotor.dxf"})) << end;
    }
    // Given up before it had a name of its own: no file at all.
    std::string fresh = dir + "/new.dxf";
    HANDLE h = create(fresh);
    EXPECT_TRUE(AbandonFile(h));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"rotor.dxf"}));
    unlink(p.c_str());
    rmdir(dir.c_str());
}

// Through a link the file it names is replaced and the link stays a link; a device
// is written as it is.
TEST(Files, ReplacementThroughLinksAndDevices)
{
    std::string target = tmp("link_target"), link = tmp("link"), chain = tmp("link_chain");
    unlink(target.c_str());
    unlink(link.c_str());
    unlink(chain.c_str());
    ASSERT_EQ(symlink("files_link_target", link.c_str()), 0); // relative, as users make them
    ASSERT_EQ(symlink(link.c_str(), chain.c_str()), 0);
    for (const char *content : {"made", "replaced"}) {
        HANDLE h = create(chain);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD n = 0;
        EXPECT_TRUE(WriteFile(h, content, (DWORD)std::strlen(content), &n, nullptr));
        EXPECT_TRUE(CloseHandle(h));
        struct stat st = {};
        EXPECT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(lstat(chain.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(slurp(target), content);
    }
    unlink(chain.c_str());
    unlink(link.c_str());
    unlink(target.c_str());

    HANDLE h = create("/dev/null");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_TRUE(CloseHandle(h));
    struct stat st = {};
    EXPECT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A name of one of the process's own descriptors writes to that descriptor as it
// is: appended where it appends, into a pipe, the descriptor left open; one open
// only for reading is refused.
TEST(Files, DescriptorNamesWriteTheDescriptor)
{
    std::string log = tmp("descriptor.log");
    put(log, "earlier\n");
    int appending = open(log.c_str(), O_WRONLY | O_APPEND);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    for (int fd : {appending, p[1]})
        for (const char *folder : {"/proc/self/fd/", "/dev/fd/"}) {
            std::string name = folder + std::to_string(fd);
            HANDLE h = create(name);
            ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
            DWORD n = 0;
            EXPECT_TRUE(WriteFile(h, "new\n", 4, &n, nullptr)) << name;
            EXPECT_TRUE(CloseHandle(h));
            EXPECT_GE(fcntl(fd, F_GETFD), 0) << "the descriptor was closed";
        }
    close(appending);
    close(p[1]);
    EXPECT_EQ(slurp(log), "earlier\nnew\nnew\n");
    char buf[64] = {};
    EXPECT_EQ(read(p[0], buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "new\nnew\n");
    close(p[0]);

    int reading = open(log.c_str(), O_RDONLY);
    EXPECT_EQ(create("/proc/self/fd/" + std::to_string(reading)), INVALID_HANDLE_VALUE);
    close(reading);
    EXPECT_EQ(slurp(log), "earlier\nnew\nnew\n");
    unlink(log.c_str());
}

// Opening a named pipe never waits: without a reader it is refused at once, with
// one it is written; when the reader goes away the write fails and the process
// goes on, with no SIGPIPE left pending.
TEST(Files, NamedPipesNeverWaitNorEndTheProcess)
{
    std::string fifo = tmp("named_pipe");
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(create(fifo), INVALID_HANDLE_VALUE);
    EXPECT_EQ(errno, ENXIO);

    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    HANDLE h = create(fifo);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));
    char buf[8] = {};
    EXPECT_EQ(read(reader, buf, sizeof buf), 3);
    close(reader);
    std::string big(1 << 20, 'x'); // the write waits for room, as any write does
    EXPECT_FALSE(WriteFile(h, big.data(), (DWORD)big.size(), &n, nullptr));
    EXPECT_EQ(errno, EPIPE);
    CloseHandle(h);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    struct stat st = {};
    EXPECT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    unlink(fifo.c_str());
}

// A socket's name is connected to and written, never replaced by a file.
TEST(Files, SocketIsWrittenInPlace)
{
    std::string path = tmp("socket");
    unlink(path.c_str());
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof a.sun_path);
    std::strcpy(a.sun_path, path.c_str());
    ASSERT_EQ(bind(listener, (struct sockaddr *)&a, sizeof a), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    HANDLE h = create(path);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));
    EXPECT_TRUE(CloseHandle(h));
    int peer = accept(listener, nullptr, nullptr);
    char buf[8] = {};
    EXPECT_EQ(read(peer, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "abc");
    close(peer);
    close(listener);
    struct stat st = {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // No one listens any more: refused, and the name stays a socket's.
    EXPECT_EQ(create(path), INVALID_HANDLE_VALUE);
    EXPECT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    unlink(path.c_str());
}

// A file with a second name is refused: a replacement would leave the old content
// under the other name. Both keep it, and nothing is left beside them.
TEST(Files, HardLinkedFileIsRefused)
{
    std::string dir = tmp("hard_links");
    mkdir(dir.c_str(), 0777);
    std::string a = dir + "/a.dxf", b = dir + "/b.dxf";
    put(a, "old");
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    EXPECT_EQ(create(a), INVALID_HANDLE_VALUE);
    EXPECT_EQ(slurp(a), "old");
    EXPECT_EQ(slurp(b), "old");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a.dxf", "b.dxf"}));
    unlink(b.c_str());
    HANDLE h = create(a); // one name again: replaced as usual
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(slurp(a), "");
    unlink(a.c_str());
    rmdir(dir.c_str());
}

// In a child process: `body` runs, then the child ends with status 0; the status
// as waitpid gives it.
int inChild(const std::function<void()> &body)
{
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    return st;
}

// A stop signal during the hold is noted, not acted on; the release then ends the
// process by it. An ignored one changes nothing, a handler of the program's own
// stays in place.
TEST(Files, StopSignalsWaitForTheHoldsEnd)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        int st = inChild([sig] {
            HoldStops();
            kill(getpid(), sig);
            if (StopNoted() != sig)
                _exit(3);
            ReleaseStops();
            _exit(4); // not reached: the signal ends the process
        });
        EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == sig) << sig << " " << st;
        st = inChild([sig] {
            signal(sig, SIG_IGN);
            HoldStops();
            kill(getpid(), sig);
            ReleaseStops();
            if (StopNoted() || signal(sig, SIG_DFL) != SIG_IGN)
                _exit(3);
        });
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << sig << " " << st;
        static volatile sig_atomic_t handled;
        st = inChild([sig] {
            signal(sig, [](int) { handled = 1; });
            HoldStops();
            kill(getpid(), sig);
            ReleaseStops();
            if (!handled || StopNoted())
                _exit(3);
        });
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << sig << " " << st;
    }
}

// Another user's file that this user may write, in a folder (sticky or not) that
// lets a new file in: a replacement could not give the file back to its owner, so
// it is refused; the file keeps its content and nothing is left beside it.
TEST(Files, OwnerThatCannotBeGivenBackIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user, which only the superuser makes";
    for (mode_t folderMode : {01777, 0777}) {
        std::string dir = tmp("owners");
        mkdir(dir.c_str(), 0777);
        chmod(dir.c_str(), folderMode);
        std::string p = dir + "/shared.dxf";
        put(p, "old");
        chmod(p.c_str(), 0666);
        int st = inChild([&] {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            HANDLE h = create(p);
            _exit(h == INVALID_HANDLE_VALUE && errno == EPERM ? 0 : 3);
        });
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << folderMode << " " << st;
        EXPECT_EQ(slurp(p), "old");
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"shared.dxf"}));
        unlink(p.c_str());
        rmdir(dir.c_str());
    }
}

TEST(Files, MemoryFileCollectsTheWrites)
{
    std::string sink = "before:";
    HANDLE h = CreateMemoryFile(&sink);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "ab", 2, &n, nullptr));
    EXPECT_EQ(n, 2u);
    EXPECT_TRUE(WriteFile(h, "c\0d", 3, &n, nullptr));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(sink, std::string("before:abc\0d", 12));
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_EQ(CreateMemoryFile(nullptr), INVALID_HANDLE_VALUE);
}

TEST(Files, CreationFailuresAndTheirCodes)
{
    std::string p = tmp("exists");
    HANDLE h = create(p);
    CloseHandle(h);
    struct Case {
        std::string name;
        DWORD disposition;
        DWORD error;
    } cases[] = {
        {p, CREATE_NEW, ERROR_FILE_EXISTS},
        {tmp("missing"), OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {tmp("no_such_dir/x.bmp"), CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {p + "/below_a_file", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {ZIRKORA_TEST_TMP, CREATE_ALWAYS, ERROR_ACCESS_DENIED}, // a folder
        {"", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {p, 77, ERROR_INVALID_PARAMETER},
    };
    for (const Case &c : cases) {
        SetLastError(0);
        EXPECT_EQ(create(c.name, c.disposition), INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    DeleteFileA(p.c_str());
}

TEST(Files, ReadOnlyFolderIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    std::string dir = tmp("ro_dir");
    mkdir(dir.c_str(), 0555);
    chmod(dir.c_str(), 0555);
    EXPECT_EQ(create(dir + "/x.dxf"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    rmdir(dir.c_str());
}

TEST(Files, NewFileFollowsTheUmask)
{
    std::string p = tmp("mode");
    mode_t old = umask(027);
    HANDLE h = create(p);
    umask(old);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    struct stat st = {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    DeleteFileA(p.c_str());
}

TEST(Files, FullDeviceIsReported)
{
    HANDLE h = CreateFileA("/dev/full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 99;
    EXPECT_FALSE(WriteFile(h, "abc", 3, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_DISK_FULL);
    EXPECT_TRUE(CloseHandle(h));
}

void onAlarm(int) {}

// Writes into a slow pipe while a timer keeps interrupting: the write comes back
// short or with EINTR many times, and every byte must still arrive, in order.
TEST(Files, InterruptedAndShortWritesAreCompleted)
{
    std::string fifo = tmp("fifo");
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<unsigned char> data(4 << 20);
    for (size_t i = 0; i < data.size(); i++)
        data[i] = (unsigned char)(i * 2654435761u >> 13);

    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr); // the reader never sees the signal
    std::vector<unsigned char> got;
    std::thread reader([&] {
        int fd = open(fifo.c_str(), O_RDONLY);
        unsigned char buf[4096];
        for (;;) {
            ssize_t k = read(fd, buf, sizeof buf);
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0)
                break;
            got.insert(got.end(), buf, buf + k);
        }
        close(fd);
    });
    pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
    struct sigaction sa = {}, old = {};
    sa.sa_handler = onAlarm; // no SA_RESTART: the write is interrupted
    sigaction(SIGALRM, &sa, &old);
    itimerval every = {{0, 200}, {0, 200}}, off = {};
    setitimer(ITIMER_REAL, &every, nullptr);

    HANDLE h = CreateFileA(fifo.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    BOOL ok = WriteFile(h, data.data(), (DWORD)data.size(), &n, nullptr);
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &old, nullptr);
    CloseHandle(h);
    reader.join();
    unlink(fifo.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(n, data.size());
    EXPECT_TRUE(got == data);
}

TEST(Files, BadHandles)
{
    const HANDLE bad[] = {nullptr, INVALID_HANDLE_VALUE, (HANDLE)(uintptr_t)3, (HANDLE)(uintptr_t)0x4600000000000001};
    DWORD n = 5;
    for (HANDLE h : bad) {
        EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        EXPECT_FALSE(CloseHandle(h));
    }
}

TEST(Files, MemoryBlocksAndStrings)
{
    unsigned char *p = (unsigned char *)GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 4096);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 4096; i++)
        ASSERT_EQ(p[i], 0);
    EXPECT_EQ(GlobalFree(p), nullptr);
    void *z = GlobalAlloc(GPTR, 0);
    EXPECT_NE(z, nullptr);
    GlobalFree(z);
    EXPECT_EQ(GlobalAlloc(GPTR, (size_t)-1), nullptr);
    EXPECT_EQ(GlobalAlloc(GPTR, (size_t)1 << 50), nullptr);

    EXPECT_EQ(lstrcmpA("bmp", "bmp"), 0);
    EXPECT_NE(lstrcmpA("bmp", "BMP"), 0);
    EXPECT_NE(lstrcmpA("Bmp", "bmp"), 0);
    EXPECT_LT(lstrcmpA("bm", "bmp"), 0);
    EXPECT_GT(lstrcmpA("dxf", "bmp"), 0);
    EXPECT_EQ(lstrlenA("ファイル"), 12); // bytes of UTF-8
    EXPECT_EQ(lstrlenA(nullptr), 0);
}

} // namespace
