// LandBuilding.h -- buildings of a level and the building scripts that fill them: the level
// command "landscape_building" makes a land effect that, when the generation runs it, places its
// building script (".bld") near an anchor point; the script's "build_" commands then find the
// building's position and make its objects relative to it.
//
// For now a building script knows its bounding box, the position search, the sound emitter and
// the object properties ("build_global_boundingbox", "build_find_position",
// "build_start_soundemitter", "build_properties"); positions are drawn from the level generator's
// random state. One building is built at a time. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/String.h"
#include "level/LandGenerate.h"
#include "level/LandObjectStandIns.h"
#include "platform/d3dx/D3DXMath.h"

class ConArgs_c;
class SceneObject_c;
class TesselBuildingInfo_c;

// Drop methods of a placed building.
constexpr uint32_t kLandDropSink = 3;
constexpr uint32_t kLandDropAbsolute = 4;
// Mesh flag: positions are taken without the collision test.
constexpr uint32_t kLandMeshIgnoreCollision = 1;
// Mesh flag: the objects made keep no builder mark.
constexpr uint32_t kLandMeshUnmarked = 4;
// The builder mark of an object a building made while the level is generated.
constexpr uint32_t kLandBuilderMark = 0x40;

class LandBuilding_c : public LandMesh_c, public LandBuildingEffect_c {
 public:
  // The arguments of "landscape_building": the script name (63 characters), mesh flags, drop
  // method, the footprints' sizes and material (kept for the land's shaping), base angle and
  // spread (degrees), base scale and spread, anchor x and z, search radius.
  void Setup(const ConArgs_c& args) override;
  // Runs the building script with this building as the one being built.
  void Exec() override;
  // Draws positions around the anchor, ring after ring, until the placed box lies on the map and
  // (unless collision is ignored) touches nothing; leaves the building's offset, yaw, scale and
  // matrix in the build context. With the gameplay switch a search that finds nothing warns and
  // takes a position ignoring collision.
  bool FindRandomPos();

  String64_c m_szScript;
  uint32_t m_uFlags = 0;
  uint32_t m_uDropMethod = 0;
  float m_fAngle = 0.0f, m_fAngleSpread = 0.0f;
  float m_fScale = 1.0f, m_fScaleSpread = 0.0f;
  float m_fHeightOffset = 0.0f;
  D3DXVECTOR4 m_vAnchor{0.0f, 0.0f, 0.0f, 1.0f};
  float m_fRadius = 0.0f;
  uint8_t m_bGrounded = 1;
  uint32_t m_uFlatten = 1;
  String_T<256> m_szPlaceTagPrefix;  // "landscape_building_placetag_preffix"
};

// The building under construction.
struct LandBuildContext_t {
  bool m_bBoundsOnly = false;
  bool m_bPlaced = false;
  LandBuilding_c* m_pBuilding = nullptr;  // the building whose script runs
  SceneObject_c* m_pObject = nullptr;     // the object of the open block (not a reference)
  TesselBuildingInfo_c* m_pInfo = nullptr;
  float m_fYaw = 0.0f;
  float m_fScale = 1.0f;
  D3DXVECTOR4 m_vOffset{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXMATRIX m_Matrix;
  BoundingBox_t m_Box;  // the global bounding box, in building space
  bool m_bCeiling = false;
  float m_fCeiling = 0.0f;
  uint32_t m_uObjectFlags = 0;
  // A failed position search ends the search at once instead of trying on.
  bool m_bCollisionRetry = true;
};
extern LandBuildContext_t g_LandBuild;

// Registers the building script commands; a name already taken keeps its command.
void LandBuildingRegisterCommands();
// Forgets the building under construction (its objects stay in the world).
void LandBuildContextReset();
