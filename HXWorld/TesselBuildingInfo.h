// TesselBuildingInfo.h -- buildings: the scene objects that group what a building script says
// about one placed building (its main mesh, box zones with roof fade meshes and camera rails, and
// a waypoint graph), the class that fades their roofs as the camera's focus goes in and out, and
// the tracked objects that keep buildings active.
//
// Design: a building owns its zones, their rail segments, its waypoint and link arrays, and one
// reference on its main building; the objects of a building point back at it through their
// m_pBuilding field (not counted: a building and its objects leave the world together). The
// building script fills a building through the operations below while a map loads, every bounds
// check inside them. The class "building" keeps the buildings whose roofs fade, each held by a
// reference until its fade ends; the tracked-object list holds one reference per object. The
// waypoint searches share one cost table and two frontiers of 3072 entries. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/FadeValue.h"
#include "core/PointerArray.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

class MeshInstance_c;
class Serializeable_c;
struct ColFilter_t;

// Zone flags.
enum BoxZoneFlag_t : uint32_t {
  BOX_ZONE_CHARACTERS = 0x1,        // the zones characters ask for
  BOX_ZONE_SIZE_BOX = 0x20,         // a collision box of the building in placement tests
  BOX_ZONE_PORTAL_GATE = 0x80,      // a portal's gate box (level building)
  BOX_ZONE_POSITION = 0x100,        // recorded by the position search
  BOX_ZONE_NO_NAME_FILTER = 0x200,  // placement tests of this zone take no name filter
};

// One segment of a camera rail, in world space once the building is placed.
struct alignas(16) CameraRailSegment_t {
  D3DXVECTOR4 m_vFrom{0, 0, 0, 1};
  D3DXVECTOR4 m_vTo{0, 0, 0, 1};
  CameraRailSegment_t* m_pNext = nullptr;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// A named box in the building's frame.
struct alignas(16) BoxZone_t {
  static constexpr int kNameSize = 256;

  // Empty name, no flags, angle or distance, no fade mesh, rail or next, identity matrices.
  BoxZone_t();

  char m_szName[kNameSize];
  BoundingBox_t m_LocalBox;
  D3DXMATRIX m_ZoneToWorld;
  D3DXMATRIX m_WorldToZone;
  uint32_t m_uFlags = 0;
  float m_fAngle = 0.0f;
  float m_fPreferredDistance = 0.0f;
  SceneObject_c* m_pRoofFadeMesh = nullptr;  // an object of the building, not counted
  CameraRailSegment_t* m_pRail = nullptr;    // owned
  BoxZone_t* m_pNext = nullptr;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// Waypoint flags characters look for by mask.
constexpr uint32_t BUILDING_WAYPOINT_KINDS = 0x7;

struct alignas(16) BuildingWaypoint_t {
  D3DXVECTOR4 m_vPosition;  // world space
  uint32_t m_uFlags;
  int32_t m_iFirstLink;   // the position of the waypoint's run of links; 0xFFFF for none
  int32_t m_iBlockCount;  // blocked while above 0
};

// A flagged waypoint's path region of the navigation grid, as the grid's region linking finds it.
struct BuildingRegionEntry_t {
  uint16_t m_uWaypoint;
  uint8_t m_uRegion;
};

// The steps of a traced path, from the goal's neighbour back to the start.
struct BuildingPath_t {
  static constexpr int kMaxSteps = 256;
  uint32_t m_uLength = 0;
  uint16_t m_auSteps[kMaxSteps] = {};
};

class TesselBuildingInfo_c : public SceneSpotlitObject_c {
 public:
  static constexpr int kGridCells = 16;
  static constexpr int kMaxWaypoints = 3072;
  static constexpr int kMaxFlagged = 64;
  static constexpr uint16_t kNoLink = 0xFFFF;
  static constexpr float kRoofFadeSeconds = 0.5f;

  // Roof states.
  enum RoofState_e { ROOF_FOCUS_INSIDE = 0, ROOF_INACTIVE = 1, ROOF_FOCUS_OUTSIDE = 2 };

  // Class "building", the local bounds (which the object's box points at), render flags 0, an
  // empty waypoint box and graph, roof state 2 and a roof fader at 1.
  explicit TesselBuildingInfo_c(const BoundingBox_t& localBounds);
  // Frees the zones with their rails, releases the main building, frees the waypoint arrays.
  ~TesselBuildingInfo_c() override;

  bool DebugDraw() override;
  Serializer_c* GetSerializer() override;
  // A building's placement, collision and updates are its own operations: these do nothing.
  void OnTransformChanged() override {}
  void AddCollision() override {}
  void RemoveCollision() override {}
  void Update(double) override {}
  void UpdateInList(double) override {}
  void OnDelete() override {}
  // Steps the roof fader and applies its value to the roof parts; true while it moves.
  virtual bool UpdateRoofFade(double timeStep);

  // ---- Zones, placement, roof ----------------------------------------------------------------
  // The zone goes to the head of the list (the building owns it now); the zone bounds are due.
  void AddZone(BoxZone_t* zone);
  // The segment goes to the head of the rail of the zone added last; without a zone it is freed
  // with a warning.
  void AddCameraRailSegment(CameraRailSegment_t* segment);
  // Holds the object (null: none) in place of the old main building; roof state 2 with no mask
  // change; object flag 0x10000 follows.
  void SetMainBuilding(SceneObject_c* object);
  SceneObject_c* GetMainBuilding() const { return m_pMainBuilding; }
  // The main building's mesh file name cut at 255 characters, or empty; returns the buffer.
  char* GetMainBuildingMeshName(char* name) const;
  // The local bounds become the world box of the building at the matrix, the object takes the
  // matrix, and every zone and rail point is carried by it.
  void Place(const D3DXMATRIX& placement);
  // The world box of the zones whose flags share a bit with the mask (empty for none).
  BoundingBox_t GetZoneBounds(uint32_t mask) const;
  // Whether a zone of the mask holds the point (borders inside), the zone added last first; the
  // centre of its box goes to the optional output.
  bool FindZoneContaining(uint32_t mask, const D3DXVECTOR4& point, D3DXVECTOR4* centre) const;
  // Whether the building would collide at the placement: its size-box zones, or with none its
  // whole local bounds, against the filter's objects; a null or empty name stands for the main
  // building's mesh.
  bool TestPlacement(const D3DXMATRIX& placement, const ColFilter_t* filter, const char* name) const;
  // Shows the parts of the state on the main building and the zones' fade meshes; with fade the
  // roof fades over 0.5 s when the focus goes in or out.
  void SetRoofState(int32_t state, bool fade);
  int32_t GetRoofState() const { return m_iRoofState; }
  bool IsRoofHidden() const { return m_RoofFader.m_fTarget < 0.9f; }
  float GetRoofAlpha() const { return m_RoofFader.m_fValue; }
  BoxZone_t* GetZones() const { return m_pZones; }
  const BoundingBox_t& GetLocalBounds() const { return m_LocalBounds; }
  // Frees every zone with its rail.
  void FreeZones();

  // ---- Waypoint set-up: what the building script's waypoint commands do ------------------------
  // Each refuses bad input with a warning and writes nothing.
  // count waypoints (1..3072), none blocked or flagged yet; the last belongs to no cell.
  bool StartWays(int32_t count);
  // The waypoint box in the building's frame: the grid's origin and its 16 x 16 cell sizes.
  void SetWaysBox(const D3DXVECTOR4& min, const D3DXVECTOR4& max);
  // The waypoints given from now on start the cell (0..255).
  bool SetWaysGroup(int32_t cell);
  // The next waypoint at (x, y, z) in the building's frame, carried into the world by the
  // placement the building will take; blocked at or beyond 0.5 of the current world's edge.
  bool AddWaypoint(const D3DXVECTOR4& position, uint32_t flags, const D3DXMATRIX& placement);
  // Room for linkCount links and one end mark per waypoint.
  bool StartWayLinks(int32_t linkCount);
  // A directed link; a source's links are given together.
  bool AddWayLink(int32_t from, int32_t to);
  // Closes the last run of links.
  void EndWays();

  // ---- Waypoint queries ------------------------------------------------------------------------
  int32_t GetWaypointCount() const { return m_iWaypointCount; }
  const BuildingWaypoint_t* GetWaypoint(int32_t i) const;
  uint32_t GetWaypointFlagUnion() const { return m_uWaypointFlagUnion; }
  // The cell (column, row) of a world point, each clamped to 0..15.
  void GetWaypointCell(const D3DXVECTOR4& point, int32_t* column, int32_t* row) const;
  // The nearest waypoint by the ring search, or -1.
  int32_t FindWaypointNear(bool skipBlocked, bool skipFlagged, const D3DXVECTOR4& point) const;
  // The nearest waypoint by the ring search whose flags share a bit with the mask (a zone of
  // that kind), skipping occupied (blocked) ones when asked, or -1.
  int32_t FindZoneNear(const D3DXVECTOR4& point, uint32_t mask, bool skipOccupied) const;
  // A waypoint in the direction of travel, one the nearest waypoint links to, or the nearest.
  int32_t FindWaypointToward(bool skipBlocked, const D3DXVECTOR4& point, const D3DXVECTOR4& direction) const;
  // The nearest of the first 64 flagged waypoints whose flags share a bit with the mask, or -1.
  int32_t FindNearestFlaggedWaypoint(uint32_t mask, bool skipBlocked, const D3DXVECTOR4& point) const;
  // A random waypoint (never the last), advancing the seed; -1 after 256 rejected tries.
  int32_t PickRandomWaypoint(uint32_t* seed, bool skipBlocked, bool skipFlagged) const;
  // Mode 0 blocks once more, mode 1 once less, the waypoints inside the object's mesh box.
  void BlockWaypointsByMesh(SceneObject_c* object, int32_t mode);
  // The same for the waypoints inside the sphere.
  void BlockWaypointsBySphere(const D3DXVECTOR4& centre, float radius, int32_t mode);
  // The costs from start until the goal is reached; false when it cannot be, or start is goal.
  bool ComputePathCosts(int32_t start, int32_t goal) const;
  // The path back from the goal by the last costs; false with "Building_PathBackward: No way".
  bool TracePathBack(int32_t start, int32_t goal, BuildingPath_t* path) const;

  // The stored building: bounds, zone bounds and the roof fader, the main building, the zone
  // chain with its rails, then the spotlit part. Reading into null makes the building.
  static void Serialize(Serializeable_c& stream, TesselBuildingInfo_c*& building);

  // Zone bounds over every zone, cached until a zone is added (the class update).
  const BoundingBox_t& GetCachedZoneBounds();

 private:
  // The main building's mesh instance, or null.
  MeshInstance_c* MainInstance() const;
  // Calls the function with the main building's instance, then each zone's fade-mesh instance
  // until a fade mesh without one.
  template <typename Function_t>
  void ForEachRoofInstance(Function_t&& function);
  // The waypoint range of a cell; false when it has none.
  bool CellRange(int32_t column, int32_t row, int32_t* first, int32_t* end) const;
  // The cell range of a world box, widened by one cell and clamped.
  void CellRangeOfBox(const D3DXVECTOR4& min, const D3DXVECTOR4& max, int32_t* c0, int32_t* r0, int32_t* c1,
                      int32_t* r1) const;
  // Calls the function on every cell of the nine-cell block, then ring by ring, until one of them
  // finds something; the function returns whether the cell it was given holds a result.
  template <typename Function_t>
  void RingSearch(const D3DXVECTOR4& point, Function_t&& cell) const;
  // The nearest admitted waypoint of the first ring search step that admits one, or -1.
  template <typename Admit_t>
  int32_t NearestInRings(const D3DXVECTOR4& point, Admit_t&& admit) const;
  // Whether the target waypoint is in the run of links of the waypoint.
  bool LinksTo(int32_t waypoint, int32_t target) const;
  void FreeWaypoints();

 public:
  // Fields in their declaration order.
  BoundingBox_t m_WaypointBox;
  float m_afGridOrigin[2] = {0, 0};
  float m_afCellSize[2] = {0, 0};
  BuildingWaypoint_t* m_pWaypoints = nullptr;
  int32_t m_iWaypointCount = 0;
  uint16_t m_auCellStart[kGridCells * kGridCells + 1];
  uint16_t m_auFlagged[kMaxFlagged];
  int32_t m_iFlaggedCount = 0;
  // The regions of the entry and exit waypoints among the flagged ones (filled by the navigation
  // grid's build).
  BuildingRegionEntry_t m_aRegionTable[kMaxFlagged] = {};
  int32_t m_iRegionTableCount = 0;
  uint32_t m_uWaypointFlagUnion = 0;
  uint16_t* m_pLinks = nullptr;
  int32_t m_iLinkLength = 0;
  BoxZone_t* m_pZones = nullptr;
  BoundingBox_t m_ZoneBounds;
  uint8_t m_bZoneBoundsValid = 0;
  BoundingBox_t m_LocalBounds;
  FadeValue m_RoofFader{1.0f, 0.0f, 1.0f, 0.0};
  SceneObject_c* m_pMainBuilding = nullptr;
  int32_t m_iRoofState = ROOF_FOCUS_OUTSIDE;

 private:
  // Where the waypoint commands are: the next waypoint, the links' running position and source
  // (-1 before the links start, -2 before the first link).
  int32_t m_iNextWaypoint = 0;
  int32_t m_iLinkCapacity = 0;
  int32_t m_iLinkPosition = 0;
  int32_t m_iLinkSource = -1;
};

// The building the object belongs to, or null.
TesselBuildingInfo_c* GetObjectBuilding(const SceneObject_c* object);

// The class "building": flags 0x158; its update sets the roof states from the camera's focus and
// fades the roofs of the buildings whose focus went in or out.
class TesselObjectClass_BuildingInfo_c : public SceneObjectClass_c {
 public:
  // Also looks up the mesh parts "default", "outdoor", "indoor" and "roof".
  TesselObjectClass_BuildingInfo_c(int index, ObjectClassRegistrator_c* registry);
  ~TesselObjectClass_BuildingInfo_c() override;

  void UpdateList(double timeStep, QLink_T<0>* first) override;
  // Every fading roof finished and let go.
  void ReleaseFading();
  int GetFadingCount() const { return m_Fading.Count(); }

 private:
  GrowArray_T<TesselBuildingInfo_c*, 32> m_Fading;
};

// What the buildings' update asks of the cameras and tells the landscape lighting, installed by
// those layers when they start; until then there is no focus and nothing is told.
struct BuildingFrameLinks_t {
  // The point the dominant camera's controller follows; false when it has none.
  bool (*m_pfnGetFocus)(D3DXVECTOR4* out);
  // The landscape lighting blends to its indoor lighting (true) or away from it.
  void (*m_pfnSetIndoor)(bool indoor);
};
extern BuildingFrameLinks_t g_BuildingFrameLinks;

// ---- Tracked objects: the objects that keep buildings active (the player's party) -----------
struct TrackedObjectNode_t {
  SceneObject_c* m_pObject;  // one reference
  TrackedObjectNode_t* m_pNext;
  TrackedObjectNode_t* m_pPrev;
};

// Forgets the list without releasing anything (the world module's start).
void TrackedObjectListClear();
TrackedObjectNode_t* TrackedObjectListHead();
// Appends the object with a reference of the list's own; nothing when it is listed already.
void TrackedObjectListAdd(SceneObject_c* object);
// Unlinks the object and drops the list's reference; nothing when it is not listed.
void TrackedObjectListRemove(SceneObject_c* object);
// The listed objects in order, for the mesh classes; the count goes out.
SceneObject_c* const* TrackedObjectListArray(int* count);

// The fading roofs finished and released, then every tracked object removed.
void BuildingsRelease();
