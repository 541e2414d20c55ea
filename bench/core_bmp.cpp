// The largest picture (a 16384 x 16384 client: 804 MB) saved as a BMP through the
// save path (a new file beside the name, synced, then renamed), from a back buffer
// painted beforehand, against the floor: the same bytes, already in memory, saved
// by the same path in one write.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "display/backbuffer.h"
#include "display/scaling.h"
#include "display/scene.h"
#include "engine/curve_state.h"
#include "export/bmp.h"
#include "export/outfile.h"
#include "platform/files.h"
#include "save/save.h"

namespace {

constexpr int W = 16384, clientH = 16384;

struct Picture {
    BackBuffer b = {};
    std::string dir;
    Picture()
    {
        char d[] = "/tmp/zirkora-bench-XXXXXX";
        dir = mkdtemp(d) ? d : "";
        cs = CurveState{};
        setFigure(r00, e00, z00, n00, modeIn, 0);
        cs.t2 = 10;
        scaleRadii(true, clientH);
        if (makeBackBuffer(0, W, clientH, &b))
            composeScene(b.hBuffer, b.hpen1, b.hpen2, W, clientH);
    }
    ~Picture()
    {
        freeBackBuffer(&b);
        rmdir(dir.c_str());
    }
};

void save(benchmark::State &state, const std::string &name, const std::function<int()> &write)
{
    for (auto _ : state) {
        if (saveFile(name.c_str(), write).end != Saved)
            state.SkipWithError("the save failed");
        unlink(name.c_str());
    }
}

void BM_BmpLargest(benchmark::State &state)
{
    Picture p;
    std::string name = p.dir + "/p.bmp";
    save(state, name, [&] { return saveBMP(nullptr, name.c_str(), p.b.hBitmap, p.b.hBuffer); });
}
BENCHMARK(BM_BmpLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BmpLargestFloor(benchmark::State &state)
{
    Picture p;
    std::string name = p.dir + "/p.bmp", bytes;
    writeBmp(memorySink(&bytes), p.b.hBitmap);
    save(state, name, [&] {
        DWORD done = 0;
        return WriteFile(hFile, bytes.data(), (DWORD)bytes.size(), &done, nullptr) && done == bytes.size() ? 0 : -1;
    });
    state.counters["file_MB"] = bytes.size() / 1048576.0;
}
BENCHMARK(BM_BmpLargestFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
