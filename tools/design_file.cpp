#include "tools/design_file.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/option_table.h"
#include "writers/info.h"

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
        if (v.get<std::string>().find('\0') != std::string::npos)
            return "must be a text without NUL characters";
        args->push_back(v.get<std::string>());
        break;
    case Kind::list:
        if (v.is_string() && v.get<std::string>().find('\0') != std::string::npos)
            return "must be a list of part names without NUL characters";
        if (v.is_string()) {
            args->push_back(v.get<std::string>());
            break;
        }
        if (!v.is_array())
            return "must be a list of part names";
        args->push_back("");
        for (const auto &e : v) {
            if (!e.is_string() || e.get<std::string>().find('\0') != std::string::npos)
                return "must be a list of part names";
            args->back() += (args->back().empty() ? "" : ",") + e.get<std::string>();
        }
        break;
    case Kind::flag:
        if (!v.is_boolean())
            return "must be true or false";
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

// The largest design file: a design is a few hundred bytes of JSON.
static constexpr long designMax = 1 << 20;

// The whole file; false with *why when it cannot be read. Only a regular file of
// at most designMax bytes: a FIFO or a device is refused before it is read (its
// open does not wait for a writer), so that no design can stall the run or fill
// the memory.
static bool slurp(const std::string &path, std::string *text, std::string *why)
{
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        *why = std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    *why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR)
           : !S_ISREG(st.st_mode) ? "not a regular file (a FIFO, a device or a socket)"
           : st.st_size > designMax ? "larger than 1 MiB (1048576 bytes), the most a design file may hold"
                                    : "";
    char buf[65536];
    ssize_t n = 0;
    // The file may grow while it is read: the bound holds for what is read too.
    while (why->empty() && (n = read(fd, buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno != EINTR)
                *why = std::strerror(errno);
            continue;
        }
        text->append(buf, (size_t)n);
        if ((long)text->size() > designMax)
            *why = "larger than 1 MiB (1048576 bytes), the most a design file may hold";
    }
    close(fd);
    if (why->empty() && text->find('\0') != std::string::npos)
        *why = "holds a NUL byte: a design is JSON text";
    return why->empty();
}

// A design file says what it is and which version of the keys it holds: another
// format, or a version newer than this program reads, is refused; none is version 1.
static int designHead(const std::string &path, const nlohmann::json &j)
{
    auto f = j.find("format");
    if (f != j.end() && !(f->is_string() && f->get<std::string>() == designFormat))
        return optionBad(path + ": format:", std::string("must be \"") + designFormat + "\": the file is no design");
    auto v = j.find("version");
    if (v == j.end())
        return 0;
    if (!v->is_number_integer() || v->get<long long>() < 1)
        return optionBad(path + ": version:", "must be a whole number from 1");
    if (v->get<long long>() > designVersion)
        return optionBad(path + ": version:", std::to_string(v->get<long long>()) +
                                                  " is newer than this program reads (up to " +
                                                  std::to_string(designVersion) + "): use a newer zirkora-export");
    return 0;
}

int readDesign(CLI::App *app, const std::string *why, const std::string &path)
{
    std::string text, unread;
    if (!slurp(path, &text, &unread)) {
        std::fprintf(stderr, "zirkora-export: cannot read the design %s: %s\n", path.c_str(), unread.c_str());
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
    if (int rc = designHead(path, j))
        return rc;
    optionLevel = 1;
    for (const auto &[key, value] : j.items()) {
        if (measuredKey(key) || key == "format" || key == "version")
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
        s += s.empty() ? "" : onLine == 6 ? ",\n  " : ", ";
        onLine = onLine == 6 ? 1 : onLine + 1;
        s += std::string("\"") + (k.name + 2) + "\": " + v;
    }
    return s;
}
