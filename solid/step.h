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

// The time stamp of the file's header: that of SOURCE_DATE_EPOCH (seconds since
// 1970, UTC) when it is set, so that the same curves give the same file byte for
// byte, else empty (the time of writing). False when it is set but no such time.
bool stepTime(std::string *stamp);
// The shapes' numbers are the drawing units, written as millimetres or, with
// inches, as inches; the header names Zirkora and its version, and takes stamp
// as its time unless that is empty. False when the modeller cannot translate or
// write them.
bool writeStep(const std::vector<NamedShape> &parts, bool inches, const std::string &stamp, std::ostream &out);
