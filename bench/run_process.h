// Runs a program as a user does, one process a run, and what it took at its peak.
#pragma once
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char **environ;

// The exit status (-1 when the program could not start or did not exit); *peakKB
// the largest resident set the process had.
inline int runProcess(const std::vector<std::string> &args, long *peakKB = nullptr)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int st = 0;
    struct rusage ru = {};
    wait4(pid, &st, 0, &ru);
    if (peakKB)
        *peakKB = ru.ru_maxrss;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}
