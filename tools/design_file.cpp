/*
 * Turns a design file into option values, and options back into design keys. The file is parsed as
 * JSON, then each key is rewritten as the command-line arguments it stands for and given to the
 * CLI11 app by itself, so the app's own validators check the value and store it. The first bad key
 * ends the reading, with the keys before it already stored. Both directions go by the option
 * table, where a key is the long option's name without its two dashes.
 */
#include "tools/design_file.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/option_table.h"

// The shortest digits that read back as the same double, so 0.1 stays 0.1 and 120.0 becomes 120.
// to_chars writes no closing zero, hence the end taken from ptr.
static std::string number(double v)
{
    char t[32];
    return std::string(t, std::to_chars(t, t + sizeof t, v).ptr);
}

// The command-line arguments a design key stands for; "" when its value has the
// right type, else what the key must hold.
static std::string argsOf(const OptionRow &s, const nlohmann::json &v, std::vector<std::string> *args)
{
    switch (s.kind) {
    case Kind::number:
        if (!v.is_number())
            return "must be a number";
        args->push_back(number(v.get<double>()));
        break;
    case Kind::whole:
        if (!v.is_number_integer())
            return "must be a whole number";
        args->push_back(v.dump()); // the digits as written: a number too large is refused by its range
        break;
    case Kind::text:
        if (!v.is_string())
            return "must be a text";
        args->push_back(v.get<std::string>());
        break;
    case Kind::list:
        if (v.is_string()) {
            args->push_back(v.get<std::string>());
            break;
        }
        if (!v.is_array())
            return "must be a list of part names";
        // Joined onto an empty start: the names inner and outer become inner,outer, and an empty
        // list stays an empty value.
        args->push_back("");
        for (const auto &e : v) {
            if (!e.is_string())
                return "must be a list of part names";
            args->back() += (args->back().empty() ? "" : ",") + e.get<std::string>();
        }
        break;
    case Kind::flag:
        if (!v.is_boolean())
            return "must be true or false";
        // The value joins the name already in args, as in --layers=false, since a separate
        // argument would not be read as the flag's.
        args->back() += v.get<bool>() ? "=true" : "=false";
        break;
    case Kind::none:
        break;
    }
    return "";
}

static std::string designKeyList()
{
    std::string s;
    for (const OptionRow &k : optionTable())
        if (k.kind != Kind::none)
            s += (s.empty() ? "" : ", ") + std::string(k.name + 2);
    return s;
}

// The whole file; false with errno when it cannot be read (a folder opens, but
// does not read).
static bool slurp(const std::string &path, std::string *text)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text->append(buf, n);
    // fclose may change errno, which readDesign prints, so it is kept across the call.
    int err = errno;
    bool ok = !std::ferror(f);
    std::fclose(f);
    errno = err;
    return ok;
}

int readDesign(CLI::App *app, const std::string *why, const std::string &path)
{
    std::string text;
    if (!slurp(path, &text)) {
        std::fprintf(stderr, "zirkora-export: cannot read the design %s: %s\n", path.c_str(), std::strerror(errno));
        return 2;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception &e) {
        return optionBad(path + ":", std::string("is not JSON: ") + e.what());
    }
    if (!j.is_object())
        return optionBad(path + ":", "is not a JSON object of options");
    // Level 1 stands for the design, as in nFrom; commandLine sets 2 before its own parse.
    optionLevel = 1;
    for (const auto &[key, value] : j.items()) {
        if (measuredKey(key))
            continue;
        const OptionRow *s = specOf("--" + key);
        if (!s || s->kind == Kind::none)
            return optionBad(path + ": " + key + ":", "is not a design key (" + designKeyList() + ")");
        std::vector<std::string> args = {s->name};
        std::string wrong = argsOf(*s, value, &args);
        if (!wrong.empty())
            return optionBad(path + ": " + key + ":", wrong);
        std::vector<std::string> reversed(args.rbegin(), args.rend()); // as CLI11 takes them
        try {
            app->parse(reversed);
        } catch (const CLI::ParseError &) {
            return optionBad(path + ": " + key + ":", *why);
        }
    }
    return 0;
}

std::string designKeys(const Options &o)
{
    std::string s;
    int onLine = 0;
    for (const OptionRow &k : optionTable()) {
        if (k.kind == Kind::none)
            continue;
        std::string v;
        if (!k.show(o, &v))
            continue;
        // Six keys to a line: the seventh finds onLine at 6, starts a new line and sets the count
        // back to 1.
        s += s.empty() ? "" : onLine == 6 ? ",\n  " : ", ";
        onLine = onLine == 6 ? 1 : onLine + 1;
        // Only the key is quoted here, so show has to give v as finished JSON.
        s += std::string("\"") + (k.name + 2) + "\": " + v;
    }
    return s;
}
