// Where a writer's bytes go: a write callback and its context, one value that a
// writer takes beside the figure it writes (a file, memory, a pipe), so that no
// writer needs program-wide state to know its output.
#pragma once
#include <cstddef>
#include <string>

struct Sink {
    void *ctx;
    // Delivers n bytes; 0 when all of them arrived, -1 when the write failed or fell short.
    int (*write)(void *ctx, const char *p, size_t n);
};

// Appends to *s (the tests' and the benchmarks' output, a solid file taken in
// before its file is made).
Sink memorySink(std::string *s);
