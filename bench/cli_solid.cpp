// The exporter as a user runs it, one process a run, for the default rotor (mode
// "in", R 120, e 20, z 3) at the tolerance 0.001: the DXF beside the STEP and the
// STL of the same figure 20 units thick, each written to a file in a fresh folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/run_process.h"

namespace {

void file(benchmark::State &state, const char *name, bool solid)
{
    char dir[] = "/tmp/zirkora-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no folder");
        return;
    }
    std::string out = std::string(dir) + "/" + name;
    std::vector<std::string> args = {ZIRKORA_EXPORT_BIN, "--mode", "in", "--tolerance", "0.001", "-o", out};
    if (solid)
        args.insert(args.end(), {"--thickness", "20"});
    for (auto _ : state)
        if (runProcess(args) != 0)
            state.SkipWithError("the exporter failed");
    unlink(out.c_str());
    rmdir(dir);
}

void BM_RotorDxf(benchmark::State &state) { file(state, "rotor.dxf", false); }
void BM_RotorStep(benchmark::State &state) { file(state, "rotor.step", true); }
void BM_RotorStl(benchmark::State &state) { file(state, "rotor.stl", true); }
BENCHMARK(BM_RotorDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotorStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotorStl)->Unit(benchmark::kMillisecond);

} // namespace
