// What a folder holds: the tests of file writing check that nothing is left beside
// the file they wrote.
#pragma once
#include <dirent.h>

#include <algorithm>
#include <cstring>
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
