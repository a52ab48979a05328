// PlaneGeometry.h -- geometry in the (x, y) plane: the convex hull of a point set and the line
// through two points. Only x and y of the four-float points are read.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

// A hull the caller owns: `points` has room for at least n + 1 points for an input of n.
struct ConvexHull2D_t {
  int32_t count;
  D3DXVECTOR4* points;
};

// The hull of n points, counter-clockwise (x to the right, y up) from the pivot (the lowest point,
// the leftmost of the lowest), with the pivot repeated at the end; z of every hull point is 0.
// Under three points there is no scan: the hull holds the input points as given (z set to 0).
void ConvexHull2D(ConvexHull2D_t* hull, const D3DXVECTOR4* points, int32_t n);

// The line a x + b y + c = 0 (not normalised).
struct Line2D_t {
  float a;
  float b;
  float c;

  // The line through two points; stores it and returns a copy.
  Line2D_t FromPoints(const D3DXVECTOR4& p1, const D3DXVECTOR4& p2);
  // |a x + b y + c| / sqrt(a^2 + b^2). A line made from two equal points has no direction: 0.
  float Distance(const D3DXVECTOR4& point) const;
};
