// The binary STL of the parts' solids: each region's polygon extruded, the walls
// two triangles per segment, the caps cut into triangles by the modeller's mesher;
// normals outwards, every edge shared by exactly two triangles.
#pragma once
#include <string>
#include <vector>

#include "solid/region.h"

struct P3 {
    double x, y, z;
};
// Corners counter-clockwise seen from outside.
struct Triangle {
    P3 a, b, c;
};

// The closed mesh of each region's prism from z = 0 to z = h, one for each region
// in its order, the vertices as the files' floats hold them (the same vertex is
// the same numbers in every triangle it is in); false when the mesher cannot cut a
// cap.
bool prismMeshes(const std::vector<std::vector<Ring>> &regions, double h, std::vector<std::vector<Triangle>> *out);
// The triangles of the regions' prisms in one binary STL; false as above.
bool stlBytes(const std::vector<std::vector<Ring>> &regions, double h, std::string *out);
