#include "solid/step.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <TCollection_HAsciiString.hxx>
#include <XSControl_WorkSession.hxx>
#include <APIHeaderSection_MakeHeader.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Trsf.hxx>

#include <cerrno>
#include <sstream>
#include <cstdlib>
#include <ctime>

// Each transfer adds one product, in the order of the parts: it takes the part's
// name, which CAD programs show as the solid's.
static void nameProducts(const Handle(StepData_StepModel) &m, const std::vector<NamedShape> &parts)
{
    size_t k = 0;
    for (int i = 1; i <= m->NbEntities() && k < parts.size(); i++) {
        Handle(StepBasic_Product) p = Handle(StepBasic_Product)::DownCast(m->Value(i));
        if (p.IsNull())
            continue;
        Handle(TCollection_HAsciiString) n = new TCollection_HAsciiString(parts[k++].name.c_str());
        p->SetId(n);
        p->SetName(n);
    }
}

// The shape with every solid turned outwards, its volume positive: a scaled copy
// of a solid may come out turned inside out, which CAD programs show as a
// negative volume.
static TopoDS_Shape outwards(const TopoDS_Shape &s)
{
    if (s.ShapeType() == TopAbs_COMPOUND) {
        TopoDS_Compound c;
        BRep_Builder b;
        b.MakeCompound(c);
        for (TopoDS_Iterator i(s); i.More(); i.Next())
            b.Add(c, outwards(i.Value()));
        return c;
    }
    GProp_GProps g;
    BRepGProp::VolumeProperties(s, g);
    return s.ShapeType() == TopAbs_SOLID && g.Mass() < 0 ? s.Reversed() : s;
}

bool stepTime(std::string *stamp)
{
    const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch)
        return true;
    char *end = nullptr;
    errno = 0;
    long long s = std::strtoll(epoch, &end, 10);
    time_t t = (time_t)s;
    struct tm utc;
    char text[32];
    if (!*epoch || *end || errno || s < 0 || (long long)t != s || !gmtime_r(&t, &utc) ||
        !std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc))
        return false;
    *stamp = text;
    return true;
}

// The header names the program that made the file and its version, and takes the
// given time (the modeller's own is the time of writing).
static void header(const Handle(StepData_StepModel) &m, const std::string &stamp)
{
    APIHeaderSection_MakeHeader h(m);
    h.SetOriginatingSystem(new TCollection_HAsciiString("Zirkora " ZIRKORA_VERSION));
    if (!stamp.empty())
        h.SetTimeStamp(new TCollection_HAsciiString(stamp.c_str()));
    h.Apply(m);
}

// The file of the parts, written in the unit given: the modeller works in
// millimetres, so drawing units that are inches are either scaled to 25.4 of them,
// which the writer turns back into the same numbers in inches, or (asInches) taken
// as inches as they stand. Empty when the modeller cannot translate or write them.
static std::string stepText(const std::vector<NamedShape> &parts, bool inches, bool asInches, const std::string &stamp)
{
    // Set once the translator has declared them and before the writer exists: its
    // model takes them when it is made.
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    Interface_Static::SetCVal("write.step.unit", inches ? "INCH" : "MM");
    Interface_Static::SetCVal("xstep.cascade.unit", asInches ? "INCH" : "MM");
    STEPControl_Writer w;
    gp_Trsf toMm;
    toMm.SetScale(gp::Origin(), 25.4);
    for (const NamedShape &p : parts) {
        bool scale = inches && !asInches;
        TopoDS_Shape s = outwards(scale ? BRepBuilderAPI_Transform(p.shape, toMm, true).Shape() : p.shape);
        if (w.Transfer(s, STEPControl_AsIs) != IFSelect_RetDone)
            return {};
    }
    Handle(StepData_StepModel) m = w.Model();
    nameProducts(m, parts);
    header(m, stamp);
    Handle(StepData_Protocol) proto = Handle(StepData_Protocol)::DownCast(w.WS()->Protocol());
    if (proto.IsNull())
        return {};
    StepData_StepWriter sw(m);
    sw.SendModel(proto);
    std::ostringstream out;
    return sw.Print(out) && out.good() ? out.str() : std::string();
}

// Whether every solid of the file reads back with a positive volume, as CAD
// programs read it.
static bool readsOutwards(const std::string &file)
{
    std::istringstream in(file);
    STEPControl_Reader r;
    if (r.ReadStream("solids.step", in) != IFSelect_RetDone || r.TransferRoots() <= 0)
        return false;
    for (int i = 1; i <= r.NbShapes(); i++)
        for (TopExp_Explorer x(r.Shape(i), TopAbs_SOLID); x.More(); x.Next()) {
            GProp_GProps g;
            BRepGProp::VolumeProperties(x.Current(), g);
            if (!(g.Mass() > 0))
                return false;
        }
    return true;
}

bool writeStep(const std::vector<NamedShape> &parts, bool inches, const std::string &stamp, std::ostream &out)
{
    // Walls of arcs scaled to millimetres and back can read back turned inside
    // out in inches: then the shapes are written as inches as they stand.
    std::string file = stepText(parts, inches, false, stamp);
    if (inches && !file.empty() && !readsOutwards(file))
        file = stepText(parts, inches, true, stamp);
    out << file;
    return !file.empty() && out.good();
}
