// The exporter's --progress as the workbench reads it: each line a whole percent
// and what the run does, the percent climbing within a stage, the file the same
// bytes as without it, and the other messages as they were.
#include <gtest/gtest.h>

#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "support/folder.h"
#include "tool/run_export.h"
#include "workbench/exporter.h"

TEST(ExporterProgress, LinesTheWorkbenchReads)
{
    std::vector<std::string> args = {"--mode", "in", "--step", "5", "--size", "400x400"};
    std::string plain = tmp("plain.gif"), told = tmp("told.gif");
    std::vector<std::string> a = args, b = args;
    a.insert(a.end(), {"-o", plain});
    b.insert(b.end(), {"--progress", "-o", told});
    Result r0 = runExport(a), r1 = runExport(b);
    ASSERT_EQ(r0.status, 0) << r0.err;
    ASSERT_EQ(r1.status, 0) << r1.err;
    EXPECT_TRUE(slurp(plain) == slurp(told)) << "the bytes differ";
    EXPECT_EQ(r0.err, "");
    std::istringstream in(r1.err);
    std::string line;
    int last = -1, lines = 0;
    QString stage;
    while (std::getline(in, line)) {
        int pct = -2;
        QString what;
        ASSERT_TRUE(progressOfLine(QByteArray::fromStdString(line), &pct, &what)) << line;
        if (what == stage)
            EXPECT_GT(pct, last) << line; // said once for each new percent
        stage = what, last = pct, lines++;
    }
    EXPECT_EQ(stage, "drawing the frames");
    EXPECT_GE(lines, 10); // 72 frames: a line for each share of them at least
    EXPECT_GE(last, 95);

    // A refusal says what it said without the option.
    Result bad = runExport({"--mode", "in", "--clearance", "0.1", "--progress", "-o", tmp("no.bmp")});
    EXPECT_EQ(bad.status, runExport({"--mode", "in", "--clearance", "0.1", "-o", tmp("no.bmp")}).status);
    EXPECT_NE(bad.err.find("--clearance applies to DXF, SVG and CSV files"), std::string::npos) << bad.err;

    // Lines that are not the exporter's progress are not taken for it.
    int pct;
    QString what;
    for (const char *l : {"zirkora-export: progress", "zirkora-export: progress x y", "zirkora-export: progress 101 a",
                          "zirkora-export: --t0 must be a whole number", "progress 5 a"})
        EXPECT_FALSE(progressOfLine(l, &pct, &what)) << l;
    ASSERT_TRUE(progressOfLine("zirkora-export: progress 42 measuring the gaps", &pct, &what));
    EXPECT_EQ(pct, 42);
    EXPECT_EQ(what, "measuring the gaps");
}

// The program reading the lines goes away before the run ends: the run still ends
// as it would have, its file whole, instead of being ended by the broken pipe.
TEST(ExporterProgress, AReaderThatWentAwayEndsNoRun)
{
    std::vector<std::string> args = {"--mode", "in", "--step", "5", "--size", "400x400"};
    std::string plain = tmp("plain.gif"), told = tmp("told.gif");
    std::vector<std::string> a = args;
    a.insert(a.end(), {"-o", plain});
    ASSERT_EQ(runExport(a).status, 0);
    args.insert(args.end(), {"--progress", "-o", told});
    int fd[2];
    ASSERT_EQ(pipe(fd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fd[0]); // nobody reads the lines
        dup2(fd[1], 2);
        execExport(args);
    }
    close(fd[0]);
    close(fd[1]);
    int st = 0;
    ASSERT_EQ(waitpid(child, &st, 0), child);
    ASSERT_TRUE(WIFEXITED(st)) << "ended by signal " << WTERMSIG(st);
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_TRUE(slurp(plain) == slurp(told)) << "the bytes differ";
}
