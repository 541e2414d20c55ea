// The offset of the figure (mode "all", D 5: both envelopes, and the base curve
// resampled) at n 5 000, 20 000 and 100 000, beside a GEOS buffer of the same
// polygons (the two envelope passes at that n) at the same accuracy: GEOS's round
// joins within the tolerance that the offset meets, which is what that n yields
// (the polylines' deviation, never below offsetMinTolerance).
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>

#include "engine/curve_state.h"
#include "geometry/figure.h"
#include "geometry/figure_offset.h"
#include "geometry/offset.h"
#include "geometry/resolution.h"

namespace {

constexpr double D = 5;

// Mode "all" of the default figure at n, or of one r times as large (where the
// tolerance follows n further before it reaches offsetMinTolerance); its tolerance.
double setUp(int n, int r, Figure *f)
{
    cs = CurveState{};
    cs.r0_d = 120.0 * r, cs.e_d = 20.0 * r, cs.z = 3, cs.n4 = n, cs.n1 = 3 * n;
    cs.ck1 = 1, cs.n0 = 2, cs.t0 = 0;
    collectFigure(f);
    return offsetTolerance(0, true, *f);
}

void BM_Offset(benchmark::State &state)
{
    Figure f;
    double tol = setUp((int)state.range(0), (int)state.range(1), &f);
    size_t out = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Figure g = f;
        state.ResumeTiming();
        bool ok = offsetFigure(&g, 0, D, tol);
        benchmark::DoNotOptimize(ok);
        out = vertexCount(g);
    }
    state.counters["tolerance"] = tol;
    state.counters["vertices_out"] = (double)out;
}

GEOSGeometry *polygon(GEOSContextHandle_t h, const std::vector<Pt> &pts)
{
    GEOSCoordSequence *s = GEOSCoordSeq_create_r(h, (unsigned)pts.size() + 1, 2);
    for (size_t i = 0; i <= pts.size(); i++) {
        const Pt &p = pts[i % pts.size()];
        GEOSCoordSeq_setXY_r(h, s, (unsigned)i, p.x, p.y);
    }
    return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
}

void BM_GeosBuffer(benchmark::State &state)
{
    Figure f;
    double tol = setUp((int)state.range(0), (int)state.range(1), &f);
    GEOSContextHandle_t h = GEOS_init_r();
    // A quarter circle in q chords strays D (1 - cos(pi / 4q)) from the arc.
    int q = (int)std::ceil(M_PI / (4 * std::acos(1 - tol / D)));
    GEOSBufferParams *bp = GEOSBufferParams_create_r(h);
    GEOSBufferParams_setJoinStyle_r(h, bp, GEOSBUF_JOIN_ROUND);
    GEOSBufferParams_setQuadrantSegments_r(h, bp, q);
    std::vector<std::pair<GEOSGeometry *, double>> passes;
    for (const Curve &c : f.curves)
        if (c.pass != 0)
            passes.push_back({polygon(h, c.pts), c.side == 0 ? -D : D});
    size_t out = 0;
    for (auto _ : state) {
        out = 0;
        for (auto [g, d] : passes) {
            GEOSGeometry *b = GEOSBufferWithParams_r(h, g, bp, d);
            out += (size_t)GEOSGetNumCoordinates_r(h, b);
            GEOSGeom_destroy_r(h, b);
        }
    }
    state.counters["tolerance"] = tol;
    state.counters["vertices_out"] = (double)out;
    for (auto [g, d] : passes)
        GEOSGeom_destroy_r(h, g);
    GEOSBufferParams_destroy_r(h, bp);
    GEOS_finish_r(h);
}

// n, and the figure's size (1: R 120, e 20).
void sizes(benchmark::internal::Benchmark *b)
{
    for (int r : {1, 100})
        for (int n : {5000, 20000, 100000})
            b->Args({n, r});
}

BENCHMARK(BM_Offset)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosBuffer)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace
