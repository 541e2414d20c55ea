// Arcs for the largest drawing (z 100, mode "all", R 10000, e 100) at the tolerance
// 0.001, from the state to the last byte of the DXF written into memory, against
// the polyline that --tolerance 0.001 gives for the same figure: the search for its
// n, the trace and the DXF; and, a floor, that polyline's trace and DXF alone.
#include <benchmark/benchmark.h>

#include <string>

#include "base/sink.h"
#include "bench/largest.h"
#include "engine/curve_state.h"
#include "geometry/arcs.h"
#include "export/dxf.h"
#include "geometry/figure.h"
#include "geometry/resolution.h"

namespace {

constexpr double tol = 0.001;
constexpr long long maxVertices = 10000000;

template <class Make>
void toNull(benchmark::State &state, Make make)
{
    Figure f;
    std::string bytes;
    size_t vertices = 0;
    for (auto _ : state) {
        largest();
        make(&f);
        vertices = vertexCount(f);
        bytes.clear();
        int rc = writeDxf(memorySink(&bytes), f, false);
        benchmark::DoNotOptimize(rc);
    }
    state.counters["vertices"] = (double)vertices;
}

void BM_ArcsLargest(benchmark::State &state)
{
    toNull(state, [](Figure *f) { fitArcs(f, tol); });
}

void BM_PolylineToleranceLargest(benchmark::State &state)
{
    toNull(state, [](Figure *f) {
        pickSteps(tol, maxVertices);
        collectFigure(f);
    });
}

// The n the search finds for this figure and tolerance, found once outside the timing.
int chosenN()
{
    static int n = (largest(), pickSteps(tol, maxVertices));
    return n;
}

void BM_PolylineAtChosenNLargest(benchmark::State &state)
{
    int n = chosenN();
    toNull(state, [n](Figure *f) {
        setFigure(cs.r0_d, cs.e_d, cs.z, n, currentMode(), cs.t0);
        collectFigure(f);
    });
}

BENCHMARK(BM_ArcsLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineToleranceLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineAtChosenNLargest)->Unit(benchmark::kMillisecond);

} // namespace
