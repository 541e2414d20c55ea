// The 3MF file of the parts' solids, for the slicers of 3-D printers: each part
// its own named mesh object and build item, closed and outwards (the meshes of the
// STL file, each vertex once), in millimetres or inches. Written by lib3mf.
#pragma once
#include <string>
#include <vector>

#include "solid/stl.h"

struct NamedMesh {
    std::string name;
    std::vector<Triangle> triangles;
};

// The package's bytes; false with the library's reason in *why.
bool threeMfBytes(const std::vector<NamedMesh> &parts, bool inches, std::string *out, std::string *why);
