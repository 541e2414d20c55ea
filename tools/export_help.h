// The exporter's help: the usage lines, what it writes, the options with their
// ranges from the option table, the examples.
#pragma once
#include <CLI/CLI.hpp>

#include "tools/option_table.h"

// Sets the app's help layout, its heading and its examples.
void setHelp(CLI::App *app);
// The option's help with its range.
std::string helpText(const OptionRow &s);
