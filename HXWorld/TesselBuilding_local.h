// TesselBuilding_local.h -- what the building files share inside the world folder: the bits of
// the four mesh parts a roof state shows, looked up when the class "building" is made.
#pragma once
#include <cstdint>

struct BuildingRoofParts_t {
  uint32_t m_uDefault = 0;
  uint32_t m_uOutdoor = 0;
  uint32_t m_uIndoor = 0;
  uint32_t m_uRoof = 0;
};
extern BuildingRoofParts_t g_BuildingRoofParts;
