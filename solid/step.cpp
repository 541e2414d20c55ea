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
#include <gp_Trsf.hxx>

#include <cerrno>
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

bool writeStep(const std::vector<NamedShape> &parts, bool inches, const std::string &stamp, std::ostream &out)
{
    // Set once the translator has declared them and before the writer exists: its
    // model takes them when it is made. The modeller works in millimetres: drawing
    // units that are inches are 25.4 of them, which the writer turns back into
    // the same numbers in inches.
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    Interface_Static::SetCVal("write.step.unit", inches ? "INCH" : "MM");
    STEPControl_Writer w;
    gp_Trsf toMm;
    toMm.SetScale(gp::Origin(), 25.4);
    for (const NamedShape &p : parts) {
        TopoDS_Shape s = inches ? BRepBuilderAPI_Transform(p.shape, toMm, true).Shape() : p.shape;
        if (w.Transfer(s, STEPControl_AsIs) != IFSelect_RetDone)
            return false;
    }
    Handle(StepData_StepModel) m = w.Model();
    nameProducts(m, parts);
    header(m, stamp);
    Handle(StepData_Protocol) proto = Handle(StepData_Protocol)::DownCast(w.WS()->Protocol());
    if (proto.IsNull())
        return false;
    StepData_StepWriter sw(m);
    sw.SendModel(proto);
    return sw.Print(out) && out.good();
}
