// Runs the command-line exporter as a separate process and looks at what it left.
#pragma once
#include <cstdlib>
#include <map>
#include <sstream>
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
// Runs the exporter with -o a fresh file called name, then args: it must refuse them
// (exit 2) with says in its message and leave no file. The run, for further checks.
Result expectRefused(std::vector<std::string> args, const std::string &says, const std::string &name);
// The arguments as one line, for the trace of a table's case.
std::string argsText(const std::vector<std::string> &args);
// What a shell command writes to its standard output.
std::string runText(const std::string &command);
// In a child process: becomes the exporter run with args.
[[noreturn]] void execExport(const std::vector<std::string> &args);

// The vertices of each curve of the CSV the exporter writes for args, by the
// curve's name; the guide circles left out. P is built from {x, y}.
template <class P> std::map<std::string, std::vector<P>> csvCurves(const std::vector<std::string> &args)
{
    std::istringstream in(exportTo(args, "curves.csv"));
    std::map<std::string, std::vector<P>> c;
    std::string row;
    std::getline(in, row);
    while (std::getline(in, row)) {
        std::string name = row.substr(0, row.find(','));
        if (name == "guides")
            continue;
        size_t a = row.find(',', name.size() + 1), b = row.find(',', a + 1);
        c[name].push_back({std::atof(row.substr(a + 1).c_str()), std::atof(row.substr(b + 1).c_str())});
    }
    return c;
}
