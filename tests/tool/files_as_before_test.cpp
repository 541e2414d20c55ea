// Files the exporter writes, byte for byte as before its work was cut down: FNV-1a
// hashes (computed apart from this program, with a few lines of Python) of the BMP
// pictures written while the whole picture was put together in memory for one
// write, at odd widths (row padding), one-pixel heights and larger sizes, and of
// drawings at a tolerance whose n was chosen by tracing the whole figure 16 times
// finer at every try. And a picture whose write fails part way through its rows
// leaves the old file whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/folder.h"
#include "tool/run_export.h"

namespace {

uint64_t fnv1a(const std::string &d)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char b : d)
        h = (h ^ b) * 0x100000001b3ull;
    return h;
}

std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// A file as it was: the exporter's arguments, the file's length and hash.
struct Before {
    const char *args;
    size_t size;
    uint64_t hash;
};

void expectAsBefore(const std::vector<Before> &cases, const std::string &name)
{
    for (const Before &c : cases) {
        SCOPED_TRACE(c.args);
        std::string d = exportTo(words(c.args), name);
        EXPECT_EQ(d.size(), c.size);
        EXPECT_EQ(fnv1a(d), c.hash);
    }
}

TEST(FilesAsBefore, Pictures)
{
    expectAsBefore({
        {"--size 5x21", 70, 0xa59c65d1612b699dull},
        {"--size 7x21 --mode all", 78, 0xff7ff6aafe2fdf3full},
        {"--size 1x21", 58, 0xc421b87fe9dad3c1ull},
        {"--size 6x22 --z 5", 94, 0xe80e231232be320dull},
        {"--size 333x277 --mode out --t0 30", 257054, 0x8afe86cb74340520ull},
        {"--size 801x621 --mode all --z -4", 1444858, 0x77a34ffebb2fe562ull},
        {"--size 1366x788 --z 7 --e 10", 3148854, 0x4fa4a74fec5195dfull},
        {"--size 2049x21 --mode all", 6202, 0x84a0ead9d19db69bull},
        {"--size 1x600 --mode in", 2374, 0x3bd97271382c44aaull},
        {"--size 1023x1024 --mode all --z 2 --R 50 --e 20", 3084342, 0x6f882ce5bfab7968ull},
    }, "picture.bmp");
}

// 3 148 854 bytes of rows in blocks of about a megabyte: the limit stops the third.
// The same n, so the same drawing, for cusps (|z| e = R), tips at a right angle,
// both signs of z, an angle, a base curve without envelope.
TEST(FilesAsBefore, DrawingsAtATolerance)
{
    expectAsBefore({
        {"--z 100 --R 10000 --e 100 --mode all --tolerance 0.001", 10838428, 0xfd21108ff583f809ull},
        {"--mode all --tolerance 0.0001", 574301, 0x43a604d53e8c10bcull},
        {"--z 5 --R 100 --e 24 --mode out --t0 17 --tolerance 0.00003", 561139, 0x7923494217c570e6ull},
        {"--z -7 --R 100 --e 14 --mode all --tolerance 0.0002", 694211, 0x30fe00945c1fb508ull},
        {"--z 30 --R 100 --e 3.3333 --mode all --tolerance 0.00005", 2534567, 0x03081e6ea0c9b437ull},
        {"--z 2 --R 100 --e 60 --mode all --tolerance 0.001", 67668, 0xb4ad5b1bf77d9273ull},
    }, "drawing.dxf");
}

TEST(FilesAsBefore, PictureFailureAmidTheRowsKeepsTheOldFile)
{
    std::string dir = tmp("picture-keep");
    mkdir(dir.c_str(), 0777);
    std::string picture = dir + "/picture.bmp";
    ASSERT_EQ(runExport({"--size", "500x400", "-o", picture}).status, 0);
    std::string before = slurp(picture);
    Result r = runExport({"--size", "1366x788", "--z", "7", "--e", "10", "-o", picture}, 2500000);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(picture), before);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"picture.bmp"});
    unlink(picture.c_str());
    rmdir(dir.c_str());
}

} // namespace
