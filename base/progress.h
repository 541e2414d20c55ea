// How far a long computation has come: what it does and the share done (0 to 1).
// The core only reports; the exporter shows it on a terminal (progressLine) or,
// asked to, tells it to the program that runs it (progressLines).
#pragma once

extern void (*progress)(const char *what, double done); // null: nobody listens

inline void report(const char *what, double done)
{
    if (progress)
        progress(what, done);
}

// The exporter's listener: once the run has taken a second, one line on standard
// error, renewed at most every fifth of a second ("zirkora-export: WHAT 42%").
void progressLine(const char *what, double done);
// The listener of --progress: "zirkora-export: progress P WHAT" and a newline on
// standard error each time the whole percent P or WHAT changes.
void progressLines(const char *what, double done);
// How each of those lines begins, for the program that reads them.
constexpr const char progressHead[] = "zirkora-export: progress ";
// Clears that line, if one was shown, before the run's own messages.
void progressDone();
