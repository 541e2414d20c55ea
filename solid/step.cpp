#include "solid/step.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <TCollection_HAsciiString.hxx>
#include <XSControl_WorkSession.hxx>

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

bool writeStep(const std::vector<NamedShape> &parts, bool inches, std::ostream &out)
{
    STEPControl_Writer w;
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    // The modeller's own unit the same as the file's: the numbers go out unscaled.
    const char *unit = inches ? "INCH" : "MM";
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    Interface_Static::SetCVal("write.step.unit", unit);
    for (const NamedShape &p : parts)
        if (w.Transfer(p.shape, STEPControl_AsIs) != IFSelect_RetDone)
            return false;
    Handle(StepData_StepModel) m = w.Model();
    nameProducts(m, parts);
    Handle(StepData_Protocol) proto = Handle(StepData_Protocol)::DownCast(w.WS()->Protocol());
    if (proto.IsNull())
        return false;
    StepData_StepWriter sw(m);
    sw.SendModel(proto);
    return sw.Print(out) && out.good();
}
