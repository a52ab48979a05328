// LandPlacement.cpp -- the land emptied before a level and the placement pass after it.
#include "game/LandPlacement.h"

#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "core/CurrentWorld.h"
#include "core/PointerArray.h"
#include "level/LandGenerate.h"
#include "level/LandMarks.h"
#include "level/LandMesh.h"
#include "level/LandEffectHooks.h"
#include "level/LandRoadMesh.h"
#include "level/LandRoute.h"
#include "level/LandWorld.h"
#include "level/LevelSounds.h"
#include "objects/PlaceTags.h"
#include "objects/hxContainer.h"
#include "objects/hxLever.h"
#include "scene/ColWorld.h"
#include "scene/ModuleScene.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneTile.h"

namespace {
// A land cell as a level leaves it before it is generated: no height (0x3FFF), no layers, no
// level bytes but the first two.
void EmptyCell(LandCell_t* cell) {
  cell->m_iHeight = 0x3FFF;
  std::memset(cell->m_aWeights, 0, sizeof(cell->m_aWeights));
  cell->m_aLevelData[2] = 0;
  cell->m_uCellByte = 0;
}

// The mask of a scene object class, 0 for a class not registered.
uint32_t ClassMask(const char* name) {
  const SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass(name);
  return objectClass ? objectClass->m_uMask : 0;
}

int ClassIndex(const char* name) {
  const SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass(name);
  return objectClass ? objectClass->m_iIndex : -1;
}

// A waypoint's flag that keeps its cells as the grid has them.
constexpr uint32_t kWaypointKeepsGrid = 4;
// A waypoint's flag that puts it on the land.
constexpr uint32_t kWaypointOnLand = 1;
// The grid cells around a waypoint that its building frees: one land cell.
constexpr int32_t kWaypointReach = kNavCellsPerLandCell;

// A container or lever filed under an id has its twin on the game server, which would outlive a
// client object taken away here: it stays where its building put it, as a mover does.
bool HasServerTwin(SceneObject_c* object) {
  if (auto* container = dynamic_cast<hxContainer_c*>(object)) return container->m_iId >= 0;
  if (auto* lever = dynamic_cast<hxLever_c*>(object)) return lever->m_iId >= 0;
  return false;
}

void FreeWaypointCells(const D3DXVECTOR4& at) {
  const int32_t cx = static_cast<int32_t>(at.x * kNavCellsPerLandCell);
  const int32_t cz = static_cast<int32_t>(at.z * kNavCellsPerLandCell);
  for (int32_t z = cz - kWaypointReach; z <= cz + kWaypointReach; ++z)
    for (int32_t x = cx - kWaypointReach; x <= cx + kWaypointReach; ++x)
      if (uint8_t* cell = NavGridCell(x, z)) *cell = kNavCellFree;
}

// Each building's waypoints, but those that keep the grid, free the cells around them; those on
// the land take its height.
void MarkBuildingWaypoints(TesselWorld_c* world) {
  ForEachClassObject("building", [](SceneObject_c* object) {
    auto* building = static_cast<TesselBuildingInfo_c*>(object);
    for (int32_t i = 0; i < building->GetWaypointCount(); ++i) {
      auto* waypoint = const_cast<BuildingWaypoint_t*>(building->GetWaypoint(i));
      if (!waypoint || (waypoint->m_uFlags & kWaypointKeepsGrid)) continue;
      FreeWaypointCells(waypoint->m_vPosition);
      if (waypoint->m_uFlags & kWaypointOnLand)
        waypoint->m_vPosition.y = LandGetHeight(waypoint->m_vPosition.x, waypoint->m_vPosition.z);
    }
  });
}

// The game's characters stand on the ground once the land is finished; other actors keep their
// place.
void SettleCharacter(SceneObject_c* object) {
  auto* character = dynamic_cast<NPC_c*>(object);
  if (!character) return;
  const D3DXVECTOR4 at = character->GetScenePosition();
  character->PlaceAt(D3DXVECTOR4(at.x, WorldGetGroundHeight(at.x, at.z), at.z, 1.0f));
}
}  // namespace

void LandReset() {
  TesselWorld_c* world = g_pTesselWorld;
  if (!world) return;
  NavGridClear();
  PlaceTagsClear();
  // Before the world frees its objects: the list holds references on some of them.
  LandGravityMeshListClear();
  LevelBuilderClose();
  LevelSoundsClear();
  if (LandWorldIsLevels()) {
    world->Init(world->m_aiGridSize[0], 1, world->m_aiGridSize[2]);
    // The new land patches collide as the old ones did.
    world->AddCollisionEntries();
    TesselWorldClearLandscape();
    if (LandWorldIsLoading()) {
      for (int32_t x = 0; x < world->m_aiGridSize[0]; ++x)
        for (int32_t z = 0; z < world->m_aiGridSize[2]; ++z) {
          TesselLandObject_c* patch = world->GetLandObjectAt(x, z);
          if (!patch) continue;
          for (int32_t j = 0; j < TesselLandObject_c::kCells; ++j)
            for (int32_t i = 0; i < TesselLandObject_c::kCells; ++i)
              if (LandCell_t* cell = patch->Cell(i, j)) EmptyCell(cell);
          for (int32_t& texture : patch->m_aiTextures) texture = -1;
          world->ReleaseLandObject(patch, true);
        }
    }
  }
  LandWorldSetLoading(false);
}

bool ObjectIsBuried(const BoundingBox_t& box) {
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = ClassMask("landobject");
  if (filter.classMask && ColTestBox(nullptr, &filter, &box, nullptr)) return false;
  return LandGetHeight(box.max.x, box.max.z) > box.max.y;
}

int32_t DeleteBuriedObjects(SceneTile_c* tile, uint32_t classMask) {
  if (!tile) return 0;
  const uint32_t spared = ClassMask("actor") | ClassMask("hx_mover");
  // Gathered first: a deletion takes the object out of the lists walked.
  GrowArray_T<SceneObject_c*, 64> buried;
  for (int index = 0; index < SceneWorld_c::kClassCount; ++index) {
    if (!(classMask & (1u << index))) continue;
    for (SceneTileEntry_t* entry = tile->FirstEntry(index); entry; entry = SceneTile_c::NextEntry(entry)) {
      SceneObject_c* object = entry->m_pObject;
      if (!object->m_pBox || (object->GetClass()->m_uMask & spared)) continue;
      const TesselBuildingInfo_c* building = GetObjectBuilding(object);
      if (building && building->GetMainBuilding() == object) continue;
      if (HasServerTwin(object)) continue;
      if (ObjectIsBuried(*object->m_pBox) && buried.Find(object) < 0) buried.Push(object);
    }
  }
  for (SceneObject_c* object : buried) WorldDeleteObject(object);
  return buried.Count();
}

void ForEachClassObject(const char* className, void (*function)(SceneObject_c* object)) {
  TesselWorld_c* world = g_pTesselWorld;
  const int index = ClassIndex(className);
  if (!world || index < 0 || index >= SceneWorld_c::kClassCount) return;
  // Held while the walk runs: a call may take an object out of the list.
  GrowArray_T<SceneObject_c*, 64> objects;
  for (QLink_T<0>* link = world->m_apClassLists[index]; link; link = link->m_pNext) {
    SceneObject_c* object = SceneObjectFromClassLink(link);
    object->AddRef();
    objects.Push(object);
  }
  for (SceneObject_c* object : objects) {
    function(object);
    object->Release();
  }
}

void PlaceLandObjects() {
  TesselWorld_c* world = g_pTesselWorld;
  LevelBuilderClose();
  if (!world) return;
  // A batch of road meshes still waiting (one made after the road network's pass) is laid now.
  LandRoadMeshesBuildPending();
  LandSnapGravityMeshes();
  // The patches' boxes follow the heights the generation gave them, so rays and sweeps meet the
  // land before anything is placed on it.
  world->RefreshLandObjects();
  world->FinishLoad();
  // Movers and items are placed by the game; their height is theirs.
  const uint32_t kept = ClassMask("hx_mover") | ClassMask("hx_item");
  for (int32_t x = 0; x < world->m_aiGridSize[0]; ++x)
    for (int32_t z = 0; z < world->m_aiGridSize[2]; ++z) {
      SceneTile_c* tile = world->AcquireTile(x, 0, z);
      if (!tile) continue;
      DeleteBuriedObjects(tile, SceneMeshClassMaskGet() & ~kept);
      SceneTileRelease(tile, true);
    }
  LandMarkHeightBand();
  MarkBuildingWaypoints(world);
  LandWorldSetLoading(false);
  LandTileCacheInvalidate();
  // Before the build draws its blocked border: a route keeps the points next to open road.
  for (int32_t i = 0; i < LandRouteCount(); ++i) LandRouteDropBlockedPoints(LandRouteAt(i));
  NavGridBuild();
  ForEachClassObject("actor", SettleCharacter);
}
