// What a folder and its files hold, for the tests of file writing: a file's bytes,
// whether a name is there, and that nothing is left beside the file written.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The names in a folder, sorted, without "." and "..".
inline std::vector<std::string> namesIn(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (struct dirent *e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A name is there, also as a link to nothing.
inline bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Whether the process has a file open whose path starts with `prefix`.
inline bool hasOpen(pid_t pid, const std::string &prefix)
{
    std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR *d = opendir(fds.c_str());
    if (!d)
        return false;
    bool found = false;
    while (struct dirent *e = readdir(d)) {
        char to[4096];
        ssize_t n = readlink((fds + "/" + e->d_name).c_str(), to, sizeof to - 1);
        if (n > 0 && std::string(to, (size_t)n).rfind(prefix, 0) == 0)
            found = true;
    }
    closedir(d);
    return found;
}

// Whether the process has a file open in `dir`: the one it is writing.
inline bool writesInto(pid_t pid, const std::string &dir) { return hasOpen(pid, dir + "/"); }
