// The check that an offset chain of arcs meets itself nowhere, on the largest
// drawing's chains (z 100, mode "all", R 10000, e 100) fitted at the tolerance given
// as the argument and seen within a tenth of it: the chords, then Boost.Geometry's
// test for self-intersections. The chords counter shows the work, and crossing
// (always 0: the fitted chains are simple) that the check ran to the end.
#include <benchmark/benchmark.h>

#include "bench/largest.h"
#include "geometry/arcs.h"
#include "geometry/figure.h"
#include "geometry/measures.h"

namespace {

void BM_ChainCrossesLargest(benchmark::State &state)
{
    double tol = 1.0 / (double)state.range(0);
    largest();
    Figure f;
    fitArcs(&f, tol);
    size_t chords = 0, crossing = 0;
    for (const Curve &c : f.curves)
        chords += densify(c, tol / 10).size();
    for (auto _ : state) {
        crossing = 0;
        for (const Curve &c : f.curves)
            crossing += chainCrosses(c, tol / 10);
    }
    state.counters["chords"] = (double)chords;
    state.counters["crossing"] = (double)crossing;
}

// 1 / T: 0.01, 0.001 and 0.0001.
BENCHMARK(BM_ChainCrossesLargest)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
