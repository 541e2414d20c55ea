// One repaint of the main window at the heaviest sets, on a 1920 x 1080 window,
// next to the animation's 50 ms period.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <cstdlib>

#include "bench/app_run.h"
#include "engine/curve_state.h"
#include "platform/qt/qwin.h"

static void setField(HWND hwnd, int id, const char *text)
{
    SetWindowTextA(GetDlgItem(hwnd, id), text);
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
}

// z, e (R stays 120), n; always mode "all": two envelope passes.
static void paintBench(benchmark::State &state, const char *z, const char *e, int n4, bool withToolkit)
{
    runProgram([&](HWND hwnd) {
        RECT wr = {};
        GetWindowRect(hwnd, &wr);
        MoveWindow(hwnd, wr.left, wr.top, 1920, 1080, TRUE);
        QApplication::processEvents();
        setField(hwnd, 4, z);
        setField(hwnd, 5, e);
        setFigure(cs.r0_d, cs.e_d, cs.z, n4, currentMode(), cs.t0);
        SendMessageA(hwnd, WM_COMMAND, 8, 0);
        UpdateWindow(hwnd);
        QApplication::processEvents();
        for (auto _ : state) {
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
            if (withToolkit)
                QApplication::processEvents(); // the toolkit puts the window on screen
        }
        state.counters["n1"] = cs.n1;
        state.counters["period_ms"] = 50;
    });
}

static void BM_Repaint_Animated500(benchmark::State &s) { paintBench(s, "5", "20", 100, false); }
static void BM_Repaint_N10000(benchmark::State &s) { paintBench(s, "100", "1.2", 100, false); }
static void BM_Frame_Animated500(benchmark::State &s) { paintBench(s, "5", "20", 100, true); }
static void BM_Frame_N10000(benchmark::State &s) { paintBench(s, "100", "1.2", 100, true); }
BENCHMARK(BM_Repaint_Animated500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint_N10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Animated500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_N10000)->Unit(benchmark::kMillisecond);
