/*
 * Turns named triangle lists into a 3MF package held in memory. threeMfBytes makes a model, sets
 * its unit, has addPart put in each part as a mesh object with a build item, and then asks a
 * writer for the package's size before its bytes. On the way indexed merges equal corners. A step
 * that fails ends the work through failed, and Held releases the handles taken so far.
 */
#include "solid/threemf.h"

#include <Model/COM/NMR_DLLInterfaces.h>

#include <map>
#include <tuple>

using namespace NMR;

namespace {

// Each object the library hands out is released once, whatever the way out.
struct Held {
    PLib3MFBase *p = nullptr;
    ~Held()
    {
        if (p)
            lib3mf_release(p);
    }
};

// Returns false in every case, so a caller can report and leave in one statement. With from null,
// or no text from the library, *why is just what.
bool failed(PLib3MFBase *from, const char *what, std::string *why)
{
    DWORD code = 0;
    LPCSTR text = nullptr;
    *why = what;
    if (from && lib3mf_getlasterror(from, &code, &text) == LIB3MF_OK && text && *text)
        *why += std::string(": ") + text;
    return false;
}

// The mesh with each corner once: triangles that meet share the index of their
// vertex, as the file's edges must.
void indexed(const std::vector<Triangle> &ts, std::vector<MODELMESHVERTEX> *vs, std::vector<MODELMESHTRIANGLE> *tri)
{
    std::map<std::tuple<float, float, float>, DWORD> at;
    auto index = [&](const P3 &p) {
        // Keyed by the floats that are written: corners that differ only beyond float precision
        // become one vertex.
        std::tuple<float, float, float> k = {(float)p.x, (float)p.y, (float)p.z};
        // The size is read before the push, so a new corner gets the place it is about to take:
        // the first 0, the next different one 1, a repeat of the first 0 again.
        auto [it, added] = at.emplace(k, (DWORD)vs->size());
        if (added)
            vs->push_back({{std::get<0>(k), std::get<1>(k), std::get<2>(k)}});
        return it->second;
    };
    for (const Triangle &t : ts)
        tri->push_back({{index(t.a), index(t.b), index(t.c)}});
}

bool addPart(PLib3MFModel *model, const NamedMesh &part, std::string *why)
{
    Held mesh, item;
    if (lib3mf_model_addmeshobject(model, &mesh.p) != LIB3MF_OK)
        return failed(model, "cannot add a mesh", why);
    std::vector<MODELMESHVERTEX> vs;
    std::vector<MODELMESHTRIANGLE> ts;
    indexed(part.triangles, &vs, &ts);
    if (lib3mf_object_setnameutf8(mesh.p, part.name.c_str()) != LIB3MF_OK ||
        lib3mf_meshobject_setgeometry(mesh.p, vs.data(), (DWORD)vs.size(), ts.data(), (DWORD)ts.size()) != LIB3MF_OK)
        return failed(mesh.p, "cannot fill the mesh of a part", why);
    if (lib3mf_model_addbuilditem(model, mesh.p, nullptr, &item.p) != LIB3MF_OK)
        return failed(model, "cannot place a part", why);
    return true;
}

} // namespace

bool threeMfBytes(const std::vector<NamedMesh> &parts, bool inches, std::string *out, std::string *why)
{
    // writer is declared last so that it is released before the model it came from.
    Held model, writer;
    if (lib3mf_createmodel(&model.p) != LIB3MF_OK)
        return failed(nullptr, "cannot start a 3MF model", why);
    if (lib3mf_model_setunit(model.p, inches ? MODELUNIT_INCH : MODELUNIT_MILLIMETER) != LIB3MF_OK)
        return failed(model.p, "cannot set the unit", why);
    for (const NamedMesh &p : parts)
        if (!addPart(model.p, p, why))
            return false;
    ULONG64 size = 0;
    // When the query itself fails there may be no writer to ask for the reason, so the model is
    // asked.
    if (lib3mf_model_querywriter(model.p, "3mf", &writer.p) != LIB3MF_OK ||
        lib3mf_writer_getstreamsize(writer.p, &size) != LIB3MF_OK)
        return failed(writer.p ? writer.p : model.p, "cannot write the 3MF package", why);
    out->assign((size_t)size, '\0');
    if (lib3mf_writer_writetobuffer(writer.p, (BYTE *)out->data(), size) != LIB3MF_OK)
        return failed(writer.p, "cannot write the 3MF package", why);
    return true;
}
