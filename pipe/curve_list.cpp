#include "pipe/curve_list.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>

static void real(std::string *s, double v)
{
    char t[32];
    s->append(t, std::to_chars(t, t + sizeof t, v).ptr);
}

std::string curvesText(const std::vector<SolidCurve> &curves)
{
    bool arcs = false;
    for (const SolidCurve &c : curves)
        arcs = arcs || !c.bulge.empty();
    std::string s = arcs ? "zirkora-curves 2\n" : "zirkora-curves 1\n";
    for (const SolidCurve &c : curves) {
        s += "part " + c.name + (c.closed ? " closed " : " open ") + std::to_string(c.pts.size()) + "\n";
        for (size_t i = 0; i < c.pts.size(); i++) {
            const SolidVertex &p = c.pts[i];
            real(&s, p.x);
            s += ' ';
            real(&s, p.y);
            s += p.corner ? " 1" : " 0";
            if (arcs) {
                s += ' ';
                real(&s, i < c.bulge.size() ? c.bulge[i] : 0.0);
            }
            s += '\n';
        }
    }
    s += "end\n";
    return s;
}

namespace {

namespace {
// A cursor over the text, one word at a time; words are separated by single
// spaces and lines end in a newline.
struct Reader {
    const char *p, *end;

    bool word(std::string *w, char after)
    {
        const char *q = p;
        while (q < end && *q != ' ' && *q != '\n')
            q++;
        if (q == end || *q != after || q == p)
            return false;
        w->assign(p, q);
        p = q + 1;
        return true;
    }

    bool number(double *v, char after)
    {
        auto r = std::from_chars(p, end, *v);
        if (r.ec != std::errc() || r.ptr == end || *r.ptr != after || !std::isfinite(*v))
            return false;
        p = r.ptr + 1;
        return true;
    }

    bool count(size_t *n)
    {
        auto r = std::from_chars(p, end, *n);
        if (r.ec != std::errc() || r.ptr == end || *r.ptr != '\n' || r.ptr == p)
            return false;
        p = r.ptr + 1;
        return true;
    }
};
} // namespace

bool curve(Reader *r, SolidCurve *c, bool bulges)
{
    std::string shape;
    size_t n = 0;
    if (!r->word(&c->name, ' ') || !r->word(&shape, ' ') || (shape != "closed" && shape != "open") || !r->count(&n))
        return false;
    c->closed = shape == "closed";
    // Every vertex takes at least six bytes: no count can ask for more than the text holds.
    if (n > (size_t)(r->end - r->p) / 6)
        return false;
    c->pts.resize(n);
    std::vector<double> b(bulges ? n : 0);
    bool arcs = false;
    for (size_t i = 0; i < n; i++) {
        SolidVertex &v = c->pts[i];
        std::string flag;
        if (!r->number(&v.x, ' ') || !r->number(&v.y, ' ') || !r->word(&flag, bulges ? ' ' : '\n') ||
            (flag != "0" && flag != "1") || (bulges && !r->number(&b[i], '\n')))
            return false;
        v.corner = flag == "1";
        arcs = arcs || (bulges && b[i] != 0);
    }
    if (arcs)
        c->bulge = std::move(b);
    return true;
}

} // namespace

bool readCurvesText(const std::string &text, std::vector<SolidCurve> *curves, std::string *why)
{
    Reader r = {text.data(), text.data() + text.size()};
    std::string w;
    curves->clear();
    bool v2 = text.compare(0, 17, "zirkora-curves 2\n") == 0;
    if (!v2 && text.compare(0, 17, "zirkora-curves 1\n") != 0) {
        *why = "not a curve list (zirkora-curves 1 or 2)";
        return false;
    }
    r.p += 17;
    while (r.word(&w, ' ')) {
        if (w != "part")
            break;
        curves->emplace_back();
        if (!curve(&r, &curves->back(), v2)) {
            *why = "a bad line in part " + std::to_string(curves->size());
            return false;
        }
    }
    if (std::string(r.p, r.end) != "end\n") {
        *why = "the list does not end with \"end\"";
        return false;
    }
    return true;
}

bool readAll(int fd, std::string *s) { return readAll(fd, memorySink(s)); }

bool readAll(int fd, const Sink &to)
{
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            if (to.write(to.ctx, buf, (size_t)n) != 0)
                return false;
        } else if (n == 0)
            return true;
        else if (errno != EINTR)
            return false;
    }
}

bool writeAll(int fd, const std::string &s)
{
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n > 0)
            done += (size_t)n;
        else if (n < 0 && errno != EINTR)
            return false;
    }
    return true;
}
