// Runs the command-line exporter as a separate process and looks at what it left.
#pragma once
#include <string>
#include <vector>

#include "support/folder.h"

struct Result {
    int status = -1;
    std::string err, out;
};

// Runs the exporter with args; fileLimit > 0 caps the size of files it may write.
// memLimit > 0 caps its address space. With quietLimit the file size limit makes
// writes fail instead of sending the signal that ends a process by default.
Result runExport(const std::vector<std::string> &args, long fileLimit = 0, const char *lcAll = nullptr,
                 long memLimit = 0, bool quietLimit = true);
// A fresh name in the test folder, nothing there under it.
std::string tmp(const std::string &name);
// Runs the exporter with args and -o a fresh file called name, which it must write;
// the file's bytes (the file itself is removed).
std::string exportTo(std::vector<std::string> args, const std::string &name);
// In a child process: becomes the exporter run with args.
[[noreturn]] void execExport(const std::vector<std::string> &args);
