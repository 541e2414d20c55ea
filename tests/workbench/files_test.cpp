// The design's files: saved and opened back through the dialogs, run by the
// exporter as they stand; bad files refused with the reason and the open design
// kept; exports through the dialog byte for byte the exporter's; the question
// before unsaved changes are lost.
#include "harness.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QClipboard>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QSettings>
#include <fstream>

#include "support/bind_mount.h"
#include "support/folder.h"

namespace {

// A STEP file's header carries the second it was written (the modeller's
// FILE_NAME): the one place where two runs of the exporter itself differ.
std::string withoutTime(std::string s)
{
    size_t at = s.find("FILE_NAME('");
    if (at == std::string::npos)
        return s;
    size_t t = s.find("','", at);
    size_t end = s.find('\'', t + 3);
    if (t != std::string::npos && end != std::string::npos)
        s.erase(t + 3, end - t - 3);
    return s;
}

int running(QObject *w)
{
    int n = 0;
    for (QProcess *p : w->findChildren<QProcess *>())
        n += p->state() != QProcess::NotRunning;
    return n;
}

void write(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST_F(WorkbenchTest, SaveAndOpenRoundTrip)
{
    type("clearance", "0.25");
    type("tolerance", "0.01");
    type("n", "");
    tick("layers");
    std::string path = tmp("rotor.zirkora.json");
    {
        WhenShown<QFileDialog> dlg([&](QFileDialog *d) { answerFileDialog(d, path); });
        keys(QKeySequence("Ctrl+Shift+S"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return exists(path); }, 5000));
    }
    EXPECT_EQ(w->windowTitle(), QFileInfo(QString::fromStdString(path)).fileName() + "[*] – Zirkora ワークベンチ");
    EXPECT_FALSE(w->isWindowModified());
    // The exporter reads it as the design it is.
    std::vector<std::string> args = {"--clearance", "0.25", "--tolerance", "0.01", "--layers"};
    EXPECT_EQ(infoOf({"--design", path}), infoOf(args));
    EXPECT_EQ(exportTo({"--design", path}, "a.dxf"), exportTo(args, "b.dxf"));

    keys(QKeySequence("Ctrl+N"));
    settle();
    EXPECT_EQ(w->windowTitle(), QString("無題[*] – Zirkora ワークベンチ"));
    EXPECT_EQ(field("clearance")->text(), "");
    {
        WhenShown<QFileDialog> dlg([&](QFileDialog *d) { answerFileDialog(d, path); });
        keys(QKeySequence("Ctrl+O"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->fileName() == QString::fromStdString(path); }, 5000));
    }
    settle();
    EXPECT_EQ(field("clearance")->text(), "0.25");
    EXPECT_EQ(field("tolerance")->text(), "0.01");
    EXPECT_EQ(field("n")->text(), "");
    EXPECT_TRUE(qobject_cast<QCheckBox *>(w->form()->editor("layers"))->isChecked());
    EXPECT_FALSE(w->isWindowModified());

    // A design that --info wrote opens too, its figures read and left aside.
    std::string info = tmp("info.json");
    write(info, runExport({"--mode", "out", "--base-offset", "2", "--info"}).out);
    ASSERT_TRUE(w->openFile(QString::fromStdString(info)));
    settle();
    EXPECT_EQ(field("base-offset")->text(), "2");
    EXPECT_EQ(w->design().at("mode"), "out");

    // A design that gives no n keeps it not given: its offset curves have the
    // exporter's own tolerance, and the export is the exporter's file of it.
    std::string bare = tmp("bare.json"), out = tmp("bare.dxf");
    write(bare, "{\"clearance\": 0.25}");
    ASSERT_TRUE(w->openFile(QString::fromStdString(bare)));
    settle();
    EXPECT_EQ(field("n")->text(), "");
    bool done = false;
    w->exportTo(QString::fromStdString(out), [&](const QString &) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    std::string made = slurp(out);
    EXPECT_TRUE(made == exportTo({"--design", bare}, "bare-ref.dxf")) << "the bytes differ";
}

// A design file that cannot be read, is not JSON, or has a wrong key or value is
// refused with its name, the key and the reason, as the exporter refuses it; the
// design open before stays, unchanged and not marked.
TEST_F(WorkbenchTest, BadDesignFilesAreRefused)
{
    type("R", "130");
    struct Case {
        const char *name, *text, *says;
    };
    const Case cases[] = {
        {"missing.json", nullptr, "cannot read the design"},
        {"notjson.json", "{R: 1", "is not JSON"},
        {"key.json", "{\"Rr\": 1}", "Rr: is not a design key"},
        {"range.json", "{\"R\": 0}", "R: must be a number with 0 < R <= 10000"},
        {"type.json", "{\"layers\": 1}", "layers: must be true or false"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = tmp(c.name);
        if (c.text)
            write(path, c.text);
        QString said;
        WhenShown<QMessageBox> box([&](QMessageBox *b) {
            said = b->text();
            QTest::keyClick(b, Qt::Key_Return);
        });
        EXPECT_FALSE(w->openFile(QString::fromStdString(path)));
        EXPECT_TRUE(said.contains(QString::fromStdString(path))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
        EXPECT_EQ(field("R")->text(), "130");
        EXPECT_TRUE(w->isWindowModified());
        EXPECT_TRUE(w->fileName().isEmpty());
    }
}

// Export through the dialog writes, for every format, the bytes that the exporter
// writes for the same design; a name the design cannot take is refused with the
// exporter's message and the file there before is left whole.
TEST_F(WorkbenchTest, ExportsAreTheExportersBytes)
{
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, const char *>> fields;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"rotor.dxf", {{"clearance", "0.1"}}, {"--clearance", "0.1"}},
        {"rotor.svg", {{"clearance", "0.1"}}, {"--clearance", "0.1"}},
        {"rotor.csv", {{"t0", "15"}}, {"--t0", "15"}},
        {"arcs.dxf", {{"tolerance", "0.001"}, {"n", ""}, {"arcs", "true"}}, {"--arcs", "--tolerance", "0.001"}},
        {"picture.bmp", {{"z", "5"}}, {"--z", "5"}},
        {"rotor.step", {{"clearance", "0.1"}, {"thickness", "20"}}, {"--clearance", "0.1", "--thickness", "20"}},
        {"rotor.stl", {{"tolerance", "0.01"}, {"n", ""}, {"thickness", "5"}}, {"--tolerance", "0.01", "--thickness", "5"}},
        {"parts.3mf", {{"tolerance", "0.01"}, {"n", ""}, {"thickness", "5"}}, {"--tolerance", "0.01", "--thickness", "5"}},
        {"turn.gif", {{"z", "5"}}, {"--z", "5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        keys(QKeySequence("Ctrl+N"));
        settle();
        for (auto [key, text] : c.fields) {
            if (std::string(text) == "true")
                tick(key);
            else
                type(key, text);
        }
        std::string path = tmp(c.name);
        QString said = "none";
        WhenShown<QFileDialog> dlg([&](QFileDialog *d) { answerFileDialog(d, path); });
        keys(QKeySequence("Ctrl+E"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return exists(path); }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 20000));
        std::vector<std::string> args = c.args;
        // The design's thickness is the solids' alone.
        std::string n = c.name;
        if (n.find(".st") == std::string::npos && n.find(".3mf") == std::string::npos)
            args.erase(std::remove(args.begin(), args.end(), std::string("--thickness")), args.end());
        std::string made = withoutTime(slurp(path)), ref = withoutTime(exportTo(args, std::string("ref-") + c.name));
        if (n.find(".3mf") != std::string::npos) // lib3mf gives each object a fresh UUID
            EXPECT_TRUE(made.compare(0, 4, "PK\x03\x04") == 0 && ref.compare(0, 4, "PK\x03\x04") == 0);
        else
            EXPECT_TRUE(made == ref) << "the bytes differ";
        EXPECT_GT(made.size(), 100u);
        w->undoStack()->setClean();
    }
}

TEST_F(WorkbenchTest, AFailedExportSaysWhyAndKeepsTheOldFile)
{
    type("clearance", "0.1");
    std::string path = tmp("picture.bmp");
    write(path, "old picture");
    QString said;
    WhenShown<QMessageBox> box([&](QMessageBox *b) {
        said = b->text();
        QTest::keyClick(b, Qt::Key_Return);
    });
    bool done = false;
    w->exportTo(QString::fromStdString(path), [&](const QString &) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_TRUE(said.startsWith("--clearance applies to DXF, SVG and CSV files, not to a BMP picture"))
        << said.toStdString();
    EXPECT_EQ(slurp(path), "old picture");
}

// A changed design asks before the window closes: Cancel keeps it open with the
// change, Discard closes it, Save writes the design first.
TEST_F(WorkbenchTest, TheQuestionBeforeUnsavedChangesAreLost)
{
    type("e", "15");
    {
        WhenShown<QMessageBox> box([](QMessageBox *b) { QTest::keyClick(b, Qt::Key_Escape); });
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(box.seen);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(field("e")->text(), "15");
    }
    std::string path = tmp("asked.zirkora.json");
    {
        WhenShown<QMessageBox> box([](QMessageBox *b) { b->button(QMessageBox::Save)->click(); });
        WhenShown<QFileDialog> dlg([&](QFileDialog *d) { answerFileDialog(d, path); });
        keys(QKeySequence("Ctrl+N"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.seen && exists(path); }, 5000));
    }
    settle();
    EXPECT_EQ(field("e")->text(), "20");
    EXPECT_EQ(infoOf({"--design", path}), infoOf({"--e", "15"}));
    type("z", "4");
    {
        WhenShown<QMessageBox> box([](QMessageBox *b) { b->button(QMessageBox::Discard)->click(); });
        keys(QKeySequence("Ctrl+Q"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000));
        EXPECT_TRUE(box.seen);
    }
}

// Any other language than Japanese gets the English texts.
TEST_F(WorkbenchTest, EnglishTextsForOtherLocales)
{
    w.reset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    installTexts(*qApp);
    w = std::make_unique<Workbench>();
    EXPECT_EQ(w->windowTitle(), QString("Untitled[*] – Zirkora Workbench"));
    QStringList menus;
    for (QAction *a : w->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&View", "&Help"}));
    // No text of the window is left in Japanese.
    for (QWidget *c : w->findChildren<QWidget *>()) {
        QString t = c->property("text").toString();
        for (QChar ch : t)
            EXPECT_LT(ch.unicode(), 0x3000) << t.toStdString();
    }
    for (QAction *a : w->findChildren<QAction *>())
        for (QChar ch : a->text())
            EXPECT_LT(ch.unicode(), 0x3000) << a->text().toStdString();
    settle();
    w->undoStack()->setClean();
    w.reset();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    installTexts(*qApp);
}

// Saved and opened designs come first in the recent designs, newest on top, and
// open from there.
TEST_F(WorkbenchTest, RecentDesigns)
{
    QSettings().remove("recent");
    std::string a = tmp("a.zirkora.json"), b = tmp("b.zirkora.json");
    type("z", "4");
    ASSERT_TRUE(w->saveTo(QString::fromStdString(a)));
    type("z", "5");
    ASSERT_TRUE(w->saveTo(QString::fromStdString(b)));
    auto *recent = w->findChild<QMenu *>("recent");
    recent->popup(w->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
    QStringList names;
    for (QAction *act : recent->actions())
        names << act->text();
    EXPECT_EQ(names, QStringList({QFileInfo(QString::fromStdString(b)).fileName(),
                                  QFileInfo(QString::fromStdString(a)).fileName()}));
    QAction *older = recent->actions().at(1);
    recent->hide();
    older->trigger();
    settle();
    EXPECT_EQ(w->fileName(), QString::fromStdString(a));
    EXPECT_EQ(field("z")->text(), "4");
}

namespace {

// A folder whose file system makes no nameless files where the machine can mount
// one (a file being written there has a name of its own, which a killed exporter
// would leave behind), else a plain one; what is written goes to dir.
struct ExportFolder {
    BindMount m;
    std::string dir;
    explicit ExportFolder(const std::string &name) : m(tmp(name)), dir(m.why.empty() ? m.dir : m.source) {}
    bool named() const { return m.why.empty(); }
    // Nothing but these names, seen from both sides of the mount.
    void expectOnly(const std::vector<std::string> &names) const
    {
        EXPECT_EQ(namesIn(dir), names);
        EXPECT_EQ(namesIn(m.source), names);
    }
};

// A turn of 360 large frames: a GIF whose frames are drawn while the file is
// written, for seconds.
void openLongTurn(Workbench *w)
{
    std::string design = tmp("long-turn.zirkora.json");
    write(design, "{\"mode\": \"in\", \"step\": 1, \"size\": \"1600x1600\"}");
    ASSERT_TRUE(w->openFile(QString::fromStdString(design)));
}

// The progress dialog once the exporter has told a share of its work done (the
// frames being drawn: the new file is being written).
QProgressDialog *writingProgress()
{
    QProgressDialog *shown = nullptr;
    bool came = QTest::qWaitFor(
        [&] {
            shown = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            return shown && shown->isVisible() && shown->maximum() == 100 && shown->value() > 0;
        },
        20000);
    return came ? shown : nullptr;
}

} // namespace

// Any export can be stopped at once: its progress shows the exporter's own
// percentage, and the stop button, clicked while the file is being written, ends
// the exporter; the file there before is left whole and nothing beside it.
TEST_F(WorkbenchTest, AStoppedExportKeepsTheOldFile)
{
    openLongTurn(w.get());
    settle();
    ExportFolder f("stopped");
    std::string path = f.dir + "/turn.gif";
    write(path, "old turn");
    bool done = false;
    w->exportTo(QString::fromStdString(path), [&](const QString &) { done = true; });
    QProgressDialog *progress = writingProgress();
    ASSERT_TRUE(progress) << "no percentage shown";
    EXPECT_LT(progress->value(), 100);
    EXPECT_TRUE(progress->labelText().contains("turn.gif")) << progress->labelText().toStdString();
    if (f.named())
        EXPECT_EQ(namesIn(f.m.source).size(), 2u) << "the new file is not being written";
    auto *stop = progress->findChild<QPushButton *>();
    ASSERT_TRUE(stop);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return running(w.get()) == 0; }, 10000)) << "the exporter still runs";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 5000));
    QTest::qWait(100);
    EXPECT_FALSE(done) << "a stopped export tells no result";
    EXPECT_EQ(slurp(path), "old turn");
    f.expectOnly({"turn.gif"});
}

// Closing the window (or quitting) while an export runs stops the exporter as the
// stop button does, not by killing it: the old file stays whole and no part of the
// new one is left under a name of its own.
TEST_F(WorkbenchTest, ClosingDuringAnExportLeavesNoDebris)
{
    ExportFolder f("closed");
    if (!f.named())
        GTEST_SKIP() << f.m.why << ": every new file is nameless here";
    openLongTurn(w.get());
    settle();
    std::string path = f.dir + "/turn.gif";
    write(path, "old turn");
    w->exportTo(QString::fromStdString(path));
    ASSERT_TRUE(writingProgress()) << "no percentage shown";
    ASSERT_EQ(namesIn(f.m.source).size(), 2u) << "the new file is not being written";
    w->undoStack()->setClean();
    w->close();
    w.reset(); // as the program ends after its last window
    EXPECT_EQ(slurp(path), "old turn");
    f.expectOnly({"turn.gif"});
}
