// GroundHeight.cpp -- the standing height: the land's, or a building's walkway above it.
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselWorld.h"
#include "scene/ColWorld.h"
#include "scene/SceneObjectClass.h"

namespace {
// How far above the land the cast for a building's floor starts.
constexpr float kCastHeight = 256.0f;
}  // namespace

float WorldGetGroundHeight(float x, float z) {
  const float land = LandGetHeight(x, z);
  ColWorld_c* world = g_pTesselWorld ? g_pTesselWorld->m_pColWorld : nullptr;
  if (!world) return land;
  static const uint32_t s_uMeshClasses =
      g_SceneObjectClasses.GetClass("staticmesh")->m_uMask | g_SceneObjectClasses.GetClass("mesh")->m_uMask;
  const ColFilter_t filter = {s_uMeshClasses, 30, nullptr, 0, 0xFFFF805Fu, 0x1000u};
  const D3DXVECTOR4 start(x, land + kCastHeight, z, 1.0f), end(x, land, z, 1.0f);
  ColHit_t hit;
  if (!ColRayCast(world, &hit, &filter, &start, &end)) return land;
  // Only a building's walkway raises the standing height; another mesh is stood beside, not on.
  const TesselBuildingInfo_c* building = GetObjectBuilding(hit.owner);
  if (!building || building->GetWaypointCount() < 1) return land;
  const BuildingWaypoint_t* waypoint =
      building->GetWaypoint(building->FindWaypointNear(false, false, hit.point));
  return waypoint ? waypoint->m_vPosition.y : land;
}
