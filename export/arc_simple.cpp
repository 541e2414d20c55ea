// Whether a closed chain of arcs meets itself anywhere but at its own joints: its
// arcs as chords within a sagitta, long chords cut to the cell size, each piece in
// the cells of a uniform grid its box covers, and the pieces of each cell tested in
// pairs. The cells are about as large as the pieces, so the pairs grow with the
// pieces, not with their square.
#include <algorithm>
#include <cmath>
#include <vector>

#include "export/arcgeom.h"
#include "export/arcs.h"
#include "export/measures.h"

namespace {

int orient(Pt a, Pt b, Pt c)
{
    double v = cross(b - a, c - a);
    return (v > 0) - (v < 0);
}

// p on the segment ab, given that it lies on its line.
bool within(Pt a, Pt b, Pt p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The segments ab and cd cross or touch.
bool meet(Pt a, Pt b, Pt c, Pt d)
{
    int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    if (o1 != o2 && o3 != o4)
        return true;
    return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
           (o4 == 0 && within(c, d, b));
}

// Two pieces in a row meet only at their joint, unless the second turns straight back.
bool foldsBack(Pt a, Pt b, Pt c) { return orient(a, b, c) == 0 && dot(b - a, c - b) < 0; }

struct Entry {
    size_t cell, piece;
};

} // namespace

bool chainCrosses(const Curve &c, double sag)
{
    std::vector<Pt> p = densify(c, sag);
    size_t n = p.size();
    if (n < 3)
        return true;
    double length = 0, box[4] = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (size_t i = 0; i < n; i++) {
        length += norm(p[(i + 1) % n] - p[i]);
        box[0] = std::min(box[0], p[i].x), box[1] = std::min(box[1], p[i].y);
        box[2] = std::max(box[2], p[i].x), box[3] = std::max(box[3], p[i].y);
    }
    double w = box[2] - box[0], h = box[3] - box[1];
    // At most some 3 n cells: w + h is at most the length of a closed curve.
    double cell = std::max(length / n, std::sqrt(w * h / (2 * n)));
    if (!(cell > 0))
        return true;
    // Chords longer than a cell in pieces along them, so each piece lies in 4 cells at most.
    std::vector<Pt> q;
    q.reserve(2 * n);
    for (size_t i = 0; i < n; i++) {
        Pt a = p[i], b = p[(i + 1) % n];
        double m = std::ceil(norm(b - a) / cell);
        q.push_back(a);
        for (double k = 1; k < m; k++)
            q.push_back(a + (b - a) * (k / m));
    }
    n = q.size();
    size_t nx = (size_t)(w / cell) + 1, ny = (size_t)(h / cell) + 1;
    auto col = [&](double x) { return std::min(nx - 1, (size_t)((x - box[0]) / cell)); };
    auto row = [&](double y) { return std::min(ny - 1, (size_t)((y - box[1]) / cell)); };
    std::vector<Entry> grid;
    grid.reserve(2 * n);
    for (size_t i = 0; i < n; i++) {
        Pt a = q[i], b = q[(i + 1) % n];
        if (foldsBack(a, b, q[(i + 2) % n]))
            return true;
        for (size_t x = col(std::min(a.x, b.x)); x <= col(std::max(a.x, b.x)); x++)
            for (size_t y = row(std::min(a.y, b.y)); y <= row(std::max(a.y, b.y)); y++)
                grid.push_back({y * nx + x, i});
    }
    std::sort(grid.begin(), grid.end(),
              [](const Entry &u, const Entry &v) { return u.cell != v.cell ? u.cell < v.cell : u.piece < v.piece; });
    for (size_t s = 0; s < grid.size();) {
        size_t e = s;
        while (e < grid.size() && grid[e].cell == grid[s].cell)
            e++;
        for (size_t i = s; i < e; i++)
            for (size_t j = i + 1; j < e; j++) {
                size_t u = grid[i].piece, v = grid[j].piece;
                if (v == u + 1 || (u == 0 && v == n - 1))
                    continue; // neighbours, joined
                if (meet(q[u], q[(u + 1) % n], q[v], q[(v + 1) % n]))
                    return true;
            }
        s = e;
    }
    return false;
}
