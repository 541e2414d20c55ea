/*
 * Turns progress reports into text on standard error, written directly with write. progressLine
 * redraws one terminal line at a rate limited by the clock, and progressDone erases it if the
 * shared flag showing is set. progressLines keeps its own last percent and text and writes only
 * when either changes.
 */
#include "base/progress.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

void (*progress)(const char *what, double done);

using Clock = std::chrono::steady_clock;
static const Clock::time_point started = Clock::now(); // the run starts with the program
static Clock::time_point shown;
static bool showing;

// Truncates rather than rounds, so 0.999 gives 99; shares outside 0 to 1 are clamped.
static int percent(double done) { return done <= 0 ? 0 : done >= 1 ? 100 : (int)(done * 100); }

void progressLine(const char *what, double done)
{
    Clock::time_point now = Clock::now();
    if (now - started < std::chrono::seconds(1) || (showing && now - shown < std::chrono::milliseconds(200)))
        return;
    int pct = percent(done);
    char line[160];
    int n = std::snprintf(line, sizeof line, "\rzirkora-export: %s %d%%\033[K", what, pct);
    if (n > 0 && write(2, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1) > 0)
        showing = true;
    shown = now;
}

void progressDone()
{
    if (showing && write(2, "\r\033[K", 4) > 0)
        showing = false;
}

void progressLines(const char *what, double done)
{
    static int last = -1;
    static char lastWhat[120];
    int pct = percent(done);
    // lastWhat holds at most 119 characters, so a longer text is compared by those alone;
    // otherwise it would differ every time.
    if (pct == last && std::strncmp(what, lastWhat, sizeof lastWhat - 1) == 0)
        return;
    last = pct;
    std::snprintf(lastWhat, sizeof lastWhat, "%s", what);
    char line[160];
    int n = std::snprintf(line, sizeof line, "%s%d %s\n", progressHead, pct, lastWhat);
    if (n > 0 && write(2, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1) < 0)
        last = -1; // said again next time: the reader may have been slow
}
