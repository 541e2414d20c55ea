// The solid of a part that is a chain of arcs: each arc a cylindrical wall and
// each line a flat one, exactly the curve, its caps the planes z = 0 and z = h;
// and the same chain as chords, for the mesh of an STL file.
#pragma once
#include <TopoDS_Shape.hxx>

#include "solid/region.h"

// The chain's vertices with the points between that keep each chord within sag of
// its arc, corners as given.
Ring arcChords(const SolidCurve &c, double sag);
// The chain extruded from z = 0 to z = h; a null shape when the modeller cannot make
// a valid solid of it.
TopoDS_Shape arcSolid(const SolidCurve &c, double h);
