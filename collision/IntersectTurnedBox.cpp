// IntersectTurnedBox.cpp -- the overlap of an axis-aligned box with a box turned into its frame,
// by separating axes: the three axes of each box and the nine crossings of their edges.
#include <cmath>

#include "collision/GeomVector.h"
#include "collision/Intersection.h"

namespace {

D3DXVECTOR4 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR4(m.m[row][0], m.m[row][1], m.m[row][2], 0.0f); }

}  // namespace

bool TurnedBoxOverlapsBox(const BoundingBox_t* a, const BoundingBox_t* b, const D3DXMATRIX* bToA) {
  const D3DXVECTOR4 centreA = (a->min + a->max) * 0.5f;
  const D3DXVECTOR4 halfA = (a->max - a->min) * 0.5f;
  const D3DXVECTOR4 centreLocal = (b->min + b->max) * 0.5f;
  const D3DXVECTOR4 halfB = (b->max - b->min) * 0.5f;
  // b's edges in a's frame: the images of its axes (their lengths carry the matrix's scale).
  const D3DXVECTOR4 edges[3] = {Row(*bToA, 0), Row(*bToA, 1), Row(*bToA, 2)};
  const D3DXVECTOR4 centreB = edges[0] * centreLocal.x + edges[1] * centreLocal.y + edges[2] * centreLocal.z +
                              Row(*bToA, 3);
  const D3DXVECTOR4 between = centreB - centreA;
  const D3DXVECTOR4 axesA[3] = {D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f), D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f),
                                D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f)};
  // A box that is no number meets nothing.
  if (!IsFinite3(between) || !IsFinite3(halfA) || !IsFinite3(halfB)) return false;
  const auto separates = [&](const D3DXVECTOR4& axis) {
    // Parallel edges cross to nothing: such an axis is already among the faces'.
    if (!(LengthSq3(axis) > 1e-12f)) return false;
    const float reachA = std::fabs(axis.x) * halfA.x + std::fabs(axis.y) * halfA.y + std::fabs(axis.z) * halfA.z;
    const float reachB = std::fabs(Dot3(axis, edges[0])) * halfB.x + std::fabs(Dot3(axis, edges[1])) * halfB.y +
                         std::fabs(Dot3(axis, edges[2])) * halfB.z;
    return std::fabs(Dot3(axis, between)) > reachA + reachB;
  };
  for (const D3DXVECTOR4& axis : axesA)
    if (separates(axis)) return false;
  // b's faces are normal to the crossings of its other two edges (also under a scale).
  for (int i = 0; i < 3; ++i)
    if (separates(Cross3(edges[(i + 1) % 3], edges[(i + 2) % 3]))) return false;
  for (const D3DXVECTOR4& axis : axesA)
    for (const D3DXVECTOR4& edge : edges)
      if (separates(Cross3(axis, edge))) return false;
  return true;
}
