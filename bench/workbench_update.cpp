// The workbench's answer to one change: from the edit to the new figures and curves
// from the exporter and the preview painted, for the default design (against one
// frame at 60 Hz, 16.7 ms) and for the largest figure of the ranges (z 100, n 100,
// mode "all", R 10000, e 100: 30 000 vertices). Next to it the floor: the two
// exporter runs alone, as a shell would start them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>

#include "workbench/exporter.h"
#include "workbench/preview.h"
#include "workbench/window.h"

static const Design largestDesign = {{"R", "10000"}, {"e", "100"}, {"z", "100"}, {"n", "100"},
                                     {"mode", "all"}, {"t0", "0"}, {"units", "mm"}};

// Each round turns the part by a degree, so that every answer is a new one.
static void update(benchmark::State &state, Design d)
{
    Workbench w;
    w.resize(1280, 760);
    w.show();
    int t0 = 0;
    for (auto _ : state) {
        d["t0"] = std::to_string(++t0 % 360);
        w.edit(d, "t0");
        while (!w.settled())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        w.preview()->repaint();
    }
    state.counters["frame_ms"] = 1000.0 / 60;
    w.undoStack()->setClean();
}

static void exporterRuns(benchmark::State &state, Design d)
{
    std::vector<std::string> a = designArgs(d, false);
    QStringList args;
    for (const std::string &s : a)
        args << QString::fromStdString(s);
    for (auto _ : state) {
        QProcess info, csv;
        info.start(exporterPath(), args + QStringList{"--info"});
        csv.start(exporterPath(), args + QStringList{"--format", "csv", "-o", "-"});
        info.waitForFinished(-1);
        csv.waitForFinished(-1);
        benchmark::DoNotOptimize(csv.readAllStandardOutput().size());
    }
}

static void BM_Update_Default(benchmark::State &s) { update(s, defaultDesign()); }
static void BM_Update_Largest(benchmark::State &s) { update(s, largestDesign); }
static void BM_ExporterAlone_Default(benchmark::State &s) { exporterRuns(s, defaultDesign()); }
static void BM_ExporterAlone_Largest(benchmark::State &s) { exporterRuns(s, largestDesign); }
BENCHMARK(BM_Update_Default)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExporterAlone_Default)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update_Largest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExporterAlone_Largest)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setExporterPath(ZIRKORA_EXPORT_BIN);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
