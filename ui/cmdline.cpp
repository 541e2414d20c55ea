/*
 * Checks the arguments from left to right, and the first decisive one settles the result:
 * "--version --bad" prints the version and returns 0. The result is -1 if none stops the scan.
 */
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
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            std::puts("usage: zirkora [-h|--help] [--version] [Qt options such as -platform NAME or -style NAME]");
            return 0;
        }
        // "--" ends the options, as GNU programs take it; the program opens no files.
        if (!std::strcmp(a, "--")) {
            // A last "--" is accepted; anything after it is refused, even "--help".
            if (i + 1 < argc) {
                std::fprintf(stderr, "zirkora: %s is not an option, and the program takes no file names (see --help)\n",
                             argv[i + 1]);
                return 2;
            }
            break;
        }
        int n = toolkitArgs(argc, argv, i);
        if (!n) {
            std::fprintf(stderr, "zirkora: %s is not an option (see --help)\n", a);
            return 2;
        }
        // Steps over an option together with its value, so n = 2 keeps the value from being
        // checked as an option.
        i += n;
    }
    return -1;
}
