// The STEP file (AP214) of the parts' solids, one product per part named by it.
#pragma once
#include <TopoDS_Shape.hxx>

#include <ostream>
#include <string>
#include <vector>

struct NamedShape {
    std::string name;
    TopoDS_Shape shape;
};

// False when the modeller cannot translate or write them.
bool writeStep(const std::vector<NamedShape> &parts, std::ostream &out);
