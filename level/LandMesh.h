// LandMesh.h -- meshes a level script places on the generated land: the base every placed mesh of
// the generator shares (its common arguments, the spawn, the position searches, the drop onto the
// land, the footprints that flatten and paint the land under it), the single mesh near an anchor
// ("landscape_mesh") and the set scattered over the current region ("landscape_mesh_set"), and the
// list of meshes set onto the ground once the level is generated.
//
// An effect is set up while the level script runs and executed once by the generation driver. Its
// spawned object keeps one reference of the effect's own (the world holds another once the object
// is placed); each copy of a set replaces and releases the last. Every draw comes from LandRandom.
// Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/String.h"
#include "level/LandGenerate.h"
#include "level/LandMaterial.h"
#include "level/LandRect.h"
#include "level/LandRegion.h"
#include "platform/d3dx/D3DXMath.h"

class ConArgs_c;
class SceneObject_c;
class SceneStaticMesh_c;

// The drop methods of a placed mesh (argument 2).
enum LandDropMethod_e : uint32_t {
  LAND_DROP_NONE = 0,      // the position as found
  LAND_DROP_FLATTEN = 1,   // the land under the mesh levelled to the bottom of its box
  LAND_DROP_REST = 2,      // tilted to rest on the land's highest points under it
  LAND_DROP_SINK = 3,      // lowered until its top stands the custom height above its bottom
  LAND_DROP_ABSOLUTE = 4,  // at the custom height, whatever the land
};

// Bits of a placed mesh's flags (argument 1).
constexpr uint32_t kLandMeshNoCollisionTest = 1;  // positions are taken without the collision test
constexpr uint32_t kLandMeshNavVariant = 2;       // the lighter navigation marks
constexpr uint32_t kLandMeshKeepUnmarked = 4;     // when clear, the object gets object flag 0x40
constexpr uint32_t kLandMeshQueryFlagged = 8;     // the collision query tests objects flagged 0x100
// The object flag a placed mesh gets unless its flags hold kLandMeshKeepUnmarked.
constexpr uint32_t kLandMeshObjectMark = 0x40;

// The kinds of placed mesh; 0 for the base and for buildings, walls and road meshes.
enum LandMeshKind_e : uint32_t {
  LAND_MESH_KIND_BASE = 0,
  LAND_MESH_KIND_MESH = 1,
  LAND_MESH_KIND_SET = 2,
  LAND_MESH_KIND_ANIM = 3,
  LAND_MESH_KIND_ANIM_SET = 4,
  LAND_MESH_KIND_SIGN = 5,
  LAND_MESH_KIND_LEVER = 6,
};

// The object group of what is placed now: 0 outside the building of road meshes, which mark their
// pieces with it (each object keeps it as its builder tag).
extern uint32_t g_uLandBuilderGroupTag;
// The bottom of the last mesh sunk by drop method 3, read by the navigation marks.
extern float g_fLandLastSinkHeight;

class LandMeshBase_c : public virtual LandEffect_c {
 public:
  LandMeshBase_c();
  ~LandMeshBase_c() override;
  LandMeshBase_c(const LandMeshBase_c&) = delete;
  LandMeshBase_c& operator=(const LandMeshBase_c&) = delete;

  // The base alone places nothing: each kind reads its arguments and runs its own placement.
  void Exec() override {}
  void Setup(const ConArgs_c&) override {}

  // The arguments every placed mesh shares (counted from 0): mesh name 0, flags 1, drop method 2,
  // height footprint 3-4 and fade 5, the embedded noise material 6-16, texture footprint 17-18 and
  // fade 19, angle and spread 20-21, scale and spread 22-23; the presets' curves are copied and
  // the pending custom height and gravity flag taken (both then reset).
  void ReadArgs(const ConArgs_c& args);
  // The scene object for the mesh name, with its default collision; false for no name or a mesh
  // that cannot be made ("Landscape error: can't spawn mesh: ..."). A spawned object before it is
  // released first.
  virtual bool MeshSpawn();
  // The placement at the position by the drop method: the transform goes to out; with a spawned
  // object that object is placed in the world, on the gravity list when it falls, and marked in
  // the navigation grid. False, nothing placed, for an unknown drop method.
  bool MeshPut(float angle, float scale, const BoundingBox_t& localBox, const D3DXVECTOR4& position,
               D3DXMATRIX* out);
  // A free position in the current region (10 rings at most, growing by 10 cells); false when a
  // candidate leaves the map, the rectangle stops growing or the rings run out.
  bool GetRandomRegionPos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle, float* scale);
  // The land under the mesh levelled towards the centre's height (the blend mode given), and the
  // embedded material painted under it; both in a footprint region of their own, the current
  // region restored after.
  void FlattenFootprint(int32_t mode, int32_t shapeKind, float angle, float scale, float margin,
                        const D3DXVECTOR3& centre);
  void PaintFootprint(int32_t shapeKind, float angle, float scale, float margin, const D3DXVECTOR3& centre);
  // The rectangle forms of the building scripts' surfacing, scaled by the given building scale.
  void FlattenFootprintRect(int32_t mode, float angle, float buildingScale, float extraX, float extraZ,
                            const D3DXVECTOR3& centre);
  void PaintFootprintRect(float angle, float buildingScale, float extraX, float extraZ,
                          const D3DXVECTOR3& centre);
  // The spawned object's mesh bounds with a bottom below 0 raised to 0.
  BoundingBox_t GetGroundedBounds() const;
  // Drops the spawned object: out of the world, its reference released.
  void RetireSpawned();

  // One candidate's angle (degrees, a tenth at most, in [0, 360)) and scale, drawn in that order.
  float DrawAngle() const;
  float DrawScale() const;

  String64_c m_szName;
  uint32_t m_uFlags = 0;
  uint32_t m_uDropMethod = 0;
  uint32_t m_uKind = LAND_MESH_KIND_BASE;
  uint8_t m_bGravity = 0;
  float m_fCustomHeight = 0.0f;
  int32_t m_aiHeightSize[2] = {};
  float m_afHeightCurve[kLandPresetValues];
  int32_t m_iHeightFade = 0;
  LandMaterialPerlin_c m_Material;
  int32_t m_aiTextureSize[2] = {};
  float m_afTextureCurve[kLandPresetValues];
  int32_t m_iTextureFade = 0;
  float m_fAngle = 0.0f, m_fAngleSpread = 0.0f;
  float m_fScale = 1.0f, m_fScaleSpread = 0.0f;
  String_T<256> m_szScriptTag;  // "landscape_mesh_script_tag"
  SceneStaticMesh_c* m_pSpawned = nullptr;

 private:
  void Footprint(bool flatten, int32_t mode, int32_t shapeKind, float angle, int32_t width, int32_t depth,
                 int32_t fade, const D3DXVECTOR3& centre);
};

// "landscape_mesh": one copy near an anchor relative to the current region's centre.
class LandMesh_c : public virtual LandMeshBase_c {
 public:
  LandMesh_c() { m_uKind = LAND_MESH_KIND_MESH; }
  // The common arguments, then anchor x and z 24-25 and the search radius 26.
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  // A free position near the anchor: 20 candidates a ring, the ring growing by 10 while the anchor
  // square stays on the map; a candidate off the map ends the search. A gameplay object that finds
  // none warns and searches once more ignoring collision.
  bool GetRandomPos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle, float* scale,
                    const char* filterName);

  D3DXVECTOR4 m_vAnchor{0.0f, 0.0f, 0.0f, 1.0f};
  float m_fRadius = 0.0f;
};

// "landscape_mesh_set": count copies over the current region where the land's noise (mode 0) or
// slope (mode 1) lies within the set's bounds.
class LandMeshSet_c : public virtual LandMeshBase_c {
 public:
  LandMeshSet_c() { m_uKind = LAND_MESH_KIND_SET; }
  // The common arguments, then count 24, noise frequency x and z 25-26, the lower percentage 27,
  // and a copy of the pending set properties.
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  bool GetNoisePos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle, float* scale);
  bool GetSlopePos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle, float* scale);
  // One copy by the set's mode; false when none is found (or the mode is unknown).
  bool FindSetPos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle, float* scale);

  int32_t m_iMode = 0;
  float m_fValueA = 0.0f;
  float m_fValueB = 0.0f;
  float m_fUpperPercent = 100.0f;
  int32_t m_iCount = 0;
  float m_afFrequency[2] = {};
  float m_fLowerPercent = 0.0f;
};

// Uniform scale, then the turn about y by the angle (degrees), then the move to the position.
D3DXMATRIX MatrixFromAngleScalePos(float angle, float scale, const D3DXVECTOR4& position);
// The box within the cell rectangle (x0 <= min.x, max.x < x1, and so on).
bool BoxInsideRect(const LandCellRect_t& rect, const BoundingBox_t& box);
// The box within the map of "landscape_main".
bool BoxInsideMap(const BoundingBox_t& box);
// Whether the placed box touches nothing of the current world but the land: the query of placed
// meshes, which skips meshes of the name (null for none); flag 8 of the mesh flags tests the
// objects flagged 0x100 instead of the usual ones.
bool LandMeshBoxFree(const BoundingBox_t& box, uint32_t meshFlags, const char* name);
// The plane resting on the highest ground points of the cells x0 .. x0 + width, z0 .. z0 + depth
// (cut to the map): its rotation (the plane's normal as y) and its height at the footprint's
// centre.
void LandRestingPlaneMatrix(D3DXMATRIX* out, int32_t x0, int32_t z0, int32_t width, int32_t depth,
                            float* height);

// The gravity list: meshes set onto the ground once the level is generated. It holds a reference
// on each; clearing releases them (the module's stop and the map's reset clear it).
void LandGravityMeshListAdd(SceneObject_c* object);
void LandSnapGravityMeshes();
void LandGravityMeshListClear();
int32_t LandGravityMeshListCount();
