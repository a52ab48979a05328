// LandBuilding.h -- buildings of a level and the building scripts that fill them: the level
// commands "landscape_building", "landscape_building_set" and "landscape_portal" make land effects
// that, when the generation runs them, run their building script (".bld"); the script's "build_"
// commands then find the building's position and make its objects relative to it.
//
// The state of the building under construction is one record for the process (g_LandBuild); one
// building is built at a time, and nothing here is re-entrant. A building's objects live in the
// world from their commands on; the build context points at them without a reference. Main thread
// only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "level/LandGenerate.h"
#include "level/LandMesh.h"
#include "level/LandObjectStandIns.h"
#include "platform/d3dx/D3DXMath.h"

class ConArgs_c;
class SceneObject_c;
class SoundInfoTable_c;
class TesselBuildingInfo_c;
struct BoxZone_t;

// The building part of every placing effect: what the building script's commands read of the
// building whose script runs, and the records they leave for the driver.
class LandBuildingEffect_c : public virtual LandMeshBase_c {
 public:
  // A road point or passable area in land cells.
  struct Record_t {
    int32_t m_iX, m_iZ, m_iRadius;
  };

  // Clears a disc of the navigation grid for every road point (each also joins the road network
  // when a road link is set) and every passable area, then forgets both lists.
  virtual void ApplyRecords();
  // The camera name of the building's game cameras when their script gives none.
  virtual const char* GetDefaultCameraName() const { return ""; }
  // Told of every animated mesh the script makes (null too).
  virtual void OnAnimatedMesh(SceneObject_c*) {}
  // The position search of "build_find_position": leaves the building's offset, yaw, scale and
  // matrix in the build context; whether it found a place.
  virtual bool FindPosition() = 0;
  // The spawn place's side and portal flags, and the portal's name (empty for none).
  virtual int32_t GetSpawnPlaceFlags() const { return 1; }
  virtual const char* GetSpawnPlaceName() const { return ""; }

  virtual const char* GetScriptName() const = 0;
  virtual uint32_t GetMeshFlags() const = 0;
  virtual uint32_t GetDropMethod() const = 0;
  // The objects of the building go onto the gravity list.
  virtual bool GetGravityList() const { return false; }

  GrowArray_T<Record_t, 32> m_RoadPoints;
  GrowArray_T<Record_t, 16> m_PassableAreas;
  String_T<256> m_szScriptTag;  // "landscape_building_script_tag"
  // The second is the building flag of "landscape_building_flags" and "landscape_building_set_flags":
  // road points are kept only when it is not 0.
  int32_t m_aiFlags[3] = {1, 1, 1};
  uint8_t m_bGrounded = 1;
  uint32_t m_uFlatten = 1;  // the flattening mode of the terrain touches
};

// Runs the effect's building script with it as the building being built; the fade-mesh table is
// emptied before and after and the mesh count starts at 0.
void LandBuildingRunScript(LandBuildingEffect_c* building, const char* script);

class LandBuilding_c : public LandMesh_c, public LandBuildingEffect_c {
 public:
  // The arguments of "landscape_building", those of a placed mesh: the script name is its mesh
  // name; then the anchor x and z and the search radius.
  void Setup(const ConArgs_c& args) override { LandMesh_c::Setup(args); }
  // Runs the building script with this building as the one being built.
  void Exec() override;
  // Draws positions around the anchor, ring after ring, until the placed box lies on the map and
  // (unless collision is ignored) touches nothing; leaves the building's offset, yaw, scale and
  // matrix in the build context. With the gameplay switch a search that finds nothing warns and
  // takes a position ignoring collision, at most 8 times.
  bool FindRandomPos();
  bool FindPosition() override { return FindRandomPos(); }
  int32_t GetSpawnPlaceFlags() const override;
  const char* GetScriptName() const override { return m_szName.Get(); }
  uint32_t GetMeshFlags() const override { return m_uFlags; }
  uint32_t GetDropMethod() const override { return m_uDropMethod; }
  bool GetGravityList() const override { return m_bGravity != 0; }

  String_T<256> m_szPlaceTagPrefix;  // "landscape_building_placetag_preffix"
};

// Copies of a building scattered over the current region where the Perlin noise falls into the
// band: the script runs once per copy, and each copy's "build_find_position" searches on its own.
class LandBuildingSet_c : public LandMeshSet_c, public LandBuildingEffect_c {
 public:
  // The arguments of "landscape_building_set", those of a mesh set: the script name is its mesh
  // name; the copies, the noise scales and the band's lower percentage.
  void Setup(const ConArgs_c& args) override { LandMeshSet_c::Setup(args); }
  void Exec() override;
  // Draws positions in the region's rectangle whose noise lies in the band and whose placed box
  // lies in the rectangle and touches nothing, growing the rectangle ring after ring.
  bool FindPerlinPos();
  bool FindPosition() override { return FindPerlinPos(); }
  const char* GetScriptName() const override { return m_szName.Get(); }
  uint32_t GetMeshFlags() const override { return m_uFlags; }
  uint32_t GetDropMethod() const override { return m_uDropMethod; }
  bool GetGravityList() const override { return m_bGravity != 0; }
};

// A portal: a building that leads to another map. After its script it hands the game its gate box
// (the bounds of its zones flagged 0x80) with the animated mesh "lock_respawn_plase.hxa" that
// locks its respawn place.
class LandPortal_c : public LandBuilding_c {
 public:
  // The building's arguments, then the portal's name (argument 28, 255 characters).
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  const char* GetDefaultCameraName() const override { return m_szPortalName.Get(); }
  void OnAnimatedMesh(SceneObject_c* object) override;
  int32_t GetSpawnPlaceFlags() const override { return LandBuilding_c::GetSpawnPlaceFlags() | 0x200; }
  const char* GetSpawnPlaceName() const override { return m_szPortalName.Get(); }

  String_T<256> m_szPortalName;
  SceneObject_c* m_pRespawnLock = nullptr;  // an object of the world, not counted
};

// The building under construction.
struct LandBuildContext_t {
  bool m_bBoundsOnly = false;
  bool m_bPlaced = false;
  LandBuildingEffect_c* m_pBuilding = nullptr;  // the building whose script runs
  SceneObject_c* m_pObject = nullptr;           // the object of the open block (not a reference)
  TesselBuildingInfo_c* m_pInfo = nullptr;
  BoxZone_t* m_pZone = nullptr;  // the zone of the open zone block
  bool m_bZoneAdded = false;     // the building holds it (its box was given)
  float m_fYaw = 0.0f;
  float m_fScale = 1.0f;
  D3DXVECTOR4 m_vOffset{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXMATRIX m_Matrix;
  BoundingBox_t m_Box;  // the global bounding box, in building space
  bool m_bCeiling = false;
  float m_fCeiling = 0.0f;
  uint32_t m_uObjectFlags = 0;
  int32_t m_iMeshCount = 0;   // "build_start_mesh" commands of this run
  int32_t m_iSpawnPlace = 0;  // the id of the next spawn place
  // A failed position search ends the search at once instead of trying on.
  bool m_bCollisionRetry = true;
  // The sounds of the next mover state, each holding a reference on its samples.
  SoundInfoTable_c* m_apStateSounds[2] = {};
  // The modifiers of the next animated mesh.
  bool m_bAnimScatter = false;
  float m_fAnimScatterHeight = 0.0f;
  bool m_bAnimManaged = false;
  String_T<256> m_szEmitter;  // the particle effect of the next "build_emitter_flags"
  D3DXVECTOR4 m_vRailPrevious{0.0f, 0.0f, 0.0f, 1.0f};
};
extern LandBuildContext_t g_LandBuild;

// Registers the 80 building script commands in their table order; a name already taken keeps its
// command.
void LandBuildingRegisterCommands();
// The names of the building script commands in their registration order; the count goes out.
const char* const* LandBuildingCommandNames(int32_t* count);
// Forgets the building under construction (its objects stay in the world); a zone never boxed and
// the pending state sounds go.
void LandBuildContextReset();

// The bounds of a building script, measured once by a run in which only
// "build_global_boundingbox" acts and cached by name; a null name or a script that does not run
// gives an all-zero box, not cached. A full cache returns the box without keeping it.
BoundingBox_t GetBuildingBounds(const char* script);
// Frees every cached box and resets the spawn-place counter.
void BuildingBoundsCacheClear();
int32_t BuildingBoundsCacheCount();

// The roof links of the running script: mesh number -> the zone whose roof the mesh is.
enum FadeMeshInsert_e { FADE_MESH_INSERTED = 0, FADE_MESH_PRESENT = 1, FADE_MESH_FULL = 2 };
void FadeMeshTableClear();
// The number with the current zone.
FadeMeshInsert_e FadeMeshTableInsert(uint32_t mesh);
// The zone of the number, or null (also when the probes run out).
BoxZone_t* FadeMeshTableFind(uint32_t mesh);
