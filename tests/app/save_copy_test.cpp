// Save As and Copy in the running program, driven through the real save dialog,
// its overwrite question and the message boxes as a user answers them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/curve_state.h"
#include "tests/app/harness.h"
#include "tests/support/bind_mount.h"
#include "tests/support/folder.h"
#include "ui/winmain.h"
#include "support/when_shown.h"

namespace {

std::string freshDir(const std::string &name)
{
    std::string d = std::string(ZIRKORA_TEST_TMP) + "/" + name;
    QDir(QString::fromStdString(d)).removeRecursively();
    QDir().mkpath(QString::fromStdString(d));
    return d;
}

// What the exporter writes for the program's default figure in mode "in".
std::string exporterDxf(const std::string &args)
{
    // Tests run side by side: each process has a name of its own.
    std::string out = std::string(ZIRKORA_TEST_TMP) + "/save_expected_" + std::to_string(getpid()) + ".dxf";
    std::string cmd = std::string(ZIRKORA_EXPORT_BIN) + " " + args + " -o " + out;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string s = slurp(out);
    unlink(out.c_str());
    return s;
}

// The BMP file of a picture, built from the layout of the format: the headers,
// then the rows bottom first as blue, green, red, each padded to 4 bytes.
std::string bmpOf(const std::vector<uint32_t> &px, int W, int H)
{
    int S = (3 * W + 3) / 4 * 4;
    std::string f(54 + (size_t)S * H, '\0');
    auto le = [&](int at, uint32_t v, int n) {
        for (int i = 0; i < n; i++)
            f[at + i] = (char)(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    le(2, (uint32_t)f.size(), 4);
    le(10, 54, 4), le(14, 40, 4), le(18, W, 4), le(22, H, 4), le(26, 1, 2), le(28, 24, 2);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            uint32_t c = px[(size_t)(H - 1 - y) * W + x];
            size_t at = 54 + (size_t)y * S + 3 * x;
            f[at] = (char)(c & 0xFF), f[at + 1] = (char)(c >> 8), f[at + 2] = (char)(c >> 16);
        }
    return f;
}


namespace {
// What the save dialog showed when it opened.
struct DialogSeen {
    QString name, filter, acceptText;
};
} // namespace

QLineEdit *nameField(QFileDialog *fd) { return fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); }

// Replaces the field's text as a user enters it (the dialog follows edits, not a
// text set from outside): all of it selected, then the new text committed as an
// input method commits it.
void typeInto(QLineEdit *le, const QString &s)
{
    le->setFocus();
    le->selectAll();
    QInputMethodEvent ev;
    ev.setCommitString(s);
    QApplication::sendEvent(le, &ev);
}

// Answers the next save dialog: types `path` and presses Return, or Escape when
// the path is empty; `bmpFilter` picks the BMP entry with the keyboard first.
std::unique_ptr<WhenShown<QFileDialog>> answerSave(const std::string &path, DialogSeen *seen = nullptr,
                                                   bool bmpFilter = false)
{
    return std::make_unique<WhenShown<QFileDialog>>([=](QFileDialog *fd) {
        QLineEdit *le = nameField(fd);
        if (seen) {
            seen->name = le ? le->text() : QString();
            seen->filter = fd->selectedNameFilter();
            QDialogButtonBox *bb = fd->findChild<QDialogButtonBox *>();
            QPushButton *ok = bb ? bb->button(QDialogButtonBox::Save) : nullptr;
            seen->acceptText = ok ? ok->text() : QString();
        }
        if (bmpFilter) {
            QComboBox *types = fd->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);
        }
        if (path.empty()) {
            QTest::keyClick(fd, Qt::Key_Escape);
            return;
        }
        typeInto(le, QString::fromStdString(path));
        QTest::keyClick(le, Qt::Key_Return);
    });
}

namespace {
// Answers every message box that opens while it lives: a question (a box with
// a "yes") with `question`, then back in the save dialog Escape if that was "no";
// any other box with OK. Keeps the texts.
struct Boxes {
    std::vector<std::string> questions, messages;
    QTimer timer;
    explicit Boxes(QMessageBox::ButtonRole question = QMessageBox::YesRole)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this, question] {
            QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            bool asks = false;
            for (QAbstractButton *b : box->buttons())
                asks = asks || box->buttonRole(b) == QMessageBox::YesRole;
            (asks ? questions : messages).push_back(box->text().toStdString());
            QMessageBox::ButtonRole role = asks ? question : QMessageBox::AcceptRole;
            for (QAbstractButton *b : box->buttons())
                if (box->buttonRole(b) == role) {
                    b->click();
                    break;
                }
            if (asks && role == QMessageBox::NoRole)
                QTimer::singleShot(0, [] {
                    if (QWidget *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                        QTest::keyClick(fd, Qt::Key_Escape);
                });
        });
        timer.start();
    }
};
} // namespace

void saveAs(HWND hwnd) { chooseWithKeys(hwnd, Qt::Key_F, Qt::Key_A); }

TEST(SaveAs, FormatFollowsTheExtension)
{
    std::string dir = freshDir("save_formats");
    const std::string dxf = exporterDxf("--R 120 --e 20 --z 3 --n 30 --mode in");
    struct Case {
        const char *typed, *file;
        bool bmp;
    } cases[] = {
        {"rotor", "rotor.dxf", false},       {"rotor.txt", "rotor.txt", false},
        {"pic.bmp", "pic.bmp", true},        {"pic.BMP", "pic.BMP", true},
        {"pic.Bmp", "pic.Bmp", false},       {"picture.bmp.dxf", "picture.bmp.dxf", false},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            paintNow(hwnd);
            int W = 0, H = 0;
            std::vector<uint32_t> before = backBuffer(&W, &H);
            double r0 = cs.r0, e = cs.e;
            auto dlg = answerSave(dir + "/" + c.typed);
            Boxes boxes;
            saveAs(hwnd);
            ASSERT_TRUE(dlg->seen);
            EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
            std::string got = slurp(dir + "/" + c.file);
            if (c.bmp) {
                std::string want = bmpOf(before, W, H);
                // The image size may be given or left 0.
                ASSERT_EQ(got.size(), want.size());
                uint32_t image = (uint8_t)got[34] | (uint8_t)got[35] << 8 | (uint8_t)got[36] << 16 | (uint32_t)(uint8_t)got[37] << 24;
                EXPECT_TRUE(image == 0 || image == want.size() - 54) << image;
                got.replace(34, 4, want, 34, 4);
                EXPECT_TRUE(got == want) << "not the back buffer's picture";
            } else {
                EXPECT_TRUE(got == dxf) << "not the exporter's drawing";
            }
            // The display scale is back, and the next paint shows what the last one did.
            EXPECT_EQ(cs.r0, r0);
            EXPECT_EQ(cs.e, e);
            InvalidateRect(hwnd, nullptr, FALSE);
            paintNow(hwnd);
            EXPECT_TRUE(backBuffer() == before);
        }
    });
    std::vector<std::string> want;
    for (const Case &c : cases)
        want.push_back(c.file);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(namesIn(dir), want);
}

// Cancel changes nothing; the next dialog opens with the name chosen before and
// the DXF entry, also after a save with the BMP entry; the dialog speaks Japanese.
TEST(SaveAs, CancelAndTheNextDialog)
{
    std::string dir = freshDir("save_dialogs");
    runZirkora([&](HWND hwnd) {
        double r0 = cs.r0, e = cs.e;
        DialogSeen first;
        auto cancel = answerSave("", &first);
        Boxes boxes;
        saveAs(hwnd);
        EXPECT_TRUE(cancel->seen);
        settle(50);
        EXPECT_TRUE(boxes.messages.empty());
        EXPECT_TRUE(namesIn(dir).empty());
        EXPECT_EQ(cs.r0, r0);
        EXPECT_EQ(cs.e, e);
        EXPECT_EQ(first.filter, QStringLiteral("DXF file (*.dxf)"));
        EXPECT_EQ(first.acceptText, QStringLiteral("保存(&S)"));

        auto bmp = answerSave(dir + "/pic", nullptr, true);
        saveAs(hwnd);
        ASSERT_TRUE(bmp->seen);
        // The BMP entry was chosen, but the default extension stays "dxf".
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"pic.dxf"}));

        DialogSeen second;
        auto again = answerSave("", &second);
        saveAs(hwnd);
        EXPECT_EQ(second.name, QStringLiteral("pic.dxf"));
        EXPECT_EQ(second.filter, QStringLiteral("DXF file (*.dxf)"));
    });
}

// An existing file is replaced after the dialog's question, not appended to; a
// "no" keeps it.
TEST(SaveAs, ExistingFileIsReplacedAfterTheQuestion)
{
    std::string dir = freshDir("save_existing");
    std::string path = dir + "/rotor.dxf";
    const std::string dxf = exporterDxf("");
    const std::string old(30000, 'x');
    { std::ofstream(path) << old; }
    runZirkora([&](HWND hwnd) {
        {
            auto dlg = answerSave(path);
            Boxes no(QMessageBox::NoRole);
            saveAs(hwnd);
            ASSERT_EQ(no.questions.size(), 1u);
            EXPECT_NE(no.questions[0].find("rotor.dxf"), std::string::npos) << no.questions[0];
            EXPECT_EQ(slurp(path), old);
        }
        auto dlg = answerSave(path);
        Boxes yes;
        saveAs(hwnd);
        EXPECT_EQ(yes.questions.size(), 1u);
        EXPECT_TRUE(slurp(path) == dxf);
    });
}

// Files that cannot be made or written: the user is told, the name keeps what
// it held, nothing is left beside it, and the picture keeps its scale.
TEST(SaveAs, FailuresAreToldAndLoseNothing)
{
    std::string dir = freshDir("save_failures");
    std::string keep = dir + "/rotor.dxf", loop = dir + "/loop.dxf", full = dir + "/full.dxf";
    { std::ofstream(keep) << "keep"; }
    ASSERT_EQ(symlink("loop.dxf", loop.c_str()), 0); // a name that leads nowhere
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0); // a device that is always full
    struct Case {
        std::string path, message;
        bool question;
        long limit;
    } cases[] = {
        {loop, "ファイルが開けません", false, 0},
        {full, "ファイルに書き込めません", true, 0},
        {keep, "ファイルに書き込めません", true, 1000},
    };
    runZirkora([&](HWND hwnd) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.path);
            paintNow(hwnd);
            std::vector<uint32_t> before = backBuffer();
            double r0 = cs.r0, e = cs.e;
            auto dlg = answerSave(c.path);
            Boxes boxes;
            struct rlimit was;
            getrlimit(RLIMIT_FSIZE, &was);
            if (c.limit) {
                struct rlimit cap = {(rlim_t)c.limit, was.rlim_max};
                setrlimit(RLIMIT_FSIZE, &cap);
            }
            saveAs(hwnd);
            setrlimit(RLIMIT_FSIZE, &was);
            EXPECT_EQ(boxes.questions.size(), c.question ? 1u : 0u);
            EXPECT_EQ(boxes.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(cs.r0, r0);
            EXPECT_EQ(cs.e, e);
            paintNow(hwnd);
            EXPECT_TRUE(backBuffer() == before);
        }
    });
    EXPECT_EQ(slurp(keep), "keep");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"full.dxf", "loop.dxf", "rotor.dxf"}));
}

// A folder of Japanese names passes 260 bytes after some 86 characters; the save
// still goes there. A name beyond the system's limit is told, not dropped.
TEST(SaveAs, LongNames)
{
    std::string dir = freshDir("save_long");
    std::string deep = dir;
    for (int i = 0; i < 4; i++)
        deep += "/" + std::string("トロコイド曲線の外包絡線と内包絡線の作図とその回転") + std::to_string(i);
    QDir().mkpath(QString::fromStdString(deep));
    ASSERT_GT(deep.size(), 300u);
    std::string tooLong = dir;
    while (tooLong.size() < 4200)
        tooLong += "/" + std::string(200, 'a');
    tooLong += "/x.dxf";
    runZirkora([&](HWND hwnd) {
        auto dlg = answerSave(deep + "/ロータ.dxf");
        saveAs(hwnd);
        EXPECT_TRUE(dlg->seen);
        EXPECT_TRUE(exists(deep + "/ロータ.dxf"));

        auto dlg2 = answerSave(tooLong);
        Boxes boxes;
        saveAs(hwnd);
        EXPECT_EQ(boxes.messages, std::vector<std::string>{"ファイル名が長すぎます"});
    });
}

// Save As to a named pipe: without a reader it is refused at once ("cannot
// open"), the window never waiting; with a reader the drawing goes into it; a
// reader that quits midway is a failed write, and the program goes on.
TEST(SaveAs, NamedPipes)
{
    std::string dir = freshDir("save_pipes");
    std::string dxfPipe = dir + "/pipe.dxf", bmpPipe = dir + "/pipe.bmp";
    ASSERT_EQ(mkfifo(dxfPipe.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(bmpPipe.c_str(), 0600), 0);
    const std::string dxf = exporterDxf("");
    alarm(60); // a save that waits for a reader ends the test instead of hanging it
    runZirkora([&](HWND hwnd) {
        {
            auto dlg = answerSave(dxfPipe);
            Boxes boxes;
            saveAs(hwnd);
            EXPECT_EQ(boxes.messages, std::vector<std::string>{"ファイルが開けません"});
        }
        {
            int reader = open(dxfPipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            auto dlg = answerSave(dxfPipe);
            Boxes boxes;
            saveAs(hwnd);
            EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
            std::string got;
            char buf[65536];
            ssize_t n;
            while ((n = read(reader, buf, sizeof buf)) > 0) // the drawing fits the pipe's buffer
                got.append(buf, (size_t)n);
            close(reader);
            EXPECT_TRUE(got == dxf);
        }
        {
            // The picture is larger than the pipe's buffer: the reader takes a few
            // bytes and quits while the save waits for room.
            int reader = open(bmpPipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            std::thread quitter([reader] {
                struct pollfd pf = {reader, POLLIN, 0};
                char buf[5];
                if (poll(&pf, 1, 20000) == 1)
                    (void)!read(reader, buf, sizeof buf);
                close(reader);
            });
            auto dlg = answerSave(bmpPipe);
            Boxes boxes;
            saveAs(hwnd);
            quitter.join();
            EXPECT_EQ(boxes.messages, std::vector<std::string>{"ファイルに書き込めません"});
        }
        paintNow(hwnd); // still running
    });
    alarm(0);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"pipe.bmp", "pipe.dxf"}));
}

// A save in a child process of its own, over an older picture in `dir`; `sig` is
// sent to it while its new file has a name beside the old one, or, when it is
// ignored, changes nothing. The child's status; *sent tells whether the signal
// went while the file was there.
int saveStopped(const std::string &dir, int sig, bool ignored, bool *sent)
{
    std::string path = dir + "/pic.bmp";
    { std::ofstream(path) << "keep"; }
    pid_t pid = fork();
    if (pid == 0) {
        if (ignored)
            signal(sig, SIG_IGN);
        bool told = false;
        runZirkora([&](HWND hwnd) {
            auto dlg = answerSave(path);
            Boxes boxes;
            saveAs(hwnd);
            told = !boxes.messages.empty();
        });
        _exit(told ? 5 : 0);
    }
    *sent = false;
    int st = 0;
    bool ended = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ended && !hasOpen(pid, dir + "/.") && std::chrono::steady_clock::now() < deadline)
        ended = waitpid(pid, &st, WNOHANG) == pid;
    if (!ended && std::chrono::steady_clock::now() < deadline) {
        kill(pid, sig);
        *sent = true;
    }
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        ended = waitpid(pid, &st, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!ended) {
        ADD_FAILURE() << "the save did not end";
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
    }
    return st;
}

// A whole BMP file: its size field gives its length.
bool wholeBmp(const std::string &f)
{
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M')
        return false;
    uint32_t size = (uint8_t)f[2] | (uint8_t)f[3] << 8 | (uint8_t)f[4] << 16 | (uint32_t)(uint8_t)f[5] << 24;
    return size == f.size();
}

// Where the new file has a name while it is written (a file system without
// nameless files), SIGINT, SIGTERM or SIGHUP during a save leaves the old file or
// the whole new one and nothing else, and then ends the program as the signal
// would have; an ignored one changes nothing.
TEST(SaveAs, StopSignalsLeaveNoDebris)
{
    BindMount m(std::string(ZIRKORA_TEST_TMP) + "/save_signals_" + std::to_string(getpid()));
    if (!m.why.empty())
        GTEST_SKIP() << m.why;
    struct Case {
        int sig;
        bool ignored;
    } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGINT, true}, {SIGHUP, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.ignored ? " ignored" : ""));
        bool sent = false;
        // The new file lives a few milliseconds: try again until the signal met it.
        int st = 0;
        for (int tries = 0; tries < 5 && !sent; tries++)
            st = saveStopped(m.dir, c.sig, c.ignored, &sent);
        EXPECT_TRUE(sent) << "the signal never met the save";
        std::string now = slurp(m.dir + "/pic.bmp");
        if (c.ignored || !WIFSIGNALED(st)) {
            EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
            EXPECT_TRUE(wholeBmp(now));
        } else {
            EXPECT_EQ(WTERMSIG(st), c.sig);
            EXPECT_TRUE(now == "keep" || wholeBmp(now)) << now.size();
        }
        EXPECT_EQ(namesIn(m.dir), (std::vector<std::string>{"pic.bmp"}));
        EXPECT_EQ(namesIn(m.source), (std::vector<std::string>{"pic.bmp"}));
        for (const std::string &name : namesIn(m.dir))
            unlink((m.dir + "/" + name).c_str());
    }
}

// The clipboard's picture, as 0x00RRGGBB rows.
std::vector<uint32_t> clipboardPixels(int *w, int *h)
{
    QImage img = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    *w = img.width();
    *h = img.height();
    std::vector<uint32_t> out;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            out.push_back(img.pixel(x, y) & 0xFFFFFF);
    return out;
}

std::vector<uint32_t> rgb(std::vector<uint32_t> px)
{
    for (uint32_t &p : px)
        p &= 0xFFFFFF;
    return px;
}

// Copy puts the last painted picture on the clipboard: a copy, which later
// frames of the animation do not change; an edit committed by the copy shows
// only afterwards.
TEST(Copy, HoldsThePictureLastPainted)
{
    runZirkora([&](HWND hwnd) {
        paintNow(hwnd);
        int W = 0, H = 0, cw = 0, ch = 0;
        std::vector<uint32_t> shown = rgb(backBuffer(&W, &H));
        command(hwnd, 40003);
        EXPECT_TRUE(clipboardPixels(&cw, &ch) == shown);
        EXPECT_EQ(cw, W);
        EXPECT_EQ(ch, H);

        click(ctl(hwnd, 9)); // the animation turns
        ASSERT_TRUE(cs.anitest);
        settle(120);
        std::vector<uint32_t> frame = rgb(backBuffer());
        EXPECT_TRUE(menuAction(hwnd, 40003)->isEnabled());
        command(hwnd, 40003);
        settle(150);
        EXPECT_FALSE(rgb(backBuffer()) == frame) << "the animation did not go on";
        EXPECT_TRUE(clipboardPixels(&cw, &ch) == frame);
        click(ctl(hwnd, 9));
        ASSERT_FALSE(cs.anitest);

        // A new R typed and not yet committed: the copy commits it, but holds the
        // picture from before.
        paintNow(hwnd);
        std::vector<uint32_t> old = rgb(backBuffer());
        type(ctl(hwnd, 3), "60");
        chooseWithKeys(hwnd, Qt::Key_E, Qt::Key_C);
        EXPECT_EQ(cs.r0_d, 60);
        EXPECT_EQ(text(ctl(hwnd, 3)), "60");
        EXPECT_TRUE(clipboardPixels(&cw, &ch) == old);
        paintNow(hwnd);
        EXPECT_FALSE(rgb(backBuffer()) == old);
    });
}

} // namespace
