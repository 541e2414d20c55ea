// The exporter's option table: each option's name, value, help, range, design key
// and the way its value is taken, read by the command line, the help and design
// files alike.
#pragma once
#include <span>
#include <string>

#include "tools/export_options.h"

// A range lo < v <= hi (open) or lo <= v <= hi, written once: the help, the check
// and the answer to a bad value all come from it. sym names the value in the text;
// without it the value is a whole number "from lo to hi". For an option with a
// text, sym alone says what it accepts.
struct Range {
    double lo;
    bool open;
    double hi;
    const char *sym;
};

// What a design file holds for an option: a number, a whole number, a text, a
// list of part names (a text or an array of texts), true or false; none: the
// option is no design key.
enum class Kind { none, number, whole, text, list, flag };

struct OptionRow;
// Takes the value v into o; "" when it is good, else what the option accepts.
using Take = std::string (*)(const OptionRow &s, const std::string &v, Options *o);
// Appends the design key's value for --info; false when the key is left out.
using Show = bool (*)(const Options &o, std::string *s);

struct OptionRow {
    const char *name;  // as on the command line; the design key is the name without "--"
    const char *value; // the value's name in the help; nullptr for a flag
    const char *help;  // "%r" stands for the range
    Range range;
    Kind kind;
    Take take;
    Show show;
};

std::span<const OptionRow> optionTable();
// The row of an option by its name ("--R"); null for none.
const OptionRow *specOf(const std::string &name);
// The range as the help and the refusals word it.
std::string rangeText(const Range &r);
// The figures --info measures: a design holds them, and they are read back as nothing.
bool measuredKey(const std::string &key);
// The level the options being read come from: 1 a design file, 2 the command line.
extern int optionLevel;
// "zirkora-export: WHAT WHY" on standard error; the exit status 2.
int optionBad(const std::string &what, const std::string &why);
