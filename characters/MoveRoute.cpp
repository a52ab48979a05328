// MoveRoute.cpp -- routes of one movement order: the grid path in the open, the leg to a building
// that joins two regions, and the waypoint graph of buildings; with the rays under the character
// and at the goal.
#include "characters/MoveRoute.h"

#include <cmath>

#include "HXWorld/TesselBuildingInfo.h"
#include "characters/GridPathSearch.h"
#include "characters/MoveController.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "characters/ObjectClassMasks.h"
#include "characters/Party.h"
#include "core/CurrentWorld.h"
#include "core/Report.h"
#include "scene/ColMesh.h"
#include "scene/ColWorld.h"
#include "scene/Pers.h"

namespace {
// Heights apart beyond which a move distance counts in 3D.
constexpr float kMoveHeightApart = 2.0f;
// The reach of the rays under the character and at the goal, and of the pick ray past the goal.
constexpr float kStandReach = 2.0f;
constexpr float kGoalReach = 1.0f;
constexpr float kPickBeyond = 8.0f;
// The query flags the pick segments leave out, besides what every query leaves out.
constexpr uint32_t kPickSurfaceExclude = 0x800;
constexpr uint32_t kPickItemExclude = 0x1800;
// The building floor layers, and how near an entry counts as reached.
constexpr int32_t kFloorLayerA = 3;
constexpr int32_t kFloorLayerB = 4;
constexpr float kEntryReach = 1.1f;
// How far the body is raised for the sweep inside a building.
constexpr float kWalkInRaise = 0.4f;
// Waypoint masks: entries, exits and the crossing waypoints between buildings.
constexpr uint32_t kWayEntry = 1;
constexpr uint32_t kWayExit = 2;
constexpr uint32_t kWayCross = 4;
// The flagged waypoints a leave tries besides the nearest.
constexpr int32_t kLeaveCandidates = 3;

// Counts the MoveCtlRoute calls now on the stack. It is 0 between orders, so the value 1 inside
// MoveCtlRoute marks the outermost call.
int32_t g_iRouteDepth = 0;
// Set when a route of the order nested past the deepest.
bool g_bRouteTooDeep = false;

// One more level of nesting for the life of the guard; Entered() is false past the deepest.
class RouteDepth_c {
 public:
  RouteDepth_c() { ++g_iRouteDepth; }
  ~RouteDepth_c() { --g_iRouteDepth; }
  RouteDepth_c(const RouteDepth_c&) = delete;
  RouteDepth_c& operator=(const RouteDepth_c&) = delete;
  // The constructor has already counted this level, so with a limit of 4 the fourth nested route
  // still enters and the fifth is refused.
  bool Entered() const { return g_iRouteDepth <= kMoveRouteDepthMax; }
};

// The grid's layer of the character's size for the life of the guard; 0 again afterwards.
class LayerOfSize_c {
 public:
  explicit LayerOfSize_c(NPC_c* character) {
    // A character without a Pers_c is planned in layer 0.
    Pers_c* pers = character->GetPers();
    m_iLayer = pers ? pers->GetPhysic()->GetSizeClass() : 0;
    NavGridSetLayer(m_iLayer);
  }
  // Sets 0, not the layer found on entry. A nested guard therefore takes the layer away from an
  // outer plan, which must not query the grid after routing a leg.
  ~LayerOfSize_c() { NavGridSetLayer(0); }
  LayerOfSize_c(const LayerOfSize_c&) = delete;
  LayerOfSize_c& operator=(const LayerOfSize_c&) = delete;
  int32_t Layer() const { return m_iLayer; }

 private:
  int32_t m_iLayer;
};

ColWorld_c* CollisionWorld() { return static_cast<ColWorld_c*>(g_pCurrentColWorld); }

// A segment cast against the classes with the owner's own collision left out.
bool CastFor(NPC_c* owner, uint32_t classMask, uint32_t exclude, const D3DXVECTOR4& from,
             const D3DXVECTOR4& to, ColHit_t* hit) {
  ColWorld_c* world = CollisionWorld();
  // Returns before hit is cleared, so after a false result its contents mean nothing and must not
  // be read.
  if (!world || classMask == 0) return false;
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = classMask;
  filter.excludeMask |= exclude;
  // The rays here pass through the owner's own body, which would otherwise be met first. The
  // earlier setting is put back afterwards, so a collision that was already off stays off.
  const uint8_t was = SetCollisionDisabled(owner, 1);
  *hit = {};
  const bool met = ColRayCast(world, hit, &filter, &from, &to);
  SetCollisionDisabled(owner, was);
  // A hit without an owner counts as a miss, because callers go on to look up the owner's
  // building.
  return met && hit->owner;
}

// The segment at the goal: the pick ray for a party member's pointer order, else vertical.
void GoalSegment(MoveController_t* ctl, bool pick, D3DXVECTOR4* from, D3DXVECTOR4* to) {
  const D3DXVECTOR4& g = ctl->m_vGoal;
  if (pick && ctl->IsPartyMember()) {
    const D3DXVECTOR4& o = ctl->m_vPickOrigin;
    // The pick ray runs on past the goal to meet a surface lying just behind it: from (0,10,0)
    // through a goal at (0,0,0) it ends at (0,-8,0). If the origin equals the goal, d stays zero
    // and nothing is divided by zero.
    D3DXVECTOR4 d(g.x - o.x, g.y - o.y, g.z - o.z, 0.0f);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0.0f) d = D3DXVECTOR4(d.x / length, d.y / length, d.z / length, 0.0f);
    *from = D3DXVECTOR4(o.x, o.y, o.z, 1.0f);
    *to = D3DXVECTOR4(g.x + d.x * kPickBeyond, g.y + d.y * kPickBeyond, g.z + d.z * kPickBeyond, 1.0f);
    return;
  }
  *from = D3DXVECTOR4(g.x, g.y + kGoalReach, g.z, 1.0f);
  *to = D3DXVECTOR4(g.x, g.y - kGoalReach, g.z, 1.0f);
}

// Accepts null, so the result of GetObjectBuilding can be passed straight in.
bool HasWaypoints(const TesselBuildingInfo_c* building) {
  return building && building->GetWaypointCount() > 0;
}

// A container, lever or mover is a goal on a building as its floor is.
bool IsInteractive(const SceneObject_c* object) {
  const ObjectClassMasks_t& m = ObjectClassMasks();
  const SceneObjectClass_c* objectClass = object ? object->GetClass() : nullptr;
  return objectClass && (objectClass->m_uMask & (m.m_uContainer | m.m_uLever | m.m_uMover)) != 0;
}

void ReportNoWaypoints(const TesselBuildingInfo_c* building) {
  char name[256];
  Warning("No path nodes in building '%s'", building->GetMainBuildingMeshName(name));
}

void SetCurrentBuilding(MoveController_t* ctl, TesselBuildingInfo_c* building) {
  // Keeps the count at one reference however often the same building is set. Otherwise the new
  // reference is taken before the old one is dropped, and null just lets go.
  if (building == ctl->m_pBuilding) return;
  if (building) building->AddRef();
  if (ctl->m_pBuilding) ctl->m_pBuilding->Release();
  ctl->m_pBuilding = building;
}

// The straight route: its one waypoint is the goal itself, so following starts at index 0.
void RouteAlone(MoveController_t* ctl) {
  ctl->m_avRoute[0] = ctl->m_vGoal;
  ctl->m_iRouteCount = 1;
  ctl->m_iCurrentWaypoint = 0;
}

D3DXVECTOR4 WaypointPosition(const TesselBuildingInfo_c* building, int32_t index) {
  const BuildingWaypoint_t* waypoint = building->GetWaypoint(index);
  // An index without a waypoint gives the world's origin, a place no route should lead to, so the
  // planners reject negative indices before they ask.
  return waypoint
             ? D3DXVECTOR4(waypoint->m_vPosition.x, waypoint->m_vPosition.y, waypoint->m_vPosition.z, 1.0f)
             : D3DXVECTOR4(0, 0, 0, 1);
}

D3DXVECTOR4 CellCentre(const GridCell_t& cell, float height) {
  // The half puts the point in the middle of the cell and not on its corner: cell 10 lies at 10.5
  // / kNavCellsPerLandCell. The grid's y is the world's z.
  return D3DXVECTOR4((static_cast<float>(cell.x) + 0.5f) / kNavCellsPerLandCell, height,
                     (static_cast<float>(cell.y) + 0.5f) / kNavCellsPerLandCell, 1.0f);
}

bool CellOf(const D3DXVECTOR4& point, GridCell_t* cell) {
  return NavGridWorldToCell(point.x, point.z, &cell->x, &cell->y);
}

bool RouteOnce(MoveController_t* ctl, const D3DXVECTOR4& goal, bool pick) {
  NPC_c* owner = ctl->m_pOwner;
  const D3DXVECTOR4 start = *owner->GetPosition();
  // The goal is stored before anything is probed, since GroundPoint's result, the distance test
  // and the goal rays all work from m_vGoal.
  ctl->m_vGoal = ClampToWorld(owner, goal);
  // A party member's goal is not moved to the ground, which keeps the pick ray running through the
  // exact point ordered.
  if (!ctl->IsPartyMember()) ctl->m_vGoal = GroundPoint(ctl, ctl->m_vGoal);
  // A goal already within reach makes no route and counts as a failure: at an arrival distance of
  // 0.1, a goal 0.05 away gives 0.0025 < 0.01.
  if (MoveDistanceSq(start, ctl->m_vGoal) < ctl->m_fArrivalDistance * ctl->m_fArrivalDistance) return false;

  ColHit_t hit;
  // Evaluated in full before the goal is probed, because the next cast overwrites the same hit.
  const bool startOnBuilding = StandingObject(ctl, &hit) && HasWaypoints(GetObjectBuilding(hit.owner));
  int32_t layer = -1;
  bool goalOnBuilding = false;
  if (GoalSurfaceLayer(ctl, pick, &layer, &hit)) {
    // A goal ray that meets some other layer, such as a wall, does not make the goal a building
    // goal by itself. An interactive object or an item at the goal does.
    const bool floorLike =
        layer == kFloorLayerA || layer == kFloorLayerB || IsInteractive(hit.owner) || GoalOnItem(ctl, pick);
    goalOnBuilding = floorLike && HasWaypoints(GetObjectBuilding(hit.owner));
  }
  // One end on a building with waypoints is enough to need the building planner. With building
  // routes switched off even such an order goes over the grid.
  if (!ctl->m_bAllowBuildingRoutes || (!startOnBuilding && !goalOnBuilding))
    return MoveCtlPlanGrid(ctl, start);
  return MoveCtlPlanBuilding(ctl, start, pick);
}
}  // namespace

float MoveDistanceSq(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  // With dx 3 and dz 4, a height difference of 1.5 is ignored and gives 25, while one of 3 counts
  // and gives 34. Slopes and steps thus do not keep a character from arriving, but another storey
  // does.
  return std::fabs(dy) > kMoveHeightApart ? dx * dx + dy * dy + dz * dz : dx * dx + dz * dz;
}

float MoveDistance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return std::sqrt(MoveDistanceSq(a, b)); }

bool MoveCtlRoute(MoveController_t* ctl, const D3DXVECTOR4& goal, bool pick) {
  const RouteDepth_c depth;
  const bool outermost = g_iRouteDepth == 1;
  // Cleared only by the outermost call, so that a nesting failure deep inside is still seen by
  // each level on the way out.
  if (outermost) g_bRouteTooDeep = false;
  if (!depth.Entered()) {
    // A route that nests deeper fails the whole order: its legs lead back into themselves.
    g_bRouteTooDeep = true;
    return false;
  }
  NPC_c* owner = ctl->m_pOwner;
  // The flag is tested even after success, because MoveCtlEnterBuilding reports true whatever
  // became of its leg.
  const bool routed = RouteOnce(ctl, goal, pick) && !g_bRouteTooDeep;
  if (routed) {
    // After a nested leg m_vGoal is the leg's end, so that is what gets remembered here. The
    // ordered goal waits in m_vFinalGoal or m_vTransitGoal.
    ctl->m_vLastGoodGoal = ctl->m_vGoal;
    return true;
  }
  // The zero vector means that no good goal is known, hence the test on x. The stored goal is
  // cleared before the retry so that a failing retry cannot start another, and the retry uses up
  // one level of nesting.
  if (!g_bRouteTooDeep && ctl->IsPartyMember() && ctl->m_vLastGoodGoal.x > 0.0f) {
    const D3DXVECTOR4 retry = ctl->m_vLastGoodGoal;
    ctl->m_vLastGoodGoal = D3DXVECTOR4(0, 0, 0, 0);
    return MoveCtlRoute(ctl, retry, pick);
  }
  // With the goal at its own position the character has nowhere left to go.
  ctl->m_vGoal = *owner->GetPosition();
  // An order that failed leaves no second leg behind.
  if (outermost) ctl->m_uFlags &= ~(MOVECTL_TRANSIT | MOVECTL_REGION_CHANGE);
  return false;
}

bool MoveCtlPlanGrid(MoveController_t* ctl, const D3DXVECTOR4& start) {
  // Must live for the whole plan: the free-cell, line and path searches below work in the layer it
  // selects.
  const LayerOfSize_c layer(ctl->m_pOwner);
  GridCell_t s0, g0;
  if (!CellOf(start, &s0) || !CellOf(ctl->m_vGoal, &g0)) return false;
  // The start may lie in a blocked cell, for instance when the character stands close to an
  // obstacle, so the search begins at the nearest free one. A negative x means none was found.
  const GridCell_t s = GridNearestFreeCell(s0.x, s0.y);
  if (s.x < 0) return false;
  // A blocked goal is moved to a free cell on the start's side. If that ends in the start's own
  // cell there is nothing to walk and the plan fails.
  const GridCell_t g = GridNearestFreeCellToward(g0.x, g0.y, s.x, s.y);
  if (g.x < 0 || (g.x == s.x && g.y == s.y)) return false;
  const bool moved = g.x != g0.x || g.y != g0.y;
  const uint8_t rs = NavGridRegion(layer.Layer(), s.x, s.y), rg = NavGridRegion(layer.Layer(), g.x, g.y);
  // Regions 2 and 2 are searched directly, 2 and 0 fail at once, and 2 and 5 fall through to the
  // search for a building that joins them.
  if (rs == rg || rs == 0 || rg == 0) {
    if (rs != rg) return false;
    // Only a goal that had to move is set to a cell centre; one in a free cell keeps its exact
    // position.
    if (moved) ctl->m_vGoal = CellCentre(g, ctl->m_vGoal.y);
    if (GridLineFree(s, g)) {
      RouteAlone(ctl);
      return true;
    }
    GridPath_t path;
    if (!GridPathFind(s, g, &path) || path.m_iCount < 1) return false;
    // The route array is fixed, so of a path of 300 cells the first 256 are kept.
    const int32_t count = path.m_iCount < kMoveRouteMax ? path.m_iCount : kMoveRouteMax;
    for (int32_t i = 0; i < count; ++i) {
      ctl->m_avRoute[i] = CellCentre(path.m_aCells[i], 0.0f);
      ctl->m_avRoute[i].w = 1.0f;
    }
    ctl->m_iRouteCount = count;
    ctl->m_iCurrentWaypoint = 1;
    return true;
  }
  // The leg to the joining building is itself planned here. If it too ends in another region it
  // fails, instead of looking for a further building.
  if (ctl->Has(MOVECTL_REGION_CHANGE) || !ctl->m_bAllowBuildingRoutes) return false;
  TesselBuildingInfo_c* building = RegionNearestBuilding(rs, rg, start);
  if (!building) return false;
  // The entry nearest to the start is found first, then its position is looked up again to get the
  // waypoint the leg ends at. Both checks come before any state changes.
  const int32_t nearest = building->FindNearestFlaggedWaypoint(kWayEntry, true, start);
  if (nearest < 0) return false;
  const int32_t entry = building->FindZoneNear(WaypointPosition(building, nearest), kWayEntry, true);
  if (entry < 0) return false;
  // Flag and final goal are set before the leg is routed: the nested plan tests the flag, and
  // MoveCtlRoute overwrites m_vGoal with the entry.
  ctl->m_uFlags |= MOVECTL_REGION_CHANGE;
  ctl->m_vFinalGoal = ctl->m_vGoal;
  const D3DXVECTOR4 at = WaypointPosition(building, entry);
  // The layer is the grid's again before the leg plans its own.
  NavGridSetLayer(0);
  if (MoveCtlRoute(ctl, at, false)) return true;
  // A leg that cannot be made leaves no region change behind to retry every frame.
  ctl->m_uFlags &= ~MOVECTL_REGION_CHANGE;
  return false;
}

bool MoveCtlPlanBuilding(MoveController_t* ctl, const D3DXVECTOR4& start, bool pick) {
  // Starts from no building, so that below a null m_pBuilding means the character does not stand
  // on one.
  SetCurrentBuilding(ctl, nullptr);
  ColHit_t hit;
  bool inBuilding = false;
  if (StandingObject(ctl, &hit)) {
    if (TesselBuildingInfo_c* standing = GetObjectBuilding(hit.owner)) {
      SetCurrentBuilding(ctl, standing);
      inBuilding = true;
    }
  }
  bool goalInBuilding = false, cross = false;
  int32_t layer = -1;
  if (GoalSurfaceLayer(ctl, pick, &layer, &hit)) {
    // Tested again because a start on a building alone also leads here. If the goal ray meets
    // something that is neither floor, interactive object nor item, the order fails.
    if (!(layer == kFloorLayerA || layer == kFloorLayerB || IsInteractive(hit.owner) ||
          GoalOnItem(ctl, pick)))
      return false;
    TesselBuildingInfo_c* goalBuilding = GetObjectBuilding(hit.owner);
    // A goal inside such a zone counts as outside the building: a character standing on a building
    // then plans to leave it, and one in the open gets no route.
    if (goalBuilding && goalBuilding->FindZoneContaining(BOX_ZONE_CHARACTERS, hit.point, nullptr))
      goalBuilding = nullptr;
    // Taken when the character stands on no building or on the goal's own. A different goal
    // building is reached by leaving the current one first.
    if (!ctl->m_pBuilding || goalBuilding == ctl->m_pBuilding) {
      if (goalBuilding) {
        // The goal becomes the point the ray met, so the route ends on that surface.
        ctl->m_vGoal = D3DXVECTOR4(hit.point.x, hit.point.y, hit.point.z, 1.0f);
        SetCurrentBuilding(ctl, goalBuilding);
        goalInBuilding = true;
      }
    } else {
      // Crossing needs such waypoints on both sides; if either building has none, the character
      // leaves through an ordinary exit.
      cross = goalBuilding && (ctl->m_pBuilding->GetWaypointFlagUnion() & kWayCross) &&
              (goalBuilding->GetWaypointFlagUnion() & kWayCross);
    }
  }
  if (inBuilding && goalInBuilding) return MoveCtlWalkInBuilding(ctl, start);
  if (inBuilding) return MoveCtlLeaveBuilding(ctl, start, cross);
  if (goalInBuilding) return MoveCtlEnterBuilding(ctl, start);
  return false;
}

bool MoveCtlEnterBuilding(MoveController_t* ctl, const D3DXVECTOR4& start) {
  TesselBuildingInfo_c* building = ctl->m_pBuilding;
  if (!building) return false;
  if (!HasWaypoints(building)) {
    ReportNoWaypoints(building);
    return false;
  }
  const int32_t entry = building->FindNearestFlaggedWaypoint(kWayEntry, true, start);
  if (entry < 0) return false;
  const D3DXVECTOR4 at = WaypointPosition(building, entry);
  // The character itself must be near the entry: a retry enters from another entry's position,
  // where the character is not yet.
  if (MoveDistance(*ctl->m_pOwner->GetPosition(), at) <= kEntryReach)
    return MoveCtlWalkInBuilding(ctl, start);
  // The goal inside is set aside before the leg is routed, since MoveCtlRoute replaces m_vGoal
  // with the entry's position.
  ctl->m_uFlags |= MOVECTL_TRANSIT;
  ctl->m_vTransitGoal = ctl->m_vGoal;
  ctl->m_bEntering = 1;
  MoveCtlRoute(ctl, at, false);
  return true;
}

bool MoveCtlWalkInBuilding(MoveController_t* ctl, const D3DXVECTOR4& start) {
  TesselBuildingInfo_c* building = ctl->m_pBuilding;
  if (!building) return false;
  NPC_c* owner = ctl->m_pOwner;
  // Both ends are raised so that the sweep does not run along the floor itself.
  const D3DXVECTOR4 from(start.x, start.y + kWalkInRaise, start.z, 1.0f);
  const D3DXVECTOR4 to(ctl->m_vGoal.x, ctl->m_vGoal.y + kWalkInRaise, ctl->m_vGoal.z, 1.0f);
  int count = 0;
  // A clear sweep allows a straight walk without the waypoint graph. A character without collision
  // spheres cannot be swept and always uses the graph.
  if (owner->GetCollisionSpheres(&count) && count > 0 && owner->SweepClear(from, to)) {
    RouteAlone(ctl);
    return true;
  }
  if (!HasWaypoints(building)) {
    ReportNoWaypoints(building);
    return false;
  }
  D3DXVECTOR4 facing;
  owner->GetDirection(&facing);
  const int32_t a = building->FindWaypointToward(false, start, facing);
  const int32_t b = building->FindZoneNear(ctl->m_vGoal, kWayEntry, false);
  if (a < 0 || b < 0) return false;
  return BuildingRoute(ctl, a, b);
}

bool MoveCtlLeaveBuilding(MoveController_t* ctl, const D3DXVECTOR4& start, bool crossToBuilding) {
  TesselBuildingInfo_c* building = ctl->m_pBuilding;
  if (!building) return false;
  if (!HasWaypoints(building)) {
    ReportNoWaypoints(building);
    return false;
  }
  D3DXVECTOR4 facing;
  ctl->m_pOwner->GetDirection(&facing);
  const int32_t a = building->FindWaypointToward(false, start, facing);
  const uint32_t mask = crossToBuilding ? kWayCross : kWayExit;
  // The way out is chosen by its nearness to the goal, not to the character.
  const int32_t b = building->FindNearestFlaggedWaypoint(mask, true, ctl->m_vGoal);
  if (a < 0 || b < 0) return false;
  // Set before a path is known. If no candidate can be reached, the outermost MoveCtlRoute clears
  // the transit flag again.
  ctl->m_uFlags |= MOVECTL_TRANSIT;
  ctl->m_bEntering = 0;
  ctl->m_vTransitGoal = ctl->m_vGoal;

  // Tried in order, the nearest to the goal first. The array holds it and up to three more.
  int32_t candidates[1 + kLeaveCandidates] = {b};
  int32_t count = 1;
  if (building->GetWaypointFlagUnion() & mask) {
    int32_t taken = 0;
    for (int32_t i = 0; i < building->m_iFlaggedCount && taken < kLeaveCandidates; ++i) {
      const int32_t index = building->m_auFlagged[i];
      const BuildingWaypoint_t* waypoint = building->GetWaypoint(index);
      if (!waypoint || !(waypoint->m_uFlags & mask) || waypoint->m_iBlockCount > 0) continue;
      // The nearest one uses up a turn when it comes by, though it is not added twice: with exits
      // 5, 7, 9, 11 and b = 7, the candidates are 7, 5, 9.
      ++taken;
      if (index != b) candidates[count++] = index;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    // The character is already at this way out, so it heads straight for the goal.
    if (candidates[i] == a) {
      RouteAlone(ctl);
      return true;
    }
    if (BuildingRoute(ctl, a, candidates[i])) return true;
  }
  return false;
}

bool BuildingRoute(MoveController_t* ctl, int32_t from, int32_t to) {
  const TesselBuildingInfo_c* building = ctl->m_pBuilding;
  // The trace below follows the costs computed here, so the two calls must use the same pair of
  // waypoints and stay in this order.
  if (!building || !building->ComputePathCosts(to, from)) return false;
  BuildingPath_t path;
  if (!building->TracePathBack(to, from, &path)) return false;
  const int32_t count = path.m_uLength < kMoveRouteMax ? static_cast<int32_t>(path.m_uLength) : kMoveRouteMax;
  for (int32_t i = 0; i < count; ++i) ctl->m_avRoute[i] = WaypointPosition(building, path.m_auSteps[i]);
  ctl->m_iRouteCount = count;
  // Following begins at the first waypoint, since the character was only matched to it and need
  // not stand on it.
  ctl->m_iCurrentWaypoint = 0;
  return count > 0;
}

D3DXVECTOR4 GroundPoint(MoveController_t* ctl, const D3DXVECTOR4& point) {
  ColHit_t hit;
  const D3DXVECTOR4 from(point.x, point.y + kStandReach, point.z, 1.0f);
  const D3DXVECTOR4 to(point.x, point.y - kStandReach, point.z, 1.0f);
  if (!CastFor(ctl->m_pOwner, ObjectClassMasks().m_uStaticGeometry, 0, from, to, &hit)) return point;
  return D3DXVECTOR4(hit.point.x, hit.point.y, hit.point.z, point.w);
}

bool StandingObject(MoveController_t* ctl, ColHit_t* hit) {
  const D3DXVECTOR4& at = *ctl->m_pOwner->GetPosition();
  const D3DXVECTOR4 from(at.x, at.y + kStandReach, at.z, 1.0f);
  const D3DXVECTOR4 to(at.x, at.y - kStandReach, at.z, 1.0f);
  return CastFor(ctl->m_pOwner, ObjectClassMasks().m_uMeshes, 0, from, to, hit);
}

TesselBuildingInfo_c* MoveCtlCurrentBuilding(MoveController_t* ctl) {
  ColHit_t hit;
  return StandingObject(ctl, &hit) ? GetObjectBuilding(hit.owner) : nullptr;
}

bool GoalSurfaceLayer(MoveController_t* ctl, bool pick, int32_t* layer, ColHit_t* hit) {
  *layer = -1;
  D3DXVECTOR4 from, to;
  GoalSegment(ctl, pick, &from, &to);
  const bool pickRay = pick && ctl->IsPartyMember();
  if (!CastFor(ctl->m_pOwner, ObjectClassMasks().m_uBlocking, pickRay ? kPickSurfaceExclude : 0, from, to,
               hit))
    return false;
  *layer = CollisionLayerOfTriangle(hit->mesh, hit->triangle);
  return true;
}

bool GoalOnItem(MoveController_t* ctl, bool pick) {
  D3DXVECTOR4 from, to;
  GoalSegment(ctl, pick, &from, &to);
  const bool pickRay = pick && ctl->IsPartyMember();
  // A hit of its own, so that the surface hit RouteOnce and MoveCtlPlanBuilding go on reading is
  // not overwritten.
  ColHit_t hit;
  return CastFor(ctl->m_pOwner, ObjectClassMasks().m_uItem, pickRay ? kPickItemExclude : 0, from, to, &hit);
}

int32_t CollisionLayerOfTriangle(const ColMesh_t* mesh, int32_t triangle) {
  if (!mesh || triangle < 0 || !mesh->triangles) return -1;
  for (int32_t i = 0; i < kColMeshPartCount; ++i) {
    const ColMeshPart_t* part = mesh->parts[i];
    if (!part || !part->triangles) continue;
    // A part's triangles lie inside the mesh's array, so the pointer difference is the part's
    // first index. A part that starts at 100 with 50 triangles holds 100 to 149, and 150 is no
    // longer its own.
    const int64_t first = part->triangles - mesh->triangles;
    if (triangle >= first && triangle < first + static_cast<int64_t>(part->triangleCount)) return i;
  }
  return -1;
}
