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

// The shapes' numbers are the drawing units, written as millimetres or, with
// inches, as inches. False when the modeller cannot translate or write them.
bool writeStep(const std::vector<NamedShape> &parts, bool inches, std::ostream &out);
