#include "tools/export_options.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/design_file.h"
#include "tools/export_help.h"
#include "tools/option_table.h"

namespace {
struct Parser {
    CLI::App app{"", "zirkora-export"};
    Options *o;
    bool help = false, version = false;
    std::string out, design; // the values of -o and --design
    std::string why;         // the reason of the last value refused

    explicit Parser(Options *to) : o(to)
    {
        setHelp(&app);
        app.option_defaults()->group("options");
        app.set_help_flag();
        app.allow_extras();
        for (const OptionRow &s : optionTable())
            add(s);
        app.add_flag("--help", help, "print this help and exit");
        app.add_flag("--version", version, "print the version and exit");
    }

    // Each value is checked and taken into the options as the option's validator,
    // in the order given: of an option given twice the last counts.
    void add(const OptionRow &s)
    {
        auto check = [this, &s](std::string &v) {
            std::string w = s.take(s, v, o);
            if (!w.empty())
                why = w;
            else if (!std::strcmp(s.name, "-o"))
                out = v;
            else if (!std::strcmp(s.name, "--design"))
                design = v;
            return w;
        };
        if (!s.value) {
            // --layers=false turns off what a design turned on.
            auto set = [this, &s](std::int64_t n) { s.take(s, n > 0 ? "true" : "false", o); };
            app.add_flag_function(std::string(s.name), set, helpText(s));
            return;
        }
        app.add_option(std::string(s.name))
            ->description(helpText(s))
            ->type_name(s.value)
            ->check(CLI::Validator(check, ""))
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
};
} // namespace

// CLI11's answer to an option without its value names the option first.
static int refused(const CLI::ParseError &e)
{
    std::string msg = e.what();
    const OptionRow *s = specOf(msg.substr(0, msg.find(':')));
    if (s && dynamic_cast<const CLI::ArgumentMismatch *>(&e)) {
        Options scratch;
        return optionBad(s->name, s->take(*s, "", &scratch));
    }
    std::fprintf(stderr, "zirkora-export: %s\n", msg.c_str());
    return 2;
}

// One pass over the command line; 0 when every option is good.
static int commandLine(Parser *p, int argc, char **argv)
{
    optionLevel = 2;
    try {
        p->app.parse(argc, argv);
    } catch (const CLI::ValidationError &e) {
        std::string msg = e.what();
        return optionBad(msg.substr(0, msg.find(':')), p->why);
    } catch (const CLI::ParseError &e) {
        return refused(e);
    }
    std::vector<std::string> extra = p->app.remaining();
    if (!extra.empty())
        return optionBad(extra[0], extra[0][0] == '-' ? "is not an option (see --help)"
                                                : "is not an option (the file to write comes after -o; see --help)");
    return 0;
}

// The command line wins over the design: a tolerance given there drops the
// design's n and the other way round; a design with both has its n chosen by the
// tolerance (as --info writes it).
static int nOrTolerance(Options *o)
{
    if (o->nFrom == 2 && o->tolFrom == 2)
        return optionBad("--tolerance", "picks n itself: give either --n or --tolerance");
    if (o->tolFrom && o->nFrom) {
        if (o->nFrom > o->tolFrom)
            o->tol = 0, o->tolFrom = 0;
        else
            o->n = n00, o->nFrom = 0;
    }
    return 0;
}

int printOut(const std::string &text, const char *what)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "zirkora-export: cannot write the %s to standard output: %s\n", what, std::strerror(errno));
    return 1;
}

int parseOptions(int argc, char **argv, Options *o)
{
    Options scratch;
    Parser first(&scratch);
    int rc = commandLine(&first, argc, argv);
    if (rc)
        return rc;
    if (first.help)
        return printOut(first.app.help(), "help") ? 1 : -1;
    if (first.version)
        return printOut("zirkora-export 1.0\n", "version") ? 1 : -1;
    Parser p(o);
    if (!first.design.empty() && (rc = readDesign(&p.app, &p.why, first.design)))
        return rc;
    if ((rc = commandLine(&p, argc, argv)))
        return rc;
    static std::string out; // for the whole run
    out = first.out;
    o->out = out.empty() ? nullptr : out.c_str();
    return nOrTolerance(o);
}
