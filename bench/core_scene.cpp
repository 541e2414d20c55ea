// One full composition of the largest figure (10 000 base-curve steps, two envelope
// passes of 100 x 100 steps) on a 1920 x 1080 client, against a floor that clears
// the same buffer and runs the same tracers with no target (every point computed
// and mapped, the line calls refused at the handle check, nothing drawn).
#include <benchmark/benchmark.h>

#include "display/backbuffer.h"
#include "display/scene.h"
#include "engine/curve_state.h"
#include "engine/generators.h"
#include "engine/tracing.h"
#include "platform/gdi_host.h"

namespace {

const int W = 1920, H = 1080;

void largestFigure()
{
    cs = CurveState{};
    setFigure(400, 4, 100, 100, modeAll, 30); // |z| * e / R = 1: the envelope exists
    cs.r0 = cs.r0_d;
    cs.e = cs.e_d;
    cs.t2 = 1;
}

void BM_Compose(benchmark::State &state)
{
    largestFigure();
    BackBuffer b = {};
    makeBackBuffer(0, W, H, &b);
    for (auto _ : state) {
        composeScene(b.hBuffer, b.hpen1, b.hpen2, W, H);
        benchmark::ClobberMemory();
    }
    freeBackBuffer(&b);
}
BENCHMARK(BM_Compose)->Unit(benchmark::kMillisecond);

void BM_Floor(benchmark::State &state)
{
    largestFigure();
    BackBuffer b = {};
    makeBackBuffer(0, W, H, &b);
    for (auto _ : state) {
        cs.x01 = W / 2;
        cs.y01 = H / 2 - 10;
        RECT rc = {0, 0, W, H - 20};
        FillRect(b.hBuffer, &rc, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
        prerote();
        envelopePasses(nullptr, nullptr);
        zirk01(nullptr, nullptr);
        benchmark::DoNotOptimize(cs.x);
        benchmark::ClobberMemory();
    }
    freeBackBuffer(&b);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

} // namespace
