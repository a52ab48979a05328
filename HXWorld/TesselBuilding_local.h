// TesselBuilding_local.h -- what the building files share inside the world folder: the bits of
// the four mesh parts a roof state shows, looked up when the class "building" is made, and points
// carried by a matrix.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

struct BuildingRoofParts_t {
  uint32_t m_uDefault = 0;
  uint32_t m_uOutdoor = 0;
  uint32_t m_uIndoor = 0;
  uint32_t m_uRoof = 0;
};
extern BuildingRoofParts_t g_BuildingRoofParts;

// The point (x, y, z, 1) through the matrix.
inline D3DXVECTOR4 BuildingTransformPoint(const D3DXVECTOR4& p, const D3DXMATRIX& m) {
  const D3DXVECTOR4 point(p.x, p.y, p.z, 1.0f);
  D3DXVECTOR4 out;
  D3DXVec4Transform(&out, &point, &m);
  return out;
}
