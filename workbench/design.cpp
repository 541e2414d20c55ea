/*
 * Carries a design between three forms: the map of option texts, the exporter's command line and
 * the JSON of a design file. Checks and reads go through parse, which hands an argument list to
 * the option table and returns the first line of its complaint, caught by answerOf. Reading and
 * writing a file both pass through Options, so the text that comes out is the table's form of a
 * value, not what was typed. The capture swaps standard error for the whole process, so two calls
 * must not overlap.
 */
#include "workbench/design.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "export/outbuf.h"
#include "save/formats.h"
#include "save/save.h"
#include "tools/design_file.h"
#include "tools/export_options.h"

const std::vector<std::string> &designKeyOrder()
{
    static const std::vector<std::string> keys = {"R",         "e",           "z",      "n",    "tolerance", "mode",
                                                  "t0",        "size",        "no-autoresize", "clearance",
                                                  "base-offset", "layers",    "only",   "units", "arcs", "thickness"};
    return keys;
}

Design defaultDesign()
{
    return {{"R", "120"}, {"e", "20"}, {"z", "3"}, {"mode", "in"}, {"t0", "0"}, {"units", "mm"}};
}

static bool flagKey(const std::string &k) { return k == "layers" || k == "arcs" || k == "no-autoresize"; }

bool nChosen(const Design &d)
{
    auto tol = d.find("tolerance"), arcs = d.find("arcs");
    return (tol == d.end() || tol->second.empty()) && (arcs == d.end() || arcs->second != "true");
}

std::vector<std::string> designArgs(const Design &d, bool solids)
{
    std::vector<std::string> args;
    // Walking the key order, not the map, fixes the order of the arguments and passes over keys
    // outside it. R 120, n 5 and arcs true give --R 120 --arcs: n falls away beside arcs.
    for (const std::string &k : designKeyOrder()) {
        auto v = d.find(k);
        if (v == d.end() || v->second.empty() || (k == "thickness" && !solids) || (k == "n" && !nChosen(d)))
            continue;
        if (flagKey(k)) {
            if (v->second == "true")
                args.push_back("--" + k);
            continue;
        }
        args.push_back("--" + k);
        args.push_back(v->second);
    }
    return args;
}

// The option table answers on standard error, as the exporter's own: the answer is
// caught in a file of its own for the duration of the one call.
static std::string answerOf(const std::function<int()> &call, int *rc)
{
    // Emptied first, so that text already buffered does not land in the capture file.
    std::fflush(stderr);
    FILE *t = std::tmpfile();
    int saved = t ? dup(2) : -1;
    // Without a capture the call still runs and its result counts; its text goes to the real
    // standard error and a general phrase stands in.
    if (saved < 0) {
        if (t)
            std::fclose(t);
        *rc = call();
        return *rc ? "the options cannot be checked" : "";
    }
    dup2(fileno(t), 2);
    *rc = call();
    // Flushed before descriptor 2 is given back, or text still buffered would miss the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // Descriptor 2 shares the file's position, which the messages have moved to their end.
    std::rewind(t);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, t)) > 0)
        text.append(buf, n);
    std::fclose(t);
    static const std::string self = "zirkora-export: ";
    std::string first = text.substr(0, text.find('\n'));
    // compare gives 0 on a match, so the prefix is cut only where the line begins with it.
    return first.compare(0, self.size(), self) ? first : first.substr(self.size());
}

// The arguments as the exporter's command line, read into *o; "" when good.
static std::string parse(const std::vector<std::string> &args, Options *o)
{
    std::vector<std::string> line = {"zirkora-export"};
    line.insert(line.end(), args.begin(), args.end());
    // These pointers lead into the strings of line, which must not change while they are in use;
    // the closing null is left out of the count.
    std::vector<char *> argv;
    for (std::string &a : line)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = 0;
    std::string why = answerOf([&] { return parseOptions((int)line.size(), argv.data(), o); }, &rc);
    // Text printed beside a good result is dropped: only the return code refuses.
    return rc ? (why.empty() ? "is refused" : why) : "";
}

std::string checkValue(const std::string &key, const std::string &text)
{
    // The answers do not change: the keys an edit left alone are not read again.
    static std::map<std::pair<std::string, std::string>, std::string> known;
    auto at = known.find({key, text});
    if (at != known.end())
        return at->second;
    // The cache is emptied whole once it passes 4096 answers; the cost is only reading them again.
    if (known.size() > 4096)
        known.clear();
    Design one = {{key, text}};
    Options o;
    return known[{key, text}] = parse(designArgs(one), &o);
}

std::string checkDesign(const Design &d)
{
    Options o;
    return parse(designArgs(d), &o);
}

static std::string textOf(const nlohmann::json &v)
{
    if (v.is_string())
        return v.get<std::string>();
    // false becomes empty text, which designOf leaves out, so the flag counts as not given.
    if (v.is_boolean())
        return v.get<bool>() ? "true" : "";
    if (v.is_array()) {
        std::string s;
        for (const auto &e : v)
            s += (s.empty() ? "" : ",") + e.get<std::string>();
        return s;
    }
    return v.dump();
}

// The design the options hold, by their keys as --info writes them.
static Design designOf(const Options &o)
{
    nlohmann::json j = nlohmann::json::parse("{" + designKeys(o) + "}");
    Design d;
    for (const auto &[k, v] : j.items())
        if (std::string t = textOf(v); !t.empty())
            d[k] = t;
    // n counts only where it was given, and never beside a tolerance, which chooses
    // it: a design without n keeps the exporter's own tolerance for offset curves.
    if (d.count("tolerance") || !o.nFrom)
        d.erase("n");
    return d;
}

std::string readDesignFile(const std::string &path, Design *d)
{
    Options o;
    std::string why = parse({"--design", path}, &o);
    if (why.empty())
        *d = designOf(o);
    return why;
}

std::string designText(const Design &d)
{
    Options o;
    // A refused design gives empty text; only options the table took are written out.
    if (!parse(designArgs(d), &o).empty())
        return "";
    return "{\n  " + designKeys(o) + "\n}\n";
}

std::string saveText(const std::string &path, const std::string &text)
{
    SaveResult r = saveFile(path.c_str(), [&] {
        blockBegin();
        put(text.data(), text.size());
        return blockEnd();
    });
    return r.end == Saved ? "" : std::strerror(r.err);
}

char formatOfFile(const std::string &path) { return formatOfName(path.c_str(), true); }

bool solidsOfFile(const std::string &path) { return formatRow(formatOfName(path.c_str(), true)).solid; }

std::string keyOfMessage(const std::string &message)
{
    if (message.compare(0, 2, "--"))
        return "";
    // With no space in the message the count is huge, and substr takes all that is left.
    std::string k = message.substr(2, message.find(' ') - 2);
    for (const std::string &key : designKeyOrder())
        if (k == key)
            return k;
    return "";
}
