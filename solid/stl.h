// The binary STL of the parts' solids: each solid's triangles, normals outwards,
// every edge shared by exactly two of them.
#pragma once
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

// The triangles of the shapes (meshed first); false when the mesher fails.
bool stlBytes(const std::vector<TopoDS_Shape> &shapes, std::string *out);
