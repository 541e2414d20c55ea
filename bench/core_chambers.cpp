// The chambers over one cycle, with the extremes refined, the fit of the written
// curves and the checks: the largest figure (z 100, mode "all", R 10000, e 100: two
// sets of 100 chambers) at 0.1 and 1 degree, against its plain DXF (BM_DxfLargest in
// core_dxf.cpp, goal: within 20 times at 0.1 degree), and the default figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/largest.h"
#include "base/sink.h"
#include "engine/curve_state.h"
#include "export/dxf.h"
#include "geometry/chambers.h"

namespace {

// The step in hundredths of a degree; the figure large or the default.
void BM_Chambers(benchmark::State &state)
{
    for (auto _ : state) {
        if (state.range(1)) {
            largest();
        } else {
            cs = CurveState{};
            setFigure(r00, e00, z00, n00, modeIn, 0);
        }
        DesignFigures d = designFigures(ChamberOptions{}, state.range(0) / 100.0);
        benchmark::DoNotOptimize(d.sets.data());
    }
}
BENCHMARK(BM_Chambers)->ArgNames({"step", "largest"})->Args({10, 1})->Args({100, 1})->Args({100, 0})
    ->Unit(benchmark::kMillisecond);

// The goal as a ratio the machine's drift cannot move: the largest figure's plain
// DXF and its cycle at 0.1 degree in turn, each iteration, the time of the one over
// the other's reported as "ratio".
void BM_ChambersAgainstDxf(benchmark::State &state)
{
    using clock = std::chrono::steady_clock;
    double dxf = 0, cycle = 0;
    std::string bytes;
    for (auto _ : state) {
        largest();
        auto t0 = clock::now();
        bytes.clear();
        benchmark::DoNotOptimize(writeTraces(memorySink(&bytes)));
        auto t1 = clock::now();
        DesignFigures d = designFigures(ChamberOptions{}, 0.1);
        auto t2 = clock::now();
        benchmark::DoNotOptimize(d.sets.data());
        dxf += std::chrono::duration<double>(t1 - t0).count();
        cycle += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = cycle / dxf;
}
BENCHMARK(BM_ChambersAgainstDxf)->Unit(benchmark::kMillisecond);

} // namespace
