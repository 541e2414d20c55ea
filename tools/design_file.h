// Design files: JSON objects whose keys are the long options, read through the
// same checks as the command line, and the design keys that --info writes.
#pragma once
#include <CLI/CLI.hpp>

#include <string>

#include "tools/export_options.h"

// Reads the design file at path into the options of app, each key as its option
// would be given; why holds the reason of the last value the app refused. 0 when
// it is good, else exit status 2 with the file, the key and the reason.
int readDesign(CLI::App *app, const std::string *why, const std::string &path);
// The parameters as the design keys of --info, which read back as a design.
std::string designKeys(const Options &o);
