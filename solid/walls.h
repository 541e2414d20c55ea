// The solid of one part: its region extruded from z = 0 to z = h, each smooth
// stretch of its outline one wall (a B-spline laid through the exact points), the
// walls split only at the corners.
#pragma once
#include <TopoDS_Shape.hxx>

#include "solid/region.h"

// A solid, or a compound of solids when the region has several pieces; a null
// shape when the modeller cannot make a valid one.
// (tol: how far the walls may stray from the curves through the points.)
TopoDS_Shape smoothSolid(const std::vector<Ring> &rings, double h, double tol);
