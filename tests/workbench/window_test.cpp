// The window driven by keys and the mouse: its figures and preview are those of
// the exporter for the same design, out-of-range values are marked at their fields
// and stop the export, and every change is a step to undo.
#include "harness.h"

#include <QProgressBar>

#include <QClipboard>
#include <QProcess>
#include <QSlider>
#include <QToolButton>
#include <cmath>
#include <map>

namespace {

// The figures the panel shows against the exporter's own --info, curve by curve.
void expectFiguresOf(Workbench *w, const std::vector<std::string> &args)
{
    nlohmann::json j = infoOf(args);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(w->figures()->value("K").toDouble(), j["K"].get<double>());
    if (j.contains("deviation")) // not for offset curves, which no n makes
        EXPECT_EQ(w->figures()->value("deviation").toDouble(), j["deviation"].get<double>());
    for (const auto &c : j["curves"]) {
        QString name = QString::fromStdString(c["name"].get<std::string>());
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(w->figures()->value("curves/" + name + "/area").toDouble(), c["area"].get<double>());
        EXPECT_EQ(w->figures()->value("curves/" + name + "/length").toDouble(), c["length"].get<double>());
        EXPECT_EQ(w->figures()->value("curves/" + name + "/vertices").toLongLong(), c["vertices"].get<long long>());
    }
    for (const auto &g : j["gaps"])
        EXPECT_EQ(w->figures()->value("gaps/" + QString::fromStdString(g["name"].get<std::string>()) + "/gap").toDouble(),
                  g["gap"].get<double>());
}

// The preview's curves against the exporter's CSV, read here on its own.
void expectPreviewOf(Workbench *w, const std::vector<std::string> &args)
{
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--format", "csv"});
    std::istringstream in(exportTo(a, "preview.csv"));
    std::map<std::string, std::vector<std::pair<double, double>>> want;
    std::string row;
    std::getline(in, row);
    while (std::getline(in, row)) {
        std::vector<std::string> cols;
        std::stringstream rs(row);
        for (std::string c; std::getline(rs, c, ',');)
            cols.push_back(c);
        if (cols[0] != "guides")
            want[cols[0]].push_back({std::stod(cols[2]), std::stod(cols[3])});
    }
    std::map<std::string, std::vector<std::pair<double, double>>> got;
    for (const PreviewCurve &c : w->preview()->figure().curves)
        for (QPointF p : c.pts)
            got[c.name.toStdString()].push_back({p.x(), p.y()});
    EXPECT_EQ(got, want);
}

} // namespace

// Each edit, made with keys and clicks, brings the preview and the figures of the
// exporter for the design the form then shows.
TEST_F(WorkbenchTest, EditsBringTheExportersFiguresAndCurves)
{
    expectFiguresOf(w.get(), {});
    expectPreviewOf(w.get(), {});
    double rotor = w->figures()->value("curves/inner/area").toDouble();

    type("clearance", "0.5");
    std::vector<std::string> args = {"--clearance", "0.5"};
    expectFiguresOf(w.get(), args);
    expectPreviewOf(w.get(), args);
    EXPECT_LT(w->figures()->value("curves/inner/area").toDouble(), rotor) << "the rotor shrinks";

    choose("mode", "all");
    tick("arcs");
    args = {"--mode", "all", "--clearance", "0.5", "--arcs"};
    expectFiguresOf(w.get(), args);
    expectPreviewOf(w.get(), args);
    ASSERT_FALSE(w->preview()->figure().curves.empty());
    EXPECT_FALSE(w->preview()->figure().curves[0].bulge.empty()) << "the chains keep their bulges";

    type("t0", "20");
    type("z", "2");
    args = {"--z", "2", "--mode", "all", "--t0", "20", "--clearance", "0.5", "--arcs"};
    expectFiguresOf(w.get(), args);
    expectPreviewOf(w.get(), args);
}

// A value the option table refuses is marked at its field with the table's own
// message, nothing is exported until it is mended; a value whose refusal comes
// from the whole design (a clearance larger than the rotor) is marked too.
TEST_F(WorkbenchTest, RefusedValuesAreMarkedAtTheirFields)
{
    struct Case {
        const char *key, *text, *says;
    };
    const Case cases[] = {
        {"R", "0", "--R must be a number with 0 < R <= 10000"},
        {"z", "0.5", "--z must be a number with -100 <= z <= 100 whose whole part is not 0"},
        {"n", "100001", "--n must be a whole number from 1 to 100000"},
        {"clearance", "-1", "--clearance must be a number with 0 <= D <= 10000"},
        {"thickness", "0", "--thickness must be a number with 0 < H <= 10000"},
        {"clearance", "200", "--clearance leaves no curve of an envelope"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key + std::string(" ") + c.text);
        QString before = field(c.key)->text();
        type(c.key, c.text);
        EXPECT_TRUE(w->form()->markOf(c.key).startsWith(c.says)) << w->form()->markOf(c.key).toStdString();
        EXPECT_TRUE(w->refusedNow());
        // Ctrl+E opens no dialog while the value stands.
        keys(QKeySequence("Ctrl+E"));
        QTest::qWait(100);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        type(c.key, before);
        EXPECT_TRUE(w->form()->markOf(c.key).isEmpty());
        EXPECT_FALSE(w->refusedNow());
    }
}

// Every change is a step back and forth; the title marks the unsaved changes and
// loses the mark when undo comes back to the saved design.
TEST_F(WorkbenchTest, UndoAndRedoOfEveryChange)
{
    EXPECT_EQ(w->windowTitle(), QString("無題[*] – Zirkora ワークベンチ"));
    EXPECT_FALSE(w->isWindowModified());
    type("R", "150");
    choose("mode", "out");
    EXPECT_TRUE(w->isWindowModified());
    double housing = w->figures()->value("curves/outer/area").toDouble();
    keys(QKeySequence("Ctrl+Z"));
    settle();
    EXPECT_EQ(w->design().at("mode"), "in");
    EXPECT_EQ(field("R")->text(), "150");
    keys(QKeySequence("Ctrl+Z"));
    settle();
    EXPECT_EQ(field("R")->text(), "120") << "the keystrokes of one field are one step";
    EXPECT_FALSE(w->isWindowModified());
    expectFiguresOf(w.get(), {});
    keys(QKeySequence("Ctrl+Shift+Z"));
    keys(QKeySequence("Ctrl+Y"));
    settle();
    EXPECT_EQ(w->design().at("R"), "150");
    EXPECT_EQ(qobject_cast<QComboBox *>(w->form()->editor("mode"))->currentText(), "out");
    EXPECT_EQ(w->figures()->value("curves/outer/area").toDouble(), housing);
}

// The slider turns the moving part; play turns it on by itself and the whole turn
// is one step to undo.
TEST_F(WorkbenchTest, TheTurnBySliderAndPlay)
{
    QSlider *s = w->turn();
    s->setFocus();
    for (int i = 0; i < 3; i++)
        QTest::keyClick(s, Qt::Key_Right);
    settle();
    EXPECT_EQ(w->design().at("t0"), "3");
    EXPECT_EQ(field("t0")->text(), "3");
    expectPreviewOf(w.get(), {"--t0", "3"});
    auto *play = w->findChild<QToolButton *>("play");
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::atoi(w->design().at("t0").c_str()) >= 9; }, 10000));
    QTest::mouseClick(play, Qt::LeftButton);
    settle();
    std::string at = w->design().at("t0");
    expectPreviewOf(w.get(), {"--t0", at});
    keys(QKeySequence("Ctrl+Z"));
    settle();
    EXPECT_EQ(w->design().at("t0"), "3");
}

// The wheel zooms about the pointer, a drag pans by as many pixels, Ctrl+0 fits the
// figure, and the scale bar's step is one of 1, 2 or 5 times a power of ten.
TEST_F(WorkbenchTest, ZoomAboutThePointerPanAndFit)
{
    Preview *p = w->preview();
    QPointF at(p->width() * 0.3, p->height() * 0.6), world = p->toWorld(at);
    double before = p->scale();
    QWheelEvent wheel(at, p->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(p, &wheel);
    EXPECT_NEAR(p->scale() / before, std::pow(1.0015, 240), 1e-12);
    QPointF back = p->toPixel(world);
    EXPECT_NEAR(back.x(), at.x(), 1e-6);
    EXPECT_NEAR(back.y(), at.y(), 1e-6);

    QPoint from(100, 100), to(160, 70);
    QPointF under = p->toWorld(from);
    QTest::mousePress(p, Qt::LeftButton, {}, from);
    QTest::mouseMove(p, to);
    QTest::mouseRelease(p, Qt::LeftButton, {}, to);
    QPointF moved = p->toPixel(under);
    EXPECT_NEAR(moved.x(), to.x(), 1e-6);
    EXPECT_NEAR(moved.y(), to.y(), 1e-6);

    keys(QKeySequence("Ctrl+0"));
    for (const PreviewCurve &c : p->figure().curves)
        for (QPointF v : c.drawn) {
            QPointF px = p->toPixel(v);
            ASSERT_TRUE(px.x() >= 0 && px.x() <= p->width() && px.y() >= 0 && px.y() <= p->height()) << c.name.toStdString();
        }
    double step = p->gridStep(), m = step / std::pow(10.0, std::floor(std::log10(step) + 1e-12));
    EXPECT_TRUE(std::fabs(m - 1) < 1e-9 || std::fabs(m - 2) < 1e-9 || std::fabs(m - 5) < 1e-9) << step;
    EXPECT_GE(step * p->scale(), 80 - 1e-9);
}

// A long computation shows its progress and stops at the button: the figures
// before it stay, and the exporter's process ends.
TEST_F(WorkbenchTest, ALongComputationCanBeStopped)
{
    QString before = w->figures()->value("curves/inner/area");
    for (auto [key, text] : {std::pair{"R", "10000"}, {"e", "100"}, {"z", "100"}})
        type(key, text);
    choose("mode", "all");
    before = w->figures()->value("curves/outer/area");
    ASSERT_FALSE(before.isEmpty());
    // Pasted, so that the fine tolerance is the one change.
    QLineEdit *tol = field("tolerance");
    tol->setFocus();
    QApplication::clipboard()->setText("0.00001");
    QTest::keyClick(tol, Qt::Key_V, Qt::ControlModifier);
    auto *cancel = w->findChild<QToolButton *>("cancel");
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->isVisible(); }, 5000)) << "no progress shown";
    // The exporter's own share done, once it has said one.
    auto *bar = w->findChild<QProgressBar *>();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() == 100 && bar->value() >= 0; }, 10000))
        << "no percentage shown";
    EXPECT_FALSE(w->settled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(w->settled());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(w->figures()->value("curves/outer/area"), before);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QProcess *p : w->findChildren<QProcess *>())
            if (p->state() != QProcess::NotRunning)
                return false;
        return true;
    }, 5000)) << "the exporter still runs";
}
