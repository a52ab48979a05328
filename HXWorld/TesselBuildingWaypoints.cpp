// TesselBuildingWaypoints.cpp -- a building's waypoint graph: its set-up by the building script,
// the grid searches, blocking, and the path search with its shared cost table.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselBuilding_local.h"
#include "HXWorld/TesselWorld.h"
#include "collision/GeomVector.h"
#include "core/Memory.h"
#include "core/Report.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"

namespace {

constexpr int kCells = TesselBuildingInfo_c::kGridCells;
constexpr int kMaxWaypoints = TesselBuildingInfo_c::kMaxWaypoints;
constexpr uint16_t kNoLink = TesselBuildingInfo_c::kNoLink;
constexpr float kEdgeMargin = 0.5f;
constexpr float kTowardSkip = 0.0001f;  // 0.01 squared
constexpr int kRandomTries = 256;
constexpr float kPi = 3.14159265358979f;

// The cost of a waypoint the search has not reached.
const float kUnreached = std::bit_cast<float>(0x7EFFFFFFu);

// One table and two frontiers for every building: a search and the trace that reads its costs
// run back to back on the main thread.
float g_afPathCost[kMaxWaypoints];
uint16_t g_auFrontier[2][kMaxWaypoints];
// The step that put a waypoint into the next frontier, so it goes in once per step.
uint32_t g_auQueuedStep[kMaxWaypoints];
uint32_t g_uPathStep = 0;

float DistanceSq(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return LengthSq3(a - b); }

// A grid coordinate clamped to 0..15 before it becomes an integer: NaN and infinities too.
int32_t CellIndex(float value) {
  // The negated test catches NaN as well, since NaN fails every comparison, so it becomes cell 0.
  // Both bounds are tested before the cast because converting an out-of-range float to an integer
  // is undefined.
  if (!(value >= 0.0f)) return 0;
  if (value > float(kCells - 1)) return kCells - 1;
  return int32_t(value);
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// Filling the cell starts with 0xFF makes each read 0xFFFF, so CellRange finds start >= next and
// reports the cells empty until SetWaysGroup fills them in.
void TesselBuildingInfo_c::FreeWaypoints() {
  MemFree(m_pWaypoints);
  MemFree(m_pLinks);
  m_pWaypoints = nullptr;
  m_pLinks = nullptr;
  m_iWaypointCount = 0;
  m_iLinkLength = 0;
  m_iLinkCapacity = 0;
  m_iLinkPosition = 0;
  m_iLinkSource = -1;
  m_iNextWaypoint = 0;
  m_iFlaggedCount = 0;
  m_uWaypointFlagUnion = 0;
  std::memset(m_auCellStart, 0xFF, sizeof(m_auCellStart));
  std::memset(m_auFlagged, 0xFF, sizeof(m_auFlagged));
}

// ---- Set-up ---------------------------------------------------------------------------------------

bool TesselBuildingInfo_c::StartWays(int32_t count) {
  // First call of the set-up. SetWaysGroup and AddWaypoint then alternate cell by cell,
  // StartWayLinks and AddWayLink write the links, and EndWays publishes them. A refused count
  // leaves the existing graph untouched, while an accepted one discards it.
  if (count < 1 || count > kMaxWaypoints) {
    Warning("TesselBuildingInfo_c::StartWays: %d waypoints, not 1 to %d", count, kMaxWaypoints);
    return false;
  }
  FreeWaypoints();
  m_pWaypoints = static_cast<BuildingWaypoint_t*>(MemAlloc(sizeof(BuildingWaypoint_t) * size_t(count)));
  for (int32_t i = 0; i < count; ++i) m_pWaypoints[i] = {D3DXVECTOR4(0, 0, 0, 1), 0, kNoLink, 0};
  m_iWaypointCount = count;
  // The last waypoint closes the last cell, so it belongs to none.
  m_auCellStart[kCells * kCells] = uint16_t(count - 1);
  return true;
}

void TesselBuildingInfo_c::SetWaysBox(const D3DXVECTOR4& min, const D3DXVECTOR4& max) {
  m_WaypointBox = BoundingBox_t(min, max);
  m_afGridOrigin[0] = min.x;
  m_afGridOrigin[1] = min.z;
  // 0.0625 is 1/16, one over kGridCells, so the two must change together. A box 64 units wide
  // gives cells 4 units wide.
  m_afCellSize[0] = (max.x - min.x) * 0.0625f;
  m_afCellSize[1] = (max.z - min.z) * 0.0625f;
}

// Opens a cell at the next waypoint to be added, so it must come before that cell's waypoints.
// Cells have to be opened in ascending order, empty ones too, because a cell ends where its
// successor starts. If cell 4 opens at waypoint 10 and cell 5 at 13, cell 4 owns 10 to 12. If both
// open at 10, cell 4 is empty.
bool TesselBuildingInfo_c::SetWaysGroup(int32_t cell) {
  if (cell < 0 || cell >= kCells * kCells || m_iWaypointCount < 1) {
    Warning("TesselBuildingInfo_c::SetWaysGroup: cell %d of %d waypoints, not 0 to 255", cell,
            m_iWaypointCount);
    return false;
  }
  // Once all waypoints are added, m_iNextWaypoint equals the count. The clamp turns that into
  // count - 1, the same value that closes the grid, so a cell opened this late comes out empty.
  m_auCellStart[cell] = uint16_t(Clamp(m_iNextWaypoint, 0, m_iWaypointCount - 1));
  return true;
}

bool TesselBuildingInfo_c::AddWaypoint(const D3DXVECTOR4& position, uint32_t flags,
                                       const D3DXMATRIX& placement) {
  if (m_iNextWaypoint >= m_iWaypointCount) {
    Warning("TesselBuildingInfo_c::AddWaypoint: waypoint %d past the %d allocated", m_iNextWaypoint,
            m_iWaypointCount);
    return false;
  }
  // Positions are stored after the placement matrix, and the searches compare them directly with
  // the caller's points. Only the choice of a grid cell goes back to the building's own space.
  BuildingWaypoint_t& waypoint = m_pWaypoints[m_iNextWaypoint];
  waypoint.m_vPosition = BuildingTransformPoint(position, placement);
  waypoint.m_uFlags = flags;
  waypoint.m_iFirstLink = kNoLink;
  const D3DXVECTOR4& p = waypoint.m_vPosition;
  // A waypoint within half a unit of the world's border starts with a block count of 1. Matched
  // block and unblock calls bring it back to 1, not 0, so it stays blocked. Without a current
  // world just the two low borders can be tested.
  bool edge = p.x <= kEdgeMargin || p.z <= kEdgeMargin;
  if (const TesselWorld_c* world = g_pTesselWorld) {
    const float extentX = float(TesselWorld_c::kTileSize * world->m_aiGridSize[0]);
    const float extentZ = float(TesselWorld_c::kTileSize * world->m_aiGridSize[2]);
    edge = edge || p.x >= extentX - kEdgeMargin || p.z >= extentZ - kEdgeMargin;
  }
  waypoint.m_iBlockCount = edge ? 1 : 0;
  if (flags) {
    // The list stops growing at kMaxFlagged but the union keeps collecting bits. A flagged
    // waypoint beyond the limit is therefore missing from FindNearestFlaggedWaypoint, though
    // FindZoneNear still sees it through the grid.
    if (m_iFlaggedCount < kMaxFlagged) m_auFlagged[m_iFlaggedCount++] = uint16_t(m_iNextWaypoint);
    m_uWaypointFlagUnion |= flags;
  }
  ++m_iNextWaypoint;
  return true;
}

bool TesselBuildingInfo_c::StartWayLinks(int32_t linkCount) {
  // Link positions stay below 0xFFFF, the mark of a waypoint without links.
  if (m_iWaypointCount < 1 || linkCount < 0 || linkCount > int32_t(kNoLink) - m_iWaypointCount) {
    Warning("TesselBuildingInfo_c::StartWayLinks: %d links for %d waypoints", linkCount, m_iWaypointCount);
    return false;
  }
  MemFree(m_pLinks);
  // The extra entry per waypoint leaves room for the kNoLink that ends its run. With 3 waypoints,
  // the links 0->1, 0->2 and 1->0 are stored as 1, 2, 0xFFFF, 0, 0xFFFF, which takes 5 of the 6
  // entries. Waypoint 0 then starts at position 0 and waypoint 1 at position 3.
  m_iLinkCapacity = linkCount + m_iWaypointCount;
  m_pLinks = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * size_t(m_iLinkCapacity)));
  std::memset(m_pLinks, 0xFF, sizeof(uint16_t) * size_t(m_iLinkCapacity));
  m_iLinkPosition = 0;
  m_iLinkLength = 0;
  m_iLinkSource = -1;
  return true;
}

// All links of one waypoint must be added in succession. A change of source closes the current run
// and opens a new one, and returning to an earlier source moves its m_iFirstLink to the new run,
// which hides the earlier links.
bool TesselBuildingInfo_c::AddWayLink(int32_t from, int32_t to) {
  const bool newRun = from != m_iLinkSource;
  // Opening a run after another costs two entries, the closing kNoLink and the link itself.
  // Counting both before anything is written means a refused link leaves the table unchanged.
  const int32_t needed = newRun && m_iLinkPosition > 0 ? 2 : 1;
  if (!m_pLinks || from < 0 || from >= m_iWaypointCount || to < 0 || to >= int32_t(kNoLink) ||
      m_iLinkPosition + needed > m_iLinkCapacity) {
    Warning("TesselBuildingInfo_c::AddWayLink: link %d -> %d refused (%d of %d links written)", from, to,
            m_iLinkPosition, m_iLinkCapacity);
    return false;
  }
  if (newRun) {
    if (m_iLinkPosition > 0) m_pLinks[m_iLinkPosition++] = kNoLink;
    m_pWaypoints[from].m_iFirstLink = m_iLinkPosition;
    m_iLinkSource = from;
  }
  m_pLinks[m_iLinkPosition++] = uint16_t(to);
  return true;
}

void TesselBuildingInfo_c::EndWays() {
  if (!m_pLinks) return;
  if (m_iLinkPosition < m_iLinkCapacity) m_pLinks[m_iLinkPosition++] = kNoLink;
  // The link walks stop at m_iLinkLength, which is 0 from StartWayLinks until here, so no link is
  // visible before this call. That bound also ends the last run when the table was full and no
  // closing mark could be written.
  m_iLinkLength = m_iLinkPosition;
}

// ---- Grid -----------------------------------------------------------------------------------------

const BuildingWaypoint_t* TesselBuildingInfo_c::GetWaypoint(int32_t i) const {
  return i >= 0 && i < m_iWaypointCount ? &m_pWaypoints[i] : nullptr;
}

// Takes a point in world space and carries it into the building's space, where the grid's origin
// and cell sizes are given. Points outside the grid land in the nearest border cell, so every
// point yields a valid cell.
void TesselBuildingInfo_c::GetWaypointCell(const D3DXVECTOR4& point, int32_t* column, int32_t* row) const {
  const D3DXVECTOR4 local = BuildingTransformPoint(point, GetInverseTransform());
  *column = CellIndex((local.x - m_afGridOrigin[0]) / m_afCellSize[0]);
  *row = CellIndex((local.z - m_afGridOrigin[1]) / m_afCellSize[1]);
}

bool TesselBuildingInfo_c::CellRange(int32_t column, int32_t row, int32_t* first, int32_t* end) const {
  // RingSearch passes cells beyond the grid's border without checking them, so they must be turned
  // away here before the index is formed.
  if (column < 0 || column >= kCells || row < 0 || row >= kCells) return false;
  const int32_t cell = row * kCells + column;
  const int32_t start = m_auCellStart[cell], next = m_auCellStart[cell + 1];
  // Covers both an empty cell, whose start equals the next one, and an unset cell at 0xFFFF. For
  // the last cell the next start is count - 1: with 100 waypoints and a start of 90 it holds 90 to
  // 98.
  if (start >= next) return false;
  *first = start;
  *end = next < m_iWaypointCount ? next : m_iWaypointCount;
  return *first < *end;
}

// A rotated building can swap which corner has the lower column or row, so the two are ordered
// first. The margin of one cell on every side is then cut to the grid; columns 0 and 3 become 0 to
// 4.
void TesselBuildingInfo_c::CellRangeOfBox(const D3DXVECTOR4& min, const D3DXVECTOR4& max, int32_t* c0,
                                          int32_t* r0, int32_t* c1, int32_t* r1) const {
  int32_t ca, ra, cb, rb;
  GetWaypointCell(min, &ca, &ra);
  GetWaypointCell(max, &cb, &rb);
  *c0 = Clamp((ca < cb ? ca : cb) - 1, 0, kCells - 1);
  *c1 = Clamp((ca < cb ? cb : ca) + 1, 0, kCells - 1);
  *r0 = Clamp((ra < rb ? ra : rb) - 1, 0, kCells - 1);
  *r1 = Clamp((ra < rb ? rb : ra) + 1, 0, kCells - 1);
}

// Calls cell for the 3 x 3 block around the point, then for square rings of growing distance until
// one reports a find. The callback must accept columns and rows outside the grid and return true
// once it holds a result.
template <typename Function_t>
void TesselBuildingInfo_c::RingSearch(const D3DXVECTOR4& point, Function_t&& cell) const {
  static constexpr int32_t kBlock[9][2] = {{0, 0},  {0, 1}, {1, 0},  {0, -1}, {-1, 0},
                                           {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  int32_t c, r;
  GetWaypointCell(point, &c, &r);
  bool found = false;
  // The |= does not short-circuit, so the whole block is visited even after a find. This matters
  // because a point close to a cell's border can have its nearest waypoint in the neighbouring
  // cell.
  for (const auto& step : kBlock) found |= cell(c + step[0], r + step[1]);
  // Distance 15 is enough to reach any cell of the grid from any other, so an unsuccessful search
  // ends after covering it all.
  for (int32_t d = 2; !found && d < kCells; ++d) {
    for (int32_t x = c - d; x <= c + d; ++x) {
      found |= cell(x, r + d);
      found |= cell(x, r - d);
    }
    // The rows above already took the corners, so the sides leave them out. At distance 2 that is
    // 5 + 5 cells in the rows and 3 + 3 at the sides, 16 in all.
    for (int32_t y = r - d + 1; y <= r + d - 1; ++y) {
      found |= cell(c + d, y);
      found |= cell(c - d, y);
    }
  }
}

bool TesselBuildingInfo_c::LinksTo(int32_t waypoint, int32_t target) const {
  if (waypoint < 0 || waypoint >= m_iWaypointCount) return false;
  for (int32_t p = m_pWaypoints[waypoint].m_iFirstLink; p >= 0 && p < m_iLinkLength && m_pLinks[p] != kNoLink;
       ++p)
    if (m_pLinks[p] == target) return true;
  return false;
}

// ---- Searches -------------------------------------------------------------------------------------

template <typename Admit_t>
int32_t TesselBuildingInfo_c::NearestInRings(const D3DXVECTOR4& point, Admit_t&& admit) const {
  // Returns the nearest admitted waypoint among the cells RingSearch visits, or -1. On equal
  // distances the one met first stays.
  if (m_iWaypointCount < 1) return -1;
  float best = FLT_MAX;
  int32_t result = -1;
  RingSearch(point, [&](int32_t column, int32_t row) {
    int32_t first, end;
    if (CellRange(column, row, &first, &end))
      for (int32_t i = first; i < end; ++i) {
        const BuildingWaypoint_t& waypoint = m_pWaypoints[i];
        if (!admit(waypoint)) continue;
        const float d = DistanceSq(waypoint.m_vPosition, point);
        if (d < best) {
          best = d;
          result = i;
        }
      }
    return result >= 0;
  });
  return result;
}

int32_t TesselBuildingInfo_c::FindWaypointNear(bool skipBlocked, bool skipFlagged,
                                               const D3DXVECTOR4& point) const {
  return NearestInRings(point, [&](const BuildingWaypoint_t& waypoint) {
    return !(skipBlocked && waypoint.m_iBlockCount > 0) && !(skipFlagged && waypoint.m_uFlags);
  });
}

int32_t TesselBuildingInfo_c::FindZoneNear(const D3DXVECTOR4& point, uint32_t mask, bool skipOccupied) const {
  return NearestInRings(point, [&](const BuildingWaypoint_t& waypoint) {
    return (waypoint.m_uFlags & mask) != 0 && !(skipOccupied && waypoint.m_iBlockCount > 0);
  });
}

// Scores waypoints by distance and by how far they lie off the direction, then returns the best
// one only if the nearest waypoint links to it. Otherwise the nearest itself is returned, so the
// answer is reachable in one link from where the point stands. The direction should have unit
// length, as the dot product is divided by the distance alone.
int32_t TesselBuildingInfo_c::FindWaypointToward(bool skipBlocked, const D3DXVECTOR4& point,
                                                 const D3DXVECTOR4& direction) const {
  if (m_iWaypointCount < 1) return -1;
  float best = FLT_MAX;
  int32_t pick = -1;
  RingSearch(point, [&](int32_t column, int32_t row) {
    int32_t first, end;
    if (CellRange(column, row, &first, &end))
      for (int32_t i = first; i < end; ++i) {
        const BuildingWaypoint_t& waypoint = m_pWaypoints[i];
        if (skipBlocked && waypoint.m_iBlockCount > 0) continue;
        const float squared = DistanceSq(waypoint.m_vPosition, point);
        // Leaves out a waypoint the point practically stands on, which has no usable direction and
        // could make the division below one by zero. The negated form drops NaN distances too.
        if (!(squared >= kTowardSkip)) continue;
        const float dist = std::sqrt(squared);
        float cosine = ((waypoint.m_vPosition.x - point.x) * direction.x +
                        (waypoint.m_vPosition.y - point.y) * direction.y +
                        (waypoint.m_vPosition.z - point.z) * direction.z) /
                       dist;
        // Rounding can push the quotient slightly past 1, where acos would return NaN.
        cosine = cosine < -1.0f ? -1.0f : cosine > 1.0f ? 1.0f : cosine;
        const float angle = std::acos(cosine) / kPi;
        // The angle runs from 0 straight ahead to 1 straight behind, so the distance counts once
        // ahead, 3 times at a right angle and 9 times behind. A waypoint 10 units ahead scores 10
        // and beats one 4 units to the side, which scores 12.
        const float score = dist * (1.0f + 8.0f * angle * angle);
        if (score < best) {
          best = score;
          pick = i;
        }
      }
    return pick >= 0;
  });
  const int32_t nearest = FindWaypointNear(skipBlocked, false, point);
  if (nearest < 0) return -1;
  return pick >= 0 && LinksTo(nearest, pick) ? pick : nearest;
}

int32_t TesselBuildingInfo_c::FindNearestFlaggedWaypoint(uint32_t mask, bool skipBlocked,
                                                         const D3DXVECTOR4& point) const {
  // The union of all flags answers a mask that no waypoint carries without a scan. A mask of 0
  // also ends here.
  if (!(m_uWaypointFlagUnion & mask) || m_iFlaggedCount == 0) return -1;
  float best = FLT_MAX;
  int32_t result = -1;
  for (int32_t k = 0; k < m_iFlaggedCount; ++k) {
    const int32_t i = m_auFlagged[k];
    if (i >= m_iWaypointCount) continue;
    const BuildingWaypoint_t& waypoint = m_pWaypoints[i];
    if ((skipBlocked && waypoint.m_iBlockCount > 0) || !(waypoint.m_uFlags & mask)) continue;
    const float d = DistanceSq(waypoint.m_vPosition, point);
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

// Draws until a waypoint passes the filters and gives up with -1 after kRandomTries, so -1 does
// not prove that none would fit. The caller keeps the seed, and equal seeds give equal picks on an
// unchanged graph.
int32_t TesselBuildingInfo_c::PickRandomWaypoint(uint32_t* seed, bool skipBlocked, bool skipFlagged) const {
  if (m_iWaypointCount < 1) return -1;
  for (int tries = 0; tries < kRandomTries; ++tries) {
    int32_t index = 0;
    if (m_iWaypointCount > 1) {
      *seed = *seed * 1664525u + 1013904223u;
      // The modulus is count - 1, so the last waypoint, the one that closes the grid, is not
      // drawn: 100 waypoints give 0 to 98. A lone waypoint is taken as index 0 without advancing
      // the seed.
      index = int32_t(*seed % uint32_t(m_iWaypointCount - 1));
    }
    const BuildingWaypoint_t& waypoint = m_pWaypoints[index];
    if ((skipBlocked && waypoint.m_iBlockCount > 0) || (skipFlagged && waypoint.m_uFlags)) continue;
    return index;
  }
  return -1;
}

// ---- Blocking -------------------------------------------------------------------------------------

void TesselBuildingInfo_c::BlockWaypointsByMesh(SceneObject_c* object, int32_t mode) {
  // Mode 0 adds a block and mode 1 takes one away. The counts let several objects block the same
  // waypoint, but they balance only if the object has the same placement at both calls.
  if (m_iWaypointCount < 1 || !object || (mode != 0 && mode != 1)) return;
  const auto* mesh = dynamic_cast<const SceneStaticMesh_c*>(object);
  const MeshInstance_c* instance = mesh ? mesh->GetInstance() : nullptr;
  if (!instance) return;
  const BoundingBox_t& local = instance->GetMeshBounds();
  const BoundingBox_t& world = instance->GetBounds();
  int32_t c0, r0, c1, r1;
  CellRangeOfBox(world.min, world.max, &c0, &r0, &c1, &r1);
  for (int32_t row = r0; row <= r1; ++row)
    for (int32_t column = c0; column <= c1; ++column) {
      int32_t first, end;
      if (!CellRange(column, row, &first, &end)) continue;
      for (int32_t i = first; i < end; ++i) {
        // The world box merely selects cells. The decision is made in the object's own space
        // against the mesh's box, so a rotated object does not block the empty corners of its
        // world box.
        const D3DXVECTOR4 p =
            BuildingTransformPoint(m_pWaypoints[i].m_vPosition, object->GetInverseTransform());
        if (!PointOutsideBox(&p, &local)) m_pWaypoints[i].m_iBlockCount += mode == 0 ? 1 : -1;
      }
    }
}

void TesselBuildingInfo_c::BlockWaypointsBySphere(const D3DXVECTOR4& centre, float radius, int32_t mode) {
  if (m_iWaypointCount < 1 || (mode != 0 && mode != 1)) return;
  const D3DXVECTOR4 low(centre.x - radius, centre.y - radius, centre.z - radius, 1.0f);
  const D3DXVECTOR4 high(centre.x + radius, centre.y + radius, centre.z + radius, 1.0f);
  int32_t c0, r0, c1, r1;
  CellRangeOfBox(low, high, &c0, &r0, &c1, &r1);
  for (int32_t row = r0; row <= r1; ++row)
    for (int32_t column = c0; column <= c1; ++column) {
      int32_t first, end;
      if (!CellRange(column, row, &first, &end)) continue;
      for (int32_t i = first; i < end; ++i)
        if (DistanceSq(m_pWaypoints[i].m_vPosition, centre) <= radius * radius)
          m_pWaypoints[i].m_iBlockCount += mode == 0 ? 1 : -1;
    }
}

// ---- Paths ----------------------------------------------------------------------------------------

bool TesselBuildingInfo_c::ComputePathCosts(int32_t start, int32_t goal) const {
  // Spreads costs from start in steps, one link further each time, and returns true as soon as
  // goal turns up as a neighbour. The costs then cover just the part searched so far, and the
  // goal's own entry is still kUnreached. TracePathBack must run before another search overwrites
  // the shared table.
  if (start == goal || start < 0 || start >= m_iWaypointCount || goal < 0 || goal >= m_iWaypointCount)
    return false;
  for (int32_t i = 0; i < m_iWaypointCount; ++i) g_afPathCost[i] = kUnreached;
  g_afPathCost[start] = 0.0f;
  int which = 0;
  int32_t count = 1;
  g_auFrontier[0][0] = uint16_t(start);
  while (count > 0) {
    // The stamps are compared with the step number and are not cleared between searches. When the
    // counter wraps to 0 they are wiped and it restarts at 1, otherwise old stamps could match and
    // keep waypoints out of the frontier.
    if (++g_uPathStep == 0) {
      std::memset(g_auQueuedStep, 0, sizeof(g_auQueuedStep));
      g_uPathStep = 1;
    }
    const uint16_t* frontier = g_auFrontier[which];
    uint16_t* next = g_auFrontier[which ^ 1];
    int32_t nextCount = 0;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t w = frontier[k];
      const BuildingWaypoint_t& from = m_pWaypoints[w];
      for (int32_t p = from.m_iFirstLink; p >= 0 && p < m_iLinkLength && m_pLinks[p] != kNoLink; ++p) {
        const int32_t n = m_pLinks[p];
        // This comes before the goal test, so a blocked goal is not reached. The start's own block
        // count is not looked at, which lets a search leave a blocked waypoint.
        if (n >= m_iWaypointCount || m_pWaypoints[n].m_iBlockCount > 0) continue;
        if (n == goal) return true;
        const float c =
            g_afPathCost[w] + std::sqrt(DistanceSq(m_pWaypoints[n].m_vPosition, from.m_vPosition));
        if (!(c < g_afPathCost[n])) continue;
        // The cost is lowered even when the waypoint is already queued for the next step. Its
        // queued entry is an index, so the expansion will read the lower cost.
        g_afPathCost[n] = c;
        // Each waypoint enters a frontier once, so a frontier never outgrows the waypoints.
        if (g_auQueuedStep[n] == g_uPathStep) continue;
        g_auQueuedStep[n] = g_uPathStep;
        next[nextCount++] = uint16_t(n);
      }
    }
    which ^= 1;
    count = nextCount;
  }
  return false;
}

// Walks from goal to start by moving to the linked waypoint of lowest cost, using the costs the
// last ComputePathCosts left for the same pair. It follows the outgoing links of the goal side, so
// the links must run both ways. The steps exclude the goal and end with the start: a route 3, 5, 9
// from start 3 is stored as 5, 3.
bool TesselBuildingInfo_c::TracePathBack(int32_t start, int32_t goal, BuildingPath_t* path) const {
  path->m_uLength = 0;
  if (start < 0 || start >= m_iWaypointCount || goal < 0 || goal >= m_iWaypointCount) {
    Warning("Building_PathBackward: No way");
    return false;
  }
  int32_t w = goal;
  for (int step = 0; step < BuildingPath_t::kMaxSteps; ++step) {
    if (w == start) return true;
    int32_t chosen = -1;
    // A step must lower the cost strictly, so the walk cannot circle. From the goal, still at
    // kUnreached, any neighbour the search reached qualifies.
    float best = g_afPathCost[w];
    for (int32_t p = m_pWaypoints[w].m_iFirstLink; p >= 0 && p < m_iLinkLength && m_pLinks[p] != kNoLink;
         ++p) {
      const int32_t n = m_pLinks[p];
      if (n >= m_iWaypointCount) continue;
      if (g_afPathCost[n] < best) {
        best = g_afPathCost[n];
        chosen = n;
      }
    }
    if (chosen < 0) {
      Warning("Building_PathBackward: No way");
      return false;
    }
    path->m_auSteps[path->m_uLength++] = uint16_t(chosen);
    w = chosen;
  }
  // A path that fills all kMaxSteps entries ends here and still counts as a success. The steps
  // kept are those closest to the goal.
  Warning("Building_PathBackward: Overflow");
  return true;
}
