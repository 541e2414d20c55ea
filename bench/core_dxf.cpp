// The largest drawing (z 100, n 100, mode "all", R 10000, e 100: 30 000 vertices)
// written into memory, against floors that only format the same 60 000 numbers
// into memory and write them at once.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "base/sink.h"
#include "bench/largest.h"
#include "engine/curve_state.h"
#include "engine/generators.h"
#include "engine/tracing.h"
#include "export/dxf.h"
#include "platform/files.h"

namespace {

void BM_DxfLargest(benchmark::State &state)
{
    largest();
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        int rc = writeTraces(memorySink(&bytes));
        benchmark::DoNotOptimize(rc);
    }
}
BENCHMARK(BM_DxfLargest)->Unit(benchmark::kMillisecond);

// The coordinates of the largest drawing, computed as the tracers compute them
// (mode "all", t0 0: the envelopes stay, the base curve sits on the pivot (e, 0)).
std::vector<double> largestNumbers()
{
    largest();
    cs.r0 = cs.r0_d;
    cs.e = cs.e_d;
    std::vector<double> v;
    int segs = 100;
    for (int ck1 : {1, 0}) {
        for (int i = 0; i < segs; i++) {
            int s = envelopeSign(ck1, i);
            for (int j = 1; j <= cs.n4; j++) {
                Rote2(envelopeStepParam(i, j, cs.n4), s);
                v.push_back(cs.x);
                v.push_back(cs.y);
            }
        }
    }
    for (int i = 1; i <= cs.n1; i++) {
        Rote1(baseStepAngle(i, cs.n1));
        move1(cs.e, 0);
        v.push_back(cs.x);
        v.push_back(cs.y);
    }
    return v;
}

void BM_DxfFloor(benchmark::State &state)
{
    std::vector<double> nums = largestNumbers();
    std::vector<char> buf(nums.size() * 32);
    HANDLE h = CreateFileA("/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    for (auto _ : state) {
        char *p = buf.data(), *end = buf.data() + buf.size();
        for (double d : nums) {
            p = std::to_chars(p, end, d, std::chars_format::fixed, 6).ptr;
            *p++ = '\n';
        }
        DWORD done = 0;
        WriteFile(h, buf.data(), (DWORD)(p - buf.data()), &done, nullptr);
        benchmark::DoNotOptimize(done);
    }
    CloseHandle(h);
}
BENCHMARK(BM_DxfFloor)->Unit(benchmark::kMillisecond);

// The same floor with the C library's "%f" (the benchmark runs in the "C" locale):
// the formatting the file's numbers are defined by.
void BM_DxfFloorPrintf(benchmark::State &state)
{
    std::vector<double> nums = largestNumbers();
    std::vector<char> buf(nums.size() * 32);
    HANDLE h = CreateFileA("/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    for (auto _ : state) {
        char *p = buf.data(), *end = buf.data() + buf.size();
        for (double d : nums)
            p += std::snprintf(p, (size_t)(end - p), "%f\n", d);
        DWORD done = 0;
        WriteFile(h, buf.data(), (DWORD)(p - buf.data()), &done, nullptr);
        benchmark::DoNotOptimize(done);
    }
    CloseHandle(h);
}
BENCHMARK(BM_DxfFloorPrintf)->Unit(benchmark::kMillisecond);

} // namespace
