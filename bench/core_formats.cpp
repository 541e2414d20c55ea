// The exporter's other files for the largest drawing (z 100, n 100, mode "all",
// R 10000, e 100: 30 000 vertices), each from the trace to the last byte written
// into memory, against the DXF writer of core_dxf.cpp (BM_DxfLargest).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "base/sink.h"
#include "bench/largest.h"
#include "engine/curve_state.h"
#include "geometry/figure_offset.h"
#include "geometry/offset.h"
#include "writers/csv.h"
#include "export/dxf.h"
#include "geometry/figure.h"
#include "geometry/resolution.h"
#include "writers/svg.h"

namespace {

template <int (*write)(const Sink &, const Figure &)>
void run(benchmark::State &state, double clearance)
{
    largest();
    Figure f;
    std::string bytes;
    for (auto _ : state) {
        collectFigure(&f);
        // As the exporter does for an explicit --n: what the polylines' deviation allows.
        if (clearance >= 0)
            offsetFigure(&f, 0, clearance, offsetTolerance(0, true, f));
        bytes.clear();
        int rc = write(memorySink(&bytes), f);
        benchmark::DoNotOptimize(rc);
    }
}

int svg(const Sink &out, const Figure &f) { return writeSvg(out, f); }
int dxf(const Sink &out, const Figure &f) { return writeDxf(out, f); }

void BM_SvgLargest(benchmark::State &state) { run<svg>(state, -1); }
void BM_CsvLargest(benchmark::State &state) { run<writeCsv>(state, -1); }
void BM_ClearanceDxfLargest(benchmark::State &state) { run<dxf>(state, 0.1); }
BENCHMARK(BM_SvgLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearanceDxfLargest)->Unit(benchmark::kMillisecond);

} // namespace
