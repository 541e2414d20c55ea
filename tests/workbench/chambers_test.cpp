// The chambers of a design: the figures and the cycle plot are the exporter's, the
// preview shades them, and the chamber table and plot export through the dialog as
// the exporter writes them.
#include "harness.h"

#include <QComboBox>
#include <map>
#include <sstream>

#include "support/folder.h"
#include "workbench/chamber_labels.h"
#include "workbench/cycle_plot.h"

// A rotary engine of 80 units' depth: the compression ratio, the displacement and
// the plot over the cycle as the exporter gives them for the same design.
TEST_F(WorkbenchTest, ChamberFiguresAndPlotAreTheExporters)
{
    type("R", "105");
    type("e", "15");
    type("thickness", "80");
    type("t0", "30");
    nlohmann::json j = infoOf({"--R", "105", "--e", "15", "--t0", "30", "--thickness", "80"});
    ASSERT_TRUE(j.contains("chambers"));
    const auto &set = j["chambers"][0];
    QString label = QString::fromStdString(set["outer"].get<std::string>() + " – " + set["inner"].get<std::string>());
    EXPECT_EQ(w->figures()->value("chambers/" + label + "/compressionRatio").toDouble(),
              set["compressionRatio"].get<double>());
    EXPECT_EQ(w->figures()->value("chambers/" + label + "/displacement").toDouble(), set["displacement"].get<double>());

    // The plot's table is the exporter's over the cycle from t0 = 0, and the row
    // marked is the current angle.
    Result t = runExport({"--R", "105", "--e", "15", "--thickness", "80", "--chambers", "-o", "-"});
    ASSERT_EQ(t.status, 0) << t.err;
    std::istringstream in(t.out);
    std::string header, row;
    std::getline(in, header);
    std::vector<std::vector<double>> rows;
    while (std::getline(in, row)) {
        std::vector<double> r;
        std::stringstream rs(row);
        for (std::string c; std::getline(rs, c, ',');)
            r.push_back(std::stod(c));
        rows.push_back(r);
    }
    const ChamberTable &tab = w->chamberPlot()->table();
    ASSERT_TRUE(w->chamberPlot()->isVisible());
    EXPECT_EQ(tab.names.join(",").toStdString(), header.substr(header.find(',') + 1));
    ASSERT_EQ(tab.angles.size(), rows.size());
    for (size_t i = 0; i < rows.size(); i += 37) {
        EXPECT_EQ(tab.angles[i], rows[i][0]);
        for (size_t c = 0; c < tab.values.size(); c++)
            EXPECT_EQ(tab.values[c][i], rows[i][c + 1]) << i << " " << c;
    }
    EXPECT_EQ(tab.angles[w->chamberPlot()->currentRow()], 30);
}

// The chamber table and plot, chosen by the dialog's file type, are the exporter's
// --chambers files of the design.
TEST_F(WorkbenchTest, ChamberTableAndPlotExport)
{
    type("thickness", "20");
    struct Case {
        const char *name;
        int upFromLast; // the file type: the plot is the last, the table the one above
    };
    for (Case c : {Case{"chambers.csv", 1}, Case{"chambers.svg", 0}}) {
        SCOPED_TRACE(c.name);
        std::string path = tmp(c.name);
        WhenShown<QFileDialog> dlg([&](QFileDialog *d) {
            auto *types = d->findChild<QComboBox *>("fileTypeCombo");
            types->setFocus();
            QTest::keyClick(types, Qt::Key_End);
            for (int i = 0; i < c.upFromLast; i++)
                QTest::keyClick(types, Qt::Key_Up);
            answerFileDialog(d, path);
        });
        keys(QKeySequence("Ctrl+E"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return exists(path); }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 20000));
        std::string made = slurp(path);
        EXPECT_TRUE(made == exportTo({"--thickness", "20", "--chambers"}, std::string("ref-") + c.name))
            << "the bytes differ";
        EXPECT_GT(made.size(), 1000u);
    }
}

namespace {

// The exporter's chamber table read back: the row at angle a, by column name.
std::map<std::string, double> tableRow(const std::vector<std::string> &args, double a)
{
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--chambers", "-o", "-"});
    Result t = runExport(all);
    EXPECT_EQ(t.status, 0) << t.err;
    std::istringstream in(t.out);
    std::string header, row;
    std::getline(in, header);
    std::vector<std::string> names;
    std::stringstream hs(header);
    for (std::string c; std::getline(hs, c, ',');)
        names.push_back(c);
    while (std::getline(in, row)) {
        std::vector<double> r;
        std::stringstream rs(row);
        for (std::string c; std::getline(rs, c, ',');)
            r.push_back(std::stod(c));
        if (r[0] != a)
            continue;
        std::map<std::string, double> out;
        for (size_t i = 1; i < names.size(); i++)
            out[names[i]] = r[i];
        return out;
    }
    return {};
}

const QPolygonF &drawn(Preview *v, const char *name)
{
    for (const PreviewCurve &c : v->figure().curves)
        if (c.name == name)
            return c.drawn;
    static QPolygonF none;
    return none;
}

} // namespace

// Each chamber is numbered in the preview with its current area: the exporter's
// for that number at the current angle, written at a point between the curves that
// bound it, every chamber at its own place; turning the part a step moves each
// number only a little, so it stays with its chamber.
TEST_F(WorkbenchTest, ChambersAreNumberedInThePreview)
{
    type("clearance", "0.5");
    type("t0", "30");
    std::map<std::string, double> now = tableRow({"--clearance", "0.5"}, 30);
    std::vector<ChamberLabel> at30 = w->preview()->chamberLabels();
    ASSERT_EQ(at30.size(), 3u);
    const QPolygonF &housing = drawn(w->preview(), "base"), &rotor = drawn(w->preview(), "inner");
    for (size_t i = 0; i < at30.size(); i++) {
        const ChamberLabel &l = at30[i];
        SCOPED_TRACE(l.number);
        EXPECT_EQ(l.part, "inner");
        EXPECT_EQ(l.number, (int)i + 1);
        EXPECT_EQ(l.area, now.at("inner " + std::to_string(l.number)));
        EXPECT_TRUE(housing.containsPoint(l.at, Qt::OddEvenFill) && !rotor.containsPoint(l.at, Qt::OddEvenFill))
            << "not between the curves";
        for (size_t j = 0; j < i; j++)
            EXPECT_GT(QLineF(l.at, at30[j].at).length(), 50) << "two numbers in one chamber";
    }

    QTest::keyClick(w->turn(), Qt::Key_Right);
    settle();
    std::map<std::string, double> next = tableRow({"--clearance", "0.5"}, 31);
    std::vector<ChamberLabel> at31 = w->preview()->chamberLabels();
    ASSERT_EQ(at31.size(), 3u);
    for (size_t i = 0; i < at31.size(); i++) {
        EXPECT_EQ(at31[i].number, at30[i].number);
        EXPECT_EQ(at31[i].area, next.at("inner " + std::to_string(at31[i].number)));
        EXPECT_LT(QLineF(at31[i].at, at30[i].at).length(), 10) << "the number left its chamber";
    }

    // A design without chambers has no numbers.
    type("e", "50");
    EXPECT_TRUE(w->preview()->chamberLabels().empty());
}
