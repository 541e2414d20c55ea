// stl-picture: a picture of the solids of a binary STL file, for the README: seen
// from above at a slant, lit from the viewer's upper left, each closed mesh in a
// colour of its own (where two meet in a plane the earlier one shows), drawn at
// twice the size and halved so that the edges come out smooth.
//   stl-picture FILE.stl WIDTH HEIGHT OUT.png
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <vector>

namespace {
struct V3 {
    double x, y, z;
};

struct Tri {
    V3 v[3];
    int part;
};
} // namespace

static V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
static V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
static double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

static std::vector<Tri> readStl(const char *path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    std::string b = s.str();
    std::vector<Tri> t;
    if (b.size() < 84)
        return t;
    uint32_t n;
    std::memcpy(&n, b.data() + 80, 4);
    for (uint32_t i = 0; i < n && 84 + 50 * (size_t)(i + 1) <= b.size(); i++) {
        float f12[12];
        std::memcpy(f12, b.data() + 84 + 50 * i, 48);
        Tri x;
        for (int k = 0; k < 3; k++)
            x.v[k] = {f12[3 + 3 * k], f12[4 + 3 * k], f12[5 + 3 * k]};
        x.part = 0;
        t.push_back(x);
    }
    return t;
}

// The closed meshes: triangles joined by their shared vertices.
static void parts(std::vector<Tri> *t)
{
    std::vector<size_t> up(t->size());
    std::iota(up.begin(), up.end(), 0);
    auto root = [&](size_t i) {
        while (up[i] != i)
            i = up[i] = up[up[i]];
        return i;
    };
    std::map<std::tuple<double, double, double>, size_t> first;
    for (size_t i = 0; i < t->size(); i++)
        for (const V3 &v : (*t)[i].v) {
            auto [w, fresh] = first.emplace(std::make_tuple(v.x, v.y, v.z), i);
            if (!fresh)
                up[root(i)] = root(w->second);
        }
    std::map<size_t, int> number;
    for (size_t i = 0; i < t->size(); i++)
        (*t)[i].part = number.emplace(root(i), (int)number.size()).first->second;
}

namespace {
// The picture S times as large as asked in each direction, with the depth of
// each pixel's nearest triangle.
struct Canvas {
    int w, h;
    double k, cx, cy; // the view's scale and centre
    std::vector<double> depth;
    std::vector<V3> colour;
};
} // namespace

// The view: turned 30 degrees about z, then tilted 55 degrees towards the viewer;
// the triangles turned so, and the canvas that holds them with a margin.
static Canvas view(std::vector<Tri> *tris, int w, int h)
{
    double az = 30 * M_PI / 180, el = 55 * M_PI / 180;
    auto turn = [&](V3 p) {
        double x = p.x * std::cos(az) - p.y * std::sin(az), y = p.x * std::sin(az) + p.y * std::cos(az);
        return V3{x, y * std::cos(el) + p.z * std::sin(el), -y * std::sin(el) + p.z * std::cos(el)};
    };
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (Tri &t : *tris)
        for (V3 &v : t.v) {
            v = turn(v);
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
    double k = 0.9 * std::min(w / (x1 - x0), h / (y1 - y0));
    return {w, h, k, (x0 + x1) / 2, (y0 + y1) / 2, std::vector<double>((size_t)w * h, -1e300),
            std::vector<V3>((size_t)w * h, V3{1, 1, 1})};
}

// One triangle facing the viewer, lit from above left, tinted by its part.
static void drawTri(Canvas *cv, const Tri &t)
{
    static const V3 tint[] = {{0.95, 0.55, 0.2}, {0.55, 0.7, 0.9}, {0.6, 0.85, 0.6}, {0.85, 0.8, 0.5}};
    static const V3 light = {-0.4, 0.5, 0.77};
    int w = cv->w, h = cv->h;
    V3 n = cross(sub(t.v[1], t.v[0]), sub(t.v[2], t.v[0]));
    double l = std::sqrt(dot(n, n));
    if (l == 0 || n.z <= 0)
        return; // facing away
    double shade = 0.35 + 0.65 * std::max(0.0, dot(n, light) / l);
    V3 c = tint[t.part % 4];
    V3 p[3];
    for (int i = 0; i < 3; i++)
        p[i] = {(t.v[i].x - cv->cx) * cv->k + w / 2.0, h / 2.0 - (t.v[i].y - cv->cy) * cv->k, t.v[i].z};
    int ax = std::max(0, (int)std::floor(std::min({p[0].x, p[1].x, p[2].x})));
    int bx = std::min(w - 1, (int)std::ceil(std::max({p[0].x, p[1].x, p[2].x})));
    int ay = std::max(0, (int)std::floor(std::min({p[0].y, p[1].y, p[2].y})));
    int by = std::min(h - 1, (int)std::ceil(std::max({p[0].y, p[1].y, p[2].y})));
    double area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    for (int y = ay; y <= by; y++)
        for (int x = ax; x <= bx; x++) {
            double px = x + 0.5, py = y + 0.5, b[3];
            for (int i = 0; i < 3; i++) {
                const V3 &u = p[(i + 1) % 3], &v = p[(i + 2) % 3];
                b[i] = ((v.x - u.x) * (py - u.y) - (px - u.x) * (v.y - u.y)) / area;
            }
            if (b[0] < 0 || b[1] < 0 || b[2] < 0)
                continue;
            double z = b[0] * p[0].z + b[1] * p[1].z + b[2] * p[2].z;
            size_t at = (size_t)y * w + x;
            if (z > cv->depth[at] + 1e-6 * (1 + std::fabs(z))) {
                cv->depth[at] = z;
                cv->colour[at] = {c.x * shade, c.y * shade, c.z * shade};
            }
        }
}

// The canvas at W x H, each pixel the mean of its S x S.
static std::vector<uint8_t> shrink(const Canvas &cv, int W, int H, int S)
{
    std::vector<uint8_t> rgb((size_t)W * H * 3);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            for (int ch = 0; ch < 3; ch++) {
                double s = 0;
                for (int j = 0; j < S; j++)
                    for (int i = 0; i < S; i++) {
                        const V3 &c = cv.colour[(size_t)(y * S + j) * cv.w + x * S + i];
                        s += ch == 0 ? c.x : ch == 1 ? c.y : c.z;
                    }
                rgb[((size_t)y * W + x) * 3 + ch] = (uint8_t)std::lround(255 * std::min(1.0, s / (S * S)));
            }
    return rgb;
}

int main(int argc, char **argv)
{
    if (argc != 5)
        return std::fputs("usage: stl-picture FILE.stl WIDTH HEIGHT OUT.png\n", stderr), 2;
    std::vector<Tri> tris = readStl(argv[1]);
    int W = std::atoi(argv[2]), H = std::atoi(argv[3]), S = 2;
    if (tris.empty() || W < 1 || H < 1 || W > 4000 || H > 4000)
        return std::fputs("stl-picture: no triangles, or a bad size\n", stderr), 2;
    parts(&tris);
    Canvas cv = view(&tris, W * S, H * S);
    for (const Tri &t : tris)
        drawTri(&cv, t);
    std::vector<uint8_t> rgb = shrink(cv, W, H, S);
    png_image img = {};
    img.version = PNG_IMAGE_VERSION;
    img.width = W;
    img.height = H;
    img.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&img, argv[4], 0, rgb.data(), W * 3, nullptr))
        return std::fprintf(stderr, "stl-picture: cannot write %s\n", argv[4]), 1;
    return 0;
}
