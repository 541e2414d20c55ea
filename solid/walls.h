// The solid of one part: its region extruded from z = 0 to z = h, each smooth
// stretch of its outline one wall (a B-spline of few spans within tol of the curve
// laid through the exact points), the walls split at the corners, and a stretch
// of many lobes cut into a few walls where the modeller's default volume would
// otherwise stray more than perimeter x 2 tol x h from the true one.
#pragma once
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>

#include "solid/region.h"

// A solid, or a compound of solids when the region has several pieces; a null
// shape when the modeller cannot make a valid one.
TopoDS_Shape smoothSolid(const std::vector<Ring> &rings, double h, double tol);
// The edge of a wall from v1 to v2 along g, or a straight one when g is null;
// false when the modeller cannot make it.
bool wallEdge(const Handle(Geom_Curve) &g, const TopoDS_Vertex &v1, const TopoDS_Vertex &v2, TopoDS_Edge *e);
