// The exporter's STEP and STL files, read back as a CAD program and a 3-D printer's
// slicer would: one valid solid per part with the part's name, a few smooth walls,
// the volume and the walls against the true curves traced here from the formulas,
// a closed and outward mesh; and the refusals, which leave no file.
#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "solid/exact_curves.h"
#include "tool/run_export.h"

namespace {

using exact::P;

namespace {
// One part and where its true wall is: the curve itself, or its parallel at
// offset (the clearance) from it.
struct Part {
    std::string name;
    std::vector<P> wall;
    double offset = 0;
    // Smooth stretches of the outline, or the most there may be: a loop of five
    // lobes may take a wall for each (and one more where a corner is split).
    int walls;
    bool exactly;  // walls is the number, not a bound
    double area;   // of the true region; 0 where none is worked out here
};

struct Case {
    const char *what;
    std::vector<std::string> args;
    exact::Design d;
    double T, D;     // tolerance, clearance
    bool polygonal;  // each part's region is its curve's polygon (no outline taken)
    std::vector<Part> parts;
};
} // namespace

// The cases, their true curves traced 20 000 steps to a segment.
std::vector<Case> makeCases()
{
    const int fine = 20000;
    std::vector<Case> cs;
    {
        exact::Design d = {120, 20, 3, "in"};
        auto in = exact::envelope(d, false, fine), b = exact::base(d, 3 * fine);
        cs.push_back({"rotor and housing, mode in", {"--mode", "in", "--tolerance", "0.001"}, d, 0.001, 0, true,
                      {{"inner", in, 0, 3, true, exact::area(in)}, {"base", b, 0, 1, true, exact::area(b)}}});
    }
    {
        exact::Design d = {120, 20, -5, "out"};
        auto out = exact::envelope(d, true, fine), b = exact::base(d, 5 * fine);
        cs.push_back({"housing of a negative z, mode out",
                      {"--mode", "out", "--z", "-5", "--tolerance", "0.005"}, d, 0.005, 0, true,
                      {{"outer", out, 0, 5, true, exact::area(out)}, {"base", b, 0, 6, false, exact::area(b)}}});
    }
    {
        // No envelope: the base curve alone, crossing itself; its region is
        // everything inside the outline, which meets itself at two corners.
        exact::Design d = {120, 100, 3, "in"};
        auto b = exact::base(d, 3 * fine);
        cs.push_back({"base curve crossing itself", {"--R", "120", "--e", "100", "--tolerance", "0.001"}, d, 0.001, 0, false,
                      {{"base", b, 0, 2, true, exact::outlineArea(b, 400000)}}});
    }
    {
        exact::Design d = {100, 12, 5, "all"};
        auto out = exact::envelope(d, true, fine), in = exact::envelope(d, false, fine), b = exact::base(d, 5 * fine);
        cs.push_back({"both envelopes with a clearance, mode all",
                      {"--mode", "all", "--z", "5", "--R", "100", "--e", "12", "--clearance", "0.5", "--tolerance", "0.002"},
                      d, 0.002, 0.5, true,
                      {{"outer", out, 0.5, 20, false, 0}, {"inner", in, 0.5, 20, false, 0}, {"base", b, 0, 5, false, exact::area(b)}}});
    }
    return cs;
}

// Traced once for the whole run.
const std::vector<Case> &cases()
{
    static const std::vector<Case> cs = makeCases();
    return cs;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string> &more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The shoelace area of each closed curve of the CSV file of the same design.
std::map<std::string, std::pair<double, double>> polygonAreas(const std::vector<std::string> &args)
{
    std::string out = tmp("solid.csv");
    EXPECT_EQ(runExport(with(args, {"-o", out})).status, 0);
    std::istringstream in(slurp(out));
    unlink(out.c_str());
    std::map<std::string, std::vector<P>> c;
    std::string row;
    std::getline(in, row);
    while (std::getline(in, row)) {
        std::string name = row.substr(0, row.find(','));
        size_t a = row.find(',', name.size() + 1), b = row.find(',', a + 1);
        if (name != "circle")
            c[name].push_back({std::atof(row.substr(a + 1).c_str()), std::atof(row.substr(b + 1).c_str())});
    }
    std::map<std::string, std::pair<double, double>> areas;
    for (auto &[name, pts] : c)
        areas[name] = {exact::area(pts), exact::length(pts)};
    return areas;
}

// How far a point is off its true wall (the curve or the parallel at offset);
// 1 when it is farther than that.
double offWall(P p, const Part &w)
{
    static std::map<const Part *, std::unique_ptr<exact::Near>> near;
    auto &n = near[&w];
    if (!n)
        n = std::make_unique<exact::Near>(w.wall, w.offset + 1);
    return std::min(1.0, std::fabs((*n)(p) - w.offset));
}

// The area inside the bottom face's outline, from its edges traced finely.
double footArea(const TopoDS_Shape &s)
{
    for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face &f = TopoDS::Face(e.Current());
        double a = 0;
        bool flat = true;
        for (BRepTools_WireExplorer w(BRepTools::OuterWire(f), f); w.More(); w.Next()) {
            BRepAdaptor_Curve c(w.Current());
            double t0 = c.FirstParameter(), t1 = c.LastParameter();
            if (w.Current().Orientation() == TopAbs_REVERSED)
                std::swap(t0, t1);
            const int N = 20000;
            for (int k = 0; k < N; k++) {
                gp_Pnt p = c.Value(t0 + (t1 - t0) * k / N), q = c.Value(t0 + (t1 - t0) * (k + 1) / N);
                a += p.X() * q.Y() - q.X() * p.Y();
                flat = flat && std::fabs(p.Z()) < 1e-9 && std::fabs(q.Z()) < 1e-9;
            }
        }
        if (flat)
            return std::fabs(a) / 2;
    }
    return 0;
}

namespace {
struct Read {
    std::string name;
    TopoDS_Shape shape;
};
} // namespace

std::vector<Read> readStep(const std::string &path)
{
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    STEPCAFControl_Reader r;
    r.SetNameMode(true);
    EXPECT_EQ(r.ReadFile(path.c_str()), IFSelect_RetDone);
    EXPECT_TRUE(r.Transfer(doc));
    Handle(XCAFDoc_ShapeTool) st = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    TDF_LabelSequence free;
    st->GetFreeShapes(free);
    std::vector<Read> parts;
    for (int i = 1; i <= free.Length(); i++) {
        Handle(TDataStd_Name) n;
        Read p;
        if (free.Value(i).FindAttribute(TDataStd_Name::GetID(), n))
            p.name = TCollection_AsciiString(n->Get()).ToCString();
        p.shape = st->GetShape(free.Value(i));
        parts.push_back(p);
    }
    XCAFApp_Application::GetApplication()->Close(doc);
    return parts;
}

TEST(SolidFiles, StepHasOneValidSmoothSolidPerPartTrueToTheCurves)
{
    const double H = 20;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        std::string path = tmp("parts.step");
        Result r = runExport(with(c.args, {"--thickness", "20", "-o", path}));
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<Read> got = readStep(path);
        unlink(path.c_str());
        ASSERT_EQ(got.size(), c.parts.size());
        for (size_t k = 0; k < got.size(); k++) {
            const Part &want = c.parts[k];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got[k].name, want.name);
            ASSERT_EQ(got[k].shape.ShapeType(), TopAbs_SOLID);
            EXPECT_TRUE(BRepCheck_Analyzer(got[k].shape).IsValid());
            int faces = 0;
            for (TopExp_Explorer e(got[k].shape, TopAbs_FACE); e.More(); e.Next())
                faces++;
            if (want.exactly) {
                EXPECT_EQ(faces - 2, want.walls);
            } else {
                EXPECT_LE(faces - 2, want.walls);
            }
            // The volume by the modeller's adaptive integration, and the area of
            // the walls' foot traced finely here, against the true area.
            GProp_GProps g;
            BRepGProp::VolumeProperties(got[k].shape, g, 1e-9, true);
            Bnd_Box box;
            BRepBndLib::Add(got[k].shape, box);
            EXPECT_NEAR(box.CornerMin().Z(), 0, 1e-6);
            EXPECT_NEAR(box.CornerMax().Z(), H, 1e-6);
            // And by its default integration, a fixed number of points a span, as
            // CAD programs show the volume: right only for walls of few spans.
            GProp_GProps plain;
            BRepGProp::VolumeProperties(got[k].shape, plain);
            double P = exact::length(want.wall);
            EXPECT_NEAR(plain.Mass(), g.Mass(), P * c.T * H);
            if (want.area > 0) {
                EXPECT_NEAR(g.Mass(), want.area * H, P * c.T * H);
                EXPECT_NEAR(plain.Mass(), want.area * H, P * c.T * H);
                EXPECT_NEAR(footArea(got[k].shape), want.area, P * c.T);
            }
            // The walls' foot, sampled between the vertices too, lies on the true wall.
            double worst = 0;
            for (TopExp_Explorer e(got[k].shape, TopAbs_EDGE); e.More(); e.Next()) {
                BRepAdaptor_Curve a(TopoDS::Edge(e.Current()));
                gp_Pnt p0 = a.Value(a.FirstParameter()), p1 = a.Value(a.LastParameter());
                if (std::fabs(p0.Z()) > 1e-9 || std::fabs(p1.Z()) > 1e-9)
                    continue;
                for (int s = 0; s <= 200; s++) {
                    gp_Pnt p = a.Value(a.FirstParameter() + (a.LastParameter() - a.FirstParameter()) * s / 200);
                    worst = std::max(worst, offWall({p.X(), p.Y()}, want));
                }
            }
            EXPECT_LE(worst, c.T * 1.05);
        }
    }
}

// The same solids through a design file and through standard output; --only and
// the offsets decide the parts; --units in gives a STEP file in inches, which a
// reader takes back to millimetres.
TEST(SolidFiles, DesignStandardOutputPartsAndUnits)
{
    std::string design = tmp("rotor.json"), file = tmp("rotor.stl");
    std::ofstream(design) << "{\"clearance\": 0.1, \"thickness\": 20}";
    Result byDesign = runExport({"--design", design, "-o", file});
    ASSERT_EQ(byDesign.status, 0) << byDesign.err;
    std::string stl = slurp(file);
    unlink(file.c_str());
    unlink(design.c_str());
    Result piped = runExport({"--clearance", "0.1", "--thickness", "20", "--format", "stl", "-o", "-"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, stl);
    EXPECT_GT(stl.size(), 84u);

    const struct {
        std::vector<std::string> args;
        std::vector<std::string> names;
    } parts[] = {
        {{"--only", "inner", "--clearance", "0.1"}, {"inner"}},
        {{"--mode", "all", "--only", "outer,inner", "--base-offset", "2"}, {"outer", "inner"}},
        {{"--only", "base"}, {"base"}},
    };
    for (const auto &p : parts) {
        SCOPED_TRACE(::testing::PrintToString(p.args));
        std::string path = tmp("part.step");
        Result r = runExport(with(p.args, {"--thickness", "20", "-o", path}));
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<Read> got = readStep(path);
        unlink(path.c_str());
        ASSERT_EQ(got.size(), p.names.size());
        for (size_t k = 0; k < got.size(); k++)
            EXPECT_EQ(got[k].name, p.names[k]);
    }

    // The same numbers in inches: a reader in millimetres sees 25.4 times the box.
    Bnd_Box box[2];
    for (int inches = 0; inches < 2; inches++) {
        std::string path = tmp("units.step");
        Result r = runExport({"--only", "inner", "--units", inches ? "in" : "mm", "--thickness", "20", "-o", path});
        ASSERT_EQ(r.status, 0) << r.err;
        if (inches) {
            EXPECT_NE(slurp(path).find("INCH"), std::string::npos);
        }
        std::vector<Read> got = readStep(path);
        unlink(path.c_str());
        ASSERT_EQ(got.size(), 1u);
        BRepBndLib::Add(got[0].shape, box[inches]);
    }
    EXPECT_NEAR(box[1].CornerMax().Z(), 20 * 25.4, 1e-6);
    EXPECT_NEAR(box[1].CornerMax().X(), box[0].CornerMax().X() * 25.4, 1e-4);
    EXPECT_NEAR(box[1].CornerMin().Y(), box[0].CornerMin().Y() * 25.4, 1e-4);
}

namespace {
struct Triangle {
    float n[3], v[3][3];
};
} // namespace

std::vector<Triangle> readStl(const std::string &bytes)
{
    std::vector<Triangle> t;
    if (bytes.size() < 84)
        return t;
    uint32_t count;
    std::memcpy(&count, bytes.data() + 80, 4);
    EXPECT_EQ(bytes.size(), 84 + 50 * (size_t)count);
    for (uint32_t i = 0; i < count && 84 + 50 * (size_t)(i + 1) <= bytes.size(); i++) {
        Triangle x;
        std::memcpy(&x, bytes.data() + 84 + 50 * i, 48);
        t.push_back(x);
    }
    return t;
}

namespace {
// What a slicer sees of an STL file: the edges that do not come back the other
// way, the worst normal, the farthest vertex from the parts' true walls and the
// volume.
struct Mesh {
    size_t unmatched = 0;
    double normalOff = 0, worst = 0, volume = 0;
};
} // namespace

Mesh meshOf(const std::string &bytes, const std::vector<Part> &parts, double H)
{
    Mesh m;
    EXPECT_NE(bytes.compare(0, 5, "solid"), 0); // else readers take it for a text STL
    std::vector<Triangle> tris = readStl(bytes);
    EXPECT_FALSE(tris.empty());
    // Every edge once each way round: closed, and every triangle turned alike.
    using V = std::array<float, 3>;
    std::map<std::pair<V, V>, int> edges;
    std::set<std::pair<float, float>> seen;
    for (const Triangle &t : tris) {
        V a = {t.v[0][0], t.v[0][1], t.v[0][2]}, b = {t.v[1][0], t.v[1][1], t.v[1][2]}, d = {t.v[2][0], t.v[2][1], t.v[2][2]};
        edges[{a, b}]++, edges[{b, d}]++, edges[{d, a}]++;
        // The signed volume of the tetrahedron with the origin.
        m.volume += ((double)a[0] * ((double)b[1] * d[2] - (double)b[2] * d[1]) -
                     (double)a[1] * ((double)b[0] * d[2] - (double)b[2] * d[0]) +
                     (double)a[2] * ((double)b[0] * d[1] - (double)b[1] * d[0])) / 6;
        double ux = (double)b[0] - a[0], uy = (double)b[1] - a[1], uz = (double)b[2] - a[2];
        double vx = (double)d[0] - a[0], vy = (double)d[1] - a[1], vz = (double)d[2] - a[2];
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx, l = std::sqrt(nx * nx + ny * ny + nz * nz);
        m.normalOff = std::max(m.normalOff, std::fabs(nx / l - t.n[0]) + std::fabs(ny / l - t.n[1]) + std::fabs(nz / l - t.n[2]));
        for (const V *p : {&a, &b, &d}) {
            EXPECT_TRUE((*p)[2] == 0 || (*p)[2] == (float)H);
            if (!seen.insert({(*p)[0], (*p)[1]}).second)
                continue;
            double off = INFINITY;
            for (const Part &w : parts)
                off = std::min(off, offWall({(*p)[0], (*p)[1]}, w));
            m.worst = std::max(m.worst, off);
        }
    }
    // Every edge as often one way round as the other: each solid closed and
    // turned alike; parts that touch (a rotor's tips on its housing) share an
    // edge once for each of them.
    for (auto &[e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        if (n > (int)parts.size() || back == edges.end() || back->second != n)
            m.unmatched++;
    }
    return m;
}

TEST(SolidFiles, StlIsClosedOutwardAndOnTheTrueWalls)
{
    const double H = 20;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        std::string path = tmp("parts.stl");
        Result r = runExport(with(c.args, {"--thickness", "20", "-o", path}));
        ASSERT_EQ(r.status, 0) << r.err;
        std::string bytes = slurp(path);
        unlink(path.c_str());
        Mesh m = meshOf(bytes, c.parts, H);
        EXPECT_EQ(m.unmatched, 0u);
        EXPECT_LT(m.normalOff, 1e-3);
        // Only the caps' inside vertices may lie off the walls; a cap's vertex is a
        // wall's vertex, so every vertex is on a wall, as floats keep it.
        EXPECT_LE(m.worst, c.T * 1.05 + 4e-5);
        double polygons = 0, exactArea = 0, P = 0;
        bool allExact = true;
        for (auto &[name, al] : polygonAreas(c.args))
            polygons += al.first;
        for (const Part &w : c.parts) {
            exactArea += w.area, P += exact::length(w.wall);
            allExact = allExact && w.area > 0;
        }
        if (c.polygonal) { // the walls are the segments of the curves of the CSV
            EXPECT_NEAR(m.volume, polygons * H, polygons * H * 1e-6);
        }
        if (allExact) {
            EXPECT_NEAR(m.volume, exactArea * H, P * c.T * H);
        }
        EXPECT_GT(m.volume, 0);
    }
}

namespace {
// What --info says of each curve of a chain of arcs: its area, vertices and arcs.
struct ArcsInfo {
    double area;
    int vertices, arcs;
};
} // namespace

std::map<std::string, ArcsInfo> arcsInfo(const std::vector<std::string> &args)
{
    Result r = runExport(with(args, {"--info"}));
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, ArcsInfo> info;
    const std::string &j = r.out;
    for (size_t at = j.find("{\"name\": \""); at != std::string::npos; at = j.find("{\"name\": \"", at + 1)) {
        size_t from = at + 10, end = j.find('}', at);
        std::string name = j.substr(from, j.find('"', from) - from);
        auto value = [&](const char *key) {
            size_t k = j.find(key, at);
            return k < end ? std::atof(j.c_str() + k + std::strlen(key)) : -1.0;
        };
        if (value("\"arcs\": ") >= 0)
            info[name] = {value("\"area\": "), (int)value("\"vertices\": "), (int)value("\"arcs\": ")};
    }
    return info;
}

// With --arcs the STEP file's walls are the arcs: a cylinder for each, a plane for
// each line, so that the solid's volume is the chain's own area (from --info) x H
// whichever way the modeller integrates; the STL of the same chains is closed and
// on the true walls.
TEST(SolidFiles, ArcsGiveWallsThatAreTheArcs)
{
    const double H = 20, T = 0.001;
    const int fine = 20000;
    exact::Design rotor = {120, 20, 3, "in"}, housing = {120, 20, 3, "out"}, all = {120, 20, 3, "all"};
    auto rotorIn = exact::envelope(rotor, false, fine), rotorBase = exact::base(rotor, 3 * fine);
    auto housingOut = exact::envelope(housing, true, fine), housingBase = exact::base(housing, 3 * fine);
    auto allOut = exact::envelope(all, true, fine), allIn = exact::envelope(all, false, fine);
    auto allBase = exact::base(all, 3 * fine);
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::vector<Part> parts; // walls unused: the arcs give the count
    } arcCases[] = {
        {"rotor, mode in", {"--arcs"},
         {{"inner", rotorIn, 0, 0, false, exact::area(rotorIn)}, {"base", rotorBase, 0, 0, false, exact::area(rotorBase)}}},
        {"housing, mode out", {"--arcs", "--mode", "out"},
         {{"outer", housingOut, 0, 0, false, exact::area(housingOut)},
          {"base", housingBase, 0, 0, false, exact::area(housingBase)}}},
        {"mode all with a clearance", {"--arcs", "--mode", "all", "--clearance", "0.1"},
         {{"outer", allOut, 0.1, 0, false, 0}, {"inner", allIn, 0.1, 0, false, 0},
          {"base", allBase, 0, 0, false, exact::area(allBase)}}},
    };
    for (const auto &c : arcCases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, ArcsInfo> info = arcsInfo(c.args);
        std::string path = tmp("arcs.step");
        Result r = runExport(with(c.args, {"--thickness", "20", "-o", path}));
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<Read> got = readStep(path);
        unlink(path.c_str());
        ASSERT_EQ(got.size(), c.parts.size());
        for (size_t k = 0; k < got.size(); k++) {
            const Part &want = c.parts[k];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got[k].name, want.name);
            ASSERT_EQ(got[k].shape.ShapeType(), TopAbs_SOLID);
            EXPECT_TRUE(BRepCheck_Analyzer(got[k].shape).IsValid());
            ASSERT_EQ(info.count(want.name), 1u);
            const ArcsInfo &in = info[want.name];
            int cylinders = 0, planes = 0, others = 0;
            for (TopExp_Explorer e(got[k].shape, TopAbs_FACE); e.More(); e.Next()) {
                GeomAbs_SurfaceType t = BRepAdaptor_Surface(TopoDS::Face(e.Current())).GetType();
                (t == GeomAbs_Cylinder ? cylinders : t == GeomAbs_Plane ? planes : others)++;
            }
            EXPECT_EQ(cylinders, in.arcs);
            EXPECT_EQ(planes, 2 + in.vertices - in.arcs); // the caps and the lines
            EXPECT_EQ(others, 0);
            GProp_GProps plain, adaptive;
            BRepGProp::VolumeProperties(got[k].shape, plain);
            BRepGProp::VolumeProperties(got[k].shape, adaptive, 1e-9, true);
            EXPECT_NEAR(plain.Mass(), in.area * H, in.area * H * 1e-6);
            EXPECT_NEAR(adaptive.Mass(), in.area * H, in.area * H * 1e-6);
            if (want.area > 0) {
                EXPECT_NEAR(adaptive.Mass(), want.area * H, exact::length(want.wall) * T * H);
            }
            Bnd_Box box;
            BRepBndLib::Add(got[k].shape, box);
            EXPECT_NEAR(box.CornerMin().Z(), 0, 1e-6);
            EXPECT_NEAR(box.CornerMax().Z(), H, 1e-6);
        }

        // The STL: the arcs' chords, closed and on the true walls; the volume
        // short of the arcs' by at most a quarter of T along each wall.
        std::string stl = tmp("arcs.stl");
        r = runExport(with(c.args, {"--thickness", "20", "-o", stl}));
        ASSERT_EQ(r.status, 0) << r.err;
        Mesh m = meshOf(slurp(stl), c.parts, H);
        unlink(stl.c_str());
        EXPECT_EQ(m.unmatched, 0u);
        EXPECT_LT(m.normalOff, 1e-3);
        EXPECT_LE(m.worst, T * 1.05 + 4e-5);
        double arcsArea = 0, P = 0;
        for (const Part &w : c.parts)
            arcsArea += info[w.name].area, P += exact::length(w.wall);
        EXPECT_NEAR(m.volume, arcsArea * H, P * T / 4 * H);
    }
}

} // namespace
