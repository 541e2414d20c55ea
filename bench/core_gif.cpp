// One turn of the default figure (mode "in", 500 x 460: 36 frames of 500 x 440)
// as a GIF to a sink that only counts, against drawing the same frames and
// reading their pixels back (the part any writer of these frames has to do).
#include <benchmark/benchmark.h>

#include "display/animation_rules.h"
#include "display/backbuffer.h"
#include "display/scaling.h"
#include "display/scene.h"
#include "engine/curve_state.h"
#include "writers/turn.h"
#include "platform/gdi.h"

#include <vector>

namespace {

void defaultTurn()
{
    cs = CurveState{};
    setFigure(r00, e00, z00, n00, modeIn, 0);
    cs.t2 = 10;
    scaleRadii(true, 460);
}

int count(void *context, const char *, size_t n)
{
    *(size_t *)context += n;
    return 0;
}

void BM_GifDefaultTurn(benchmark::State &state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        defaultTurn();
        int rc = writeTurn(Sink{&bytes, count}, 500, 460);
        benchmark::DoNotOptimize(rc);
    }
    state.counters["bytes"] = (double)bytes / state.iterations();
}

void BM_GifFloorDrawAndRead(benchmark::State &state)
{
    BackBuffer b = {};
    makeBackBuffer(0, 500, 460, &b);
    std::vector<unsigned char> px(500 * 440 * 3);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 500, -440, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    for (auto _ : state) {
        defaultTurn();
        for (int k = 0; k < turnFrames(); k++) {
            if (k > 0)
                rotfwd();
            composeScene(b.hBuffer, b.hpen1, b.hpen2, 500, 460);
            GetDIBits(nullptr, b.hBitmap, 0, 440, px.data(), &info, DIB_RGB_COLORS);
        }
        benchmark::DoNotOptimize(px.data());
    }
    freeBackBuffer(&b);
}

BENCHMARK(BM_GifDefaultTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifFloorDrawAndRead)->Unit(benchmark::kMillisecond);

} // namespace
