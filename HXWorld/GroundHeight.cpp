// GroundHeight.cpp -- the standing height: the land's, or a building's walkway above it; and the
// zone of a building a character is placed on.
#include <initializer_list>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselWorld.h"
#include "scene/ColWorld.h"
#include "scene/SceneObjectClass.h"

namespace {
// How far above the land the cast for a building's floor starts.
constexpr float kCastHeight = 256.0f;
// How far below and above a placement point the cast for a building's zone reaches.
constexpr float kZoneCastReach = 2.0f;
// The waypoint flag of the zones characters are placed on.
constexpr uint32_t kCharacterZones = 1;

// The mesh classes as they are registered now (a module's restart may number them anew); a class
// that is not registered adds nothing.
uint32_t MeshClassMask() {
  uint32_t mask = 0;
  for (const char* name : {"staticmesh", "mesh"})
    if (const SceneObjectClass_c* meshes = g_SceneObjectClasses.FindClass(name)) mask |= meshes->m_uMask;
  return mask;
}
}  // namespace

float WorldGetGroundHeight(float x, float z) {
  const float land = LandGetHeight(x, z);
  ColWorld_c* world = g_pTesselWorld ? g_pTesselWorld->m_pColWorld : nullptr;
  if (!world) return land;
  const ColFilter_t filter = {MeshClassMask(), 30, nullptr, 0, 0xFFFF805Fu, 0x1000u};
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

bool WorldFindBuildingZonePoint(SceneObject_c* self, const D3DXVECTOR4& point, D3DXVECTOR4* zonePoint) {
  ColWorld_c* world = g_pTesselWorld ? g_pTesselWorld->m_pColWorld : nullptr;
  if (!world) return false;
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = MeshClassMask();
  const D3DXVECTOR4 start(point.x, point.y - kZoneCastReach, point.z, 1.0f);
  const D3DXVECTOR4 end(point.x, point.y + kZoneCastReach, point.z, 1.0f);
  const uint8_t wasDisabled = self ? SetCollisionDisabled(self, 1) : 0;
  ColHit_t hit;
  const bool met = ColRayCast(world, &hit, &filter, &start, &end);
  if (self) SetCollisionDisabled(self, wasDisabled);
  if (!met) return false;
  const TesselBuildingInfo_c* building = GetObjectBuilding(hit.owner);
  if (!building || building->GetWaypointCount() < 1) return false;
  const BuildingWaypoint_t* zone =
      building->GetWaypoint(building->FindZoneNear(hit.point, kCharacterZones, false));
  if (!zone) return false;
  *zonePoint = D3DXVECTOR4(zone->m_vPosition.x, zone->m_vPosition.y, zone->m_vPosition.z, 1.0f);
  return true;
}
