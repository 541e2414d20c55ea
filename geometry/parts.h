// The parts of a figure by name: the base curve "base", an inner envelope "inner"
// (the rotor), an outer envelope "outer" (the housing) and the two guide circles
// "guides". A further closed curve that an offset leaves of an envelope belongs to
// the same part and is named "inner.2", "inner.3", ... in the files.
#pragma once
#include <string>

#include "engine/curve_state.h"
#include "geometry/figure.h"

enum Part : unsigned {
    partBase = 1,
    partInner = 2,
    partOuter = 4,
    partGuides = 8,
};

// base, inner, outer or guides; the four in this order, for messages and layers.
const char *partName(Part p);
constexpr Part allParts[] = {partBase, partInner, partOuter, partGuides};

Part partOf(const Curve &c);
// The parts an envelope mode draws: in base, inner and guides; out base, outer and
// guides; all four in mode all (the first pass is the housing).
unsigned modeParts(Mode m);
// The mask of a comma-separated list of part names; 0 when a name is not a part's
// or the list is empty.
unsigned partsOfList(const std::string &list);
// "base, inner and guides": the parts of a mask, for messages.
std::string partsText(unsigned parts);
// Removes every curve and circle not in parts.
void keepParts(Figure *f, unsigned parts);
