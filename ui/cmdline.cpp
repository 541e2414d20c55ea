#include "ui/cmdline.h"

#include "platform/user.h"

#include <cstdio>
#include <cstring>

int cmdline(int argc, char **argv)
{
    for (int i = 1; i < argc;) {
        const char *a = argv[i];
        if (!std::strcmp(a, "--version")) {
            std::puts("zirkora " ZIRKORA_VERSION);
            return 0;
        }
        if (!std::strcmp(a, "--help")) {
            std::puts("usage: zirkora [--help] [--version] [Qt options such as -platform NAME or -style NAME]");
            return 0;
        }
        int n = toolkitArgs(argc, argv, i);
        if (!n) {
            std::fprintf(stderr, "zirkora: %s is not an option (see --help)\n", a);
            return 2;
        }
        i += n;
    }
    return -1;
}
