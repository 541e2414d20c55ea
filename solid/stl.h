// The binary STL of the parts' solids: each region's polygon extruded, the walls
// two triangles per segment, the caps cut into triangles by the modeller's mesher;
// normals outwards, every edge shared by exactly two triangles.
#pragma once
#include <string>
#include <vector>

#include "solid/region.h"

// The triangles of the regions' prisms from z = 0 to z = h; false when the mesher
// cannot cut a cap.
bool stlBytes(const std::vector<std::vector<Ring>> &regions, double h, std::string *out);
