// The exporter's whole runs where the work is not the output, one process a run,
// each beside its floor in the same run:
// - the largest figure (z 100, R 10000, e 100, mode "all") at --tolerance 0.001 and
//   0.0001, against writing the same file with the n the search finds;
// - mode "all" with --clearance 5 at --n 100000, against --n 5000: the same 70 568
//   vertices, as the offsets' floor of 0.00001 applies to both;
// - the largest picture (a 16384 x 16384 client: 804 MB), against an fsynced copy
//   of its bytes that this process writes from memory; the peak memory of each.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/run_process.h"

namespace {

struct Folder {
    std::string dir;
    Folder()
    {
        char d[] = "/tmp/zirkora-bench-XXXXXX";
        dir = mkdtemp(d) ? d : "";
    }
    ~Folder() { rmdir(dir.c_str()); }
};

void exporter(benchmark::State &state, std::vector<std::string> args, const char *name)
{
    Folder f;
    std::string out = f.dir + "/" + name;
    args.insert(args.begin(), ZIRKORA_EXPORT_BIN);
    args.insert(args.end(), {"-o", out});
    long peak = 0;
    for (auto _ : state) {
        long kb = 0;
        if (f.dir.empty() || runProcess(args, &kb) != 0)
            state.SkipWithError("the exporter failed");
        peak = std::max(peak, kb);
    }
    state.counters["peak_MB"] = peak / 1024.0;
    unlink(out.c_str());
}

std::vector<std::string> largest(std::vector<std::string> more)
{
    std::vector<std::string> a = {"--z", "100", "--R", "10000", "--e", "100", "--mode", "all"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

void BM_ToleranceLargest(benchmark::State &s) { exporter(s, largest({"--tolerance", "0.001"}), "t.dxf"); }
void BM_ToleranceLargestFloor(benchmark::State &s) { exporter(s, largest({"--n", "714"}), "n.dxf"); }
void BM_FinerToleranceLargest(benchmark::State &s) { exporter(s, largest({"--tolerance", "0.0001"}), "t.dxf"); }
void BM_FinerToleranceLargestFloor(benchmark::State &s) { exporter(s, largest({"--n", "2255"}), "n.dxf"); }
BENCHMARK(BM_ToleranceLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToleranceLargestFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinerToleranceLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinerToleranceLargestFloor)->Unit(benchmark::kMillisecond);

void BM_ClearanceAtN(benchmark::State &s)
{
    exporter(s, {"--mode", "all", "--clearance", "5", "--n", std::to_string(s.range(0))}, "c.dxf");
}
BENCHMARK(BM_ClearanceAtN)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr const char *pictureSize = "16384x16384";

void BM_PictureLargest(benchmark::State &s) { exporter(s, {"--size", pictureSize}, "p.bmp"); }
BENCHMARK(BM_PictureLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same bytes, made once by the exporter and read into memory, written to a new
// file and synced to the disk as the save does.
void BM_PictureLargestFloor(benchmark::State &s)
{
    Folder f;
    std::string made = f.dir + "/made.bmp", out = f.dir + "/copy.bmp";
    if (runProcess({ZIRKORA_EXPORT_BIN, "--size", pictureSize, "-o", made}) != 0) {
        s.SkipWithError("the exporter failed");
        return;
    }
    std::string bytes;
    {
        std::ifstream in(made, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    unlink(made.c_str());
    for (auto _ : s) {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        size_t done = 0;
        while (fd >= 0 && done < bytes.size()) {
            ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
            if (w <= 0)
                break;
            done += (size_t)w;
        }
        if (fd < 0 || done != bytes.size() || fsync(fd) != 0)
            s.SkipWithError("the copy failed");
        close(fd);
        unlink(out.c_str());
    }
    s.counters["file_MB"] = bytes.size() / 1048576.0;
}
BENCHMARK(BM_PictureLargestFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
