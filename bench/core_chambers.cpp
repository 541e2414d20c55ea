// The chambers of the largest figure (z 100, mode "all", R 10000, e 100: two sets
// of 100 chambers) over one cycle at 0.1 degrees, with the extremes refined, the fit
// of the written curves and the checks, against its plain DXF in the same run
// (goal: within 20 times).
#include <benchmark/benchmark.h>

#include "bench/largest.h"
#include "engine/curve_state.h"
#include "export/chambers.h"
#include "export/dxf.h"
#include "export/outfile.h"
#include "platform/files.h"

namespace {

void BM_ChambersLargest(benchmark::State &state)
{
    for (auto _ : state) {
        largest();
        DesignFigures d = designFigures(ChamberOptions{}, 0.1);
        benchmark::DoNotOptimize(d.sets.data());
    }
}
BENCHMARK(BM_ChambersLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same at the default step of 1 degree, and the default figure at 1 degree.
void BM_ChambersLargestOneDegree(benchmark::State &state)
{
    for (auto _ : state) {
        largest();
        DesignFigures d = designFigures(ChamberOptions{}, 1);
        benchmark::DoNotOptimize(d.sets.data());
    }
}
BENCHMARK(BM_ChambersLargestOneDegree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChambersDefault(benchmark::State &state)
{
    for (auto _ : state) {
        cs = CurveState{};
        setFigure(r00, e00, z00, n00, modeIn, 0);
        DesignFigures d = designFigures(ChamberOptions{}, 1);
        benchmark::DoNotOptimize(d.sets.data());
    }
}
BENCHMARK(BM_ChambersDefault)->Unit(benchmark::kMillisecond);

void BM_ChambersLargestDxf(benchmark::State &state)
{
    largest();
    hFile = CreateFileA("/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    for (auto _ : state) {
        int rc = writef();
        benchmark::DoNotOptimize(rc);
    }
    CloseHandle(hFile);
    hFile = INVALID_HANDLE_VALUE;
}
BENCHMARK(BM_ChambersLargestDxf)->Unit(benchmark::kMillisecond);

} // namespace
