/*
 * Writes a list of curves as text, parses such text back, and moves bytes through file
 * descriptors. Parsing runs one cursor forward over the whole text: the header picks the vertex
 * layout, the solid line comes next, then parts until the closing line. The word and number
 * readers advance the cursor only when they succeed, and a failed step ends the parse with a
 * reason. Writer and parser must agree byte for byte on separators, so a format change touches
 * both.
 */
#include "pipe/curve_list.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

static void real(std::string *s, double v)
{
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion cannot run out of room. No terminating zero is written; the returned
    // pointer marks the end.
    char t[32];
    s->append(t, std::to_chars(t, t + sizeof t, v).ptr);
}

std::string curvesText(const SolidOrder &order, const std::vector<SolidCurve> &curves)
{
    bool arcs = false;
    // One part with bulges puts the whole list in version 2, where the vertices of its polylines
    // carry a bulge of 0.
    for (const SolidCurve &c : curves)
        arcs = arcs || !c.bulge.empty();
    std::string s = arcs ? "zirkora-curves 2\n" : "zirkora-curves 1\n";
    s += "solid " + order.kind + ' ';
    real(&s, order.h);
    s += ' ';
    real(&s, order.tol);
    s += order.inches ? " in\n" : " mm\n";
    for (const SolidCurve &c : curves) {
        // The name must be non-empty and hold no space or newline, because it is read back as a
        // single word.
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
        // Running out of text, meeting the other separator or finding an empty word all fail with
        // the cursor unmoved, so the caller can try something else there.
        if (q == end || *q != after || q == p)
            return false;
        w->assign(p, q);
        p = q + 1;
        return true;
    }

    bool number(double *v, char after)
    {
        auto r = std::from_chars(p, end, *v);
        // from_chars accepts "inf" and "nan", hence the finite test. The end test must precede the
        // look at the separator.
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
    // The shortest vertex line is "0 0 1\n", so with 60 bytes left a count of 11 has been refused
    // before this allocates.
    c->pts.resize(n);
    std::vector<double> b(bulges ? n : 0);
    bool arcs = false;
    for (size_t i = 0; i < n; i++) {
        SolidVertex &v = c->pts[i];
        std::string flag;
        // The flag's separator enforces the version: a fourth number fails in version 1, a missing
        // one in version 2.
        if (!r->number(&v.x, ' ') || !r->number(&v.y, ' ') || !r->word(&flag, bulges ? ' ' : '\n') ||
            (flag != "0" && flag != "1") || (bulges && !r->number(&b[i], '\n')))
            return false;
        v.corner = flag == "1";
        arcs = arcs || (bulges && b[i] != 0);
    }
    // A version 2 part whose bulges are all 0 keeps an empty vector and so counts as a polyline.
    if (arcs)
        c->bulge = std::move(b);
    return true;
}

// A number of the solid line, all of the word, in 0 < v <= hi.
bool within(const std::string &w, double hi, double *v)
{
    const char *end = w.data() + w.size();
    auto r = std::from_chars(w.data(), end, *v);
    return r.ec == std::errc() && r.ptr == end && !w.empty() && *v > 0 && *v <= hi;
}

// The solid line: "solid KIND H [T [UNIT]]".
bool solidLine(Reader *r, SolidOrder *o)
{
    const char *eol = static_cast<const char *>(std::memchr(r->p, '\n', (size_t)(r->end - r->p)));
    if (!eol)
        return false;
    std::vector<std::string> w;
    // The loop includes the newline's position, so a trailing space yields an empty last word,
    // which is then refused, as is the one between doubled spaces.
    for (const char *q = r->p; q <= eol; q++)
        if (q == r->p || q[-1] == ' ')
            w.emplace_back(q, std::find_if(q, eol, [](char c) { return c == ' '; }));
    r->p = eol + 1;
    if (w.size() < 3 || w.size() > 5 || w[0] != "solid" || (w[1] != "step" && w[1] != "stl"))
        return false;
    o->kind = w[1];
    o->tol = solidDefaultTolerance;
    o->inches = w.size() == 5 && w[4] == "in";
    return within(w[2], solidMaxThickness, &o->h) && (w.size() < 4 || within(w[3], solidMaxTolerance, &o->tol)) &&
           (w.size() < 5 || w[4] == "mm" || w[4] == "in");
}

} // namespace

bool readCurvesText(const std::string &text, SolidOrder *order, std::vector<SolidCurve> *curves, std::string *why)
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
    if (!solidLine(&r, order)) {
        *why = "the second line is not \"solid step|stl H [T [mm|in]]\" with 0 < H <= " +
               std::to_string((long)solidMaxThickness) + " and 0 < T <= " + std::to_string((long)solidMaxTolerance);
        return false;
    }
    // The end line stops this loop unconsumed, since a newline and not a space follows its word.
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
            // A sink stops the transfer by returning nonzero, leaving the rest unread.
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
        // A pipe may take only part: if 65536 of 100000 bytes go, the next call offers the
        // remaining 34464.
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n > 0)
            done += (size_t)n;
        else if (n < 0 && errno != EINTR)
            return false;
    }
    return true;
}
