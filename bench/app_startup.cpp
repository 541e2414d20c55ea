// Start-up to the first painted frame, next to a bare toolkit window with a menu
// bar shown the same way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "tests/support/main_window.h"
#include "platform/gdi_host.h"
#include "platform/qt/qwin.h"

namespace {
namespace {
// Notes the toolkit's paints of a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};
} // namespace
} // namespace

// Seconds from the entry to the first frame of the program; -1 if none came.
static double startProgram()
{
    QElapsedTimer clock;
    double firstFrame = -1;
    PaintWatch watch;
    QWidget *watched = nullptr;
    QTimer poll;
    poll.setInterval(0);
    // The first frame is there once the back buffer holds the picture and the
    // toolkit has painted the drawing area after that.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        HWND hwnd = findMainWindow();
        if (!hwnd)
            return;
        if (!watched && (watched = widgetOf(hwnd)))
            watched->installEventFilter(&watch);
        int w = 0, h = 0, stride = 0;
        uint32_t *px = rasterPixels(mainBackBuffer(), &w, &h, &stride);
        bool composed = px && w > 0 && h > 0 && px[0] == 0xC0C0C0;
        if (!composed)
            watch.painted = false;
        else if (watch.painted) {
            firstFrame = clock.nsecsElapsed() / 1e9;
            poll.stop();
            watched->removeEventFilter(&watch);
        }
    });
    poll.start();
    clock.start();
    // The window closes once the frame is there.
    startMainWindow(
        [&](HWND) {
            while (firstFrame < 0 && clock.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
        },
        [](const char *why) { std::fprintf(stderr, "%s\n", why); });
    QApplication::processEvents();
    return firstFrame;
}

namespace {
namespace {
// The drawing area of the bare window: notes its first paint.
class Area : public QWidget {
public:
    bool *painted = nullptr;
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        if (painted)
            *painted = true;
    }
};
} // namespace
} // namespace

// Seconds from the first line to the first paint of a bare window with a menu bar.
static double startBare()
{
    QElapsedTimer clock;
    clock.start();
    bool painted = false;
    double t = -1;
    {
        QWidget top;
        auto *lay = new QVBoxLayout(&top);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        auto *bar = new QMenuBar(&top);
        for (const char *title : {"ファイル(&F)", "編集(&E)", "その他(&H)"}) {
            QMenu *m = bar->addMenu(QString::fromUtf8(title));
            for (int i = 0; i < 4; i++)
                m->addAction(QStringLiteral("item %1").arg(i));
        }
        lay->setMenuBar(bar);
        auto *area = new Area;
        area->painted = &painted;
        lay->addWidget(area);
        top.setWindowTitle("Zirkora");
        top.resize(500, 500);
        top.show();
        while (!painted)
            QApplication::processEvents(QEventLoop::AllEvents);
        t = clock.nsecsElapsed() / 1e9;
    }
    QApplication::processEvents();
    return t;
}

// Warm: the toolkit's one-time costs (fonts, platform) paid before timing.
static void BM_Startup_Zirkora(benchmark::State &state)
{
    startBare();
    startProgram();
    for (auto _ : state) {
        double t = startProgram();
        if (t < 0)
            state.SkipWithError("no frame");
        state.SetIterationTime(t > 0 ? t : 1);
    }
}
static void BM_Startup_BareWindow(benchmark::State &state)
{
    startBare();
    startProgram();
    for (auto _ : state)
        state.SetIterationTime(startBare());
}
BENCHMARK(BM_Startup_Zirkora)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Startup_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Cold: the first start in a fresh process. Run each alone:
//   bench_app --benchmark_filter=Cold_Zirkora, then --benchmark_filter=Cold_Bare
static void BM_Startup_Cold_Zirkora(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(startProgram());
}
static void BM_Startup_Cold_Bare(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(startBare());
}
BENCHMARK(BM_Startup_Cold_Zirkora)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Startup_Cold_Bare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
