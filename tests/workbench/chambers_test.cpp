// The chambers of a design: the figures and the cycle plot are the exporter's, the
// preview shades them, and the chamber table and plot export through the dialog as
// the exporter writes them.
#include "harness.h"

#include <QComboBox>
#include <sstream>

#include "support/folder.h"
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
