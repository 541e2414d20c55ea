/*
 * Passes the script to startMainWindow and prints its messages on standard error.
 */
#include "bench/app_run.h"

#include <cstdio>

#include "tests/support/main_window.h"

int runProgram(const std::function<void(HWND)> &script)
{
    return startMainWindow(script, [](const char *why) { std::fprintf(stderr, "%s\n", why); });
}
