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

// The largest figure of the ranges (z 100, R 10000, e 100, mode "all") at the
// finest default tolerance, 20 units thick: its solids are made, or refused before
// any work with the limit named (status 2); either way within seconds. The peak
// memory of the programs run is reported as a counter (MB).
void largestSolid(benchmark::State &state, const char *name, bool arcs, const char *tol = "0.001")
{
    char dir[] = "/tmp/zirkora-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no folder");
        return;
    }
    std::string out = std::string(dir) + "/" + name;
    std::vector<std::string> args = {ZIRKORA_EXPORT_BIN, "--z", "100", "--R", "10000", "--e", "100", "--mode", "all",
                                     "--tolerance", tol, "--thickness", "20", "-o", out};
    if (arcs)
        args.push_back("--arcs");
    int status = 0;
    long peakKB = 0;
    for (auto _ : state)
        if ((status = runProcess(args, &peakKB)) != 0 && status != 2)
            state.SkipWithError("the exporter failed");
    state.counters["peak_MB"] = (double)peakKB / 1024;
    state.counters["refused"] = status == 2;
    unlink(out.c_str());
    rmdir(dir);
}

void BM_LargestStep(benchmark::State &state) { largestSolid(state, "largest.step", false); }
void BM_LargestStl(benchmark::State &state) { largestSolid(state, "largest.stl", false); }
void BM_LargestArcsStep(benchmark::State &state) { largestSolid(state, "largest.step", true); }
void BM_LargestArcsStl(benchmark::State &state) { largestSolid(state, "largest.stl", true); }
// Near the bounds on the vertices: the coarsest tolerances at which they are made.
void BM_LargestStepMade(benchmark::State &state) { largestSolid(state, "largest.step", false, "0.1"); }
void BM_LargestStlMade(benchmark::State &state) { largestSolid(state, "largest.stl", false, "0.01"); }
BENCHMARK(BM_LargestStepMade)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LargestStlMade)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LargestStep)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LargestStl)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LargestArcsStep)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LargestArcsStl)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
