// An install into a folder of its own: only the two programs on its PATH, the
// helper in lib/zirkora with its manual page in section 8, and the installed
// exporter writes a STEP file with the helper it finds there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/folder.h"

#if defined(ZIRKORA_BUILD_DIR) && defined(ZIRKORA_CMAKE)

namespace fs = std::filesystem;

TEST(InstalledTree, TheHelperOffThePathMakesTheSolids)
{
    const std::string prefix = std::string(ZIRKORA_TEST_TMP) + "/installed-" + std::to_string(getpid());
    fs::remove_all(prefix);
    int st = std::system((std::string("'") + ZIRKORA_CMAKE + "' --install '" + ZIRKORA_BUILD_DIR + "' --prefix '" +
                          prefix + "' >/dev/null")
                             .c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;

    std::set<std::string> onPath;
    for (const auto &e : fs::directory_iterator(prefix + "/bin"))
        onPath.insert(e.path().filename());
    EXPECT_EQ(onPath, (std::set<std::string>{"zirkora", "zirkora-export", "zirkora-workbench"}));
    EXPECT_TRUE(fs::exists(prefix + "/lib/zirkora/zirkora-solid"));
    EXPECT_TRUE(fs::exists(prefix + "/share/man/man8/zirkora-solid.8.gz"));
    EXPECT_FALSE(fs::exists(prefix + "/share/man/man1/zirkora-solid.1.gz"));

    // The installed exporter runs the installed helper (the build tree's is not
    // where it looks), with a PATH that holds neither.
    const std::string step = prefix + "/rotor.step", err = prefix + "/err";
    st = std::system(("PATH=/usr/bin:/bin '" + prefix + "/bin/zirkora-export' --thickness 20 -o '" + step +
                      "' 2>'" + err + "'")
                         .c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << slurp(err);
    EXPECT_EQ(slurp(step).rfind("ISO-10303-21;", 0), 0u);

    // Without the installed helper the installed exporter names its place.
    fs::remove(prefix + "/lib/zirkora/zirkora-solid");
    st = std::system(("'" + prefix + "/bin/zirkora-export' --thickness 20 -o '" + prefix + "/none.step' 2>'" + err +
                      "'")
                         .c_str());
    EXPECT_EQ(WEXITSTATUS(st), 1);
    EXPECT_NE(slurp(err).find(prefix + "/bin/../lib/zirkora/zirkora-solid"), std::string::npos) << slurp(err);
    EXPECT_FALSE(fs::exists(prefix + "/none.step"));
    fs::remove_all(prefix);
}

#endif
