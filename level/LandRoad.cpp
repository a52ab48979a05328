// LandRoad.cpp -- the road network: links, points, centre lines, brush, bands and end caps.
#include "level/LandRoad.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "characters/GridPathSearch.h"
#include "characters/NavGrid.h"
#include "collision/PlaneGeometry.h"
#include "core/ConsoleCommand.h"
#include "core/Memory.h"
#include "core/NamedRandomGenerators.h"
#include "core/PerlinNoise.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "level/LandEffectHooks.h"
#include "level/LandRegion.h"
#include "level/LandRoadMesh.h"

// Collects the points of one road link at a time, joins them by a minimum spanning tree and writes
// the road and its edge bands into the flags of the land cells. A link effect closes the previous
// link through LandRoadNetworkFinish and then installs its settings; point effects add points to
// it, and LandRoadLinkFinish draws lines, brush, bands and caps once. These steps share g_Road and
// g_RoadProperty, where a width below 1 means that no link is open. Closing a link forgets its own
// point list but keeps its points and links in the network tables, which the nearest-link search
// reads.
LandRoadProperty_t g_RoadProperty;
// The link effect set up last. LandRoadLinkSetEdge and LandRoadLinkSetNoCollision write into it,
// and do nothing while it is null.
LandRoadLink_c* g_pLastRoadLink = nullptr;
LandRoadPoint_c* g_pLastRoadPoint = nullptr;

namespace {

// Inverted on purpose: the first box merged in replaces every bound, and x0 > x1 marks a link that
// has no area yet.
constexpr LandCellRect_t kEmptyRect = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
// Spacings past this are longer than any map: they draw the same cells as this one.
constexpr int32_t kSpacingMax = 4096;
// Scatters and cap radii past this reach past any map.
constexpr float kReachMax = 65536.0f;
constexpr int32_t kFreeSpotReach = 32;
// Cells added on each side of the link's rectangle for growing bands and for closing the link, as
// both reach past the points' own box.
constexpr int32_t kWorkMargin = 32;

// Points are held twice: m_aPoints for the whole network and m_aLinkPoints for the open link. Both
// are appended together, so point i of the link is point m_iLinkFirst + i of the network.
struct RoadNetwork_t {
  LandRoadCell_t m_aPoints[kLandRoadPointMax];
  int32_t m_iPointCount = 0;
  int32_t m_iLinkFirst = 0;
  LandRoadCell_t m_aLinkPoints[kLandRoadPointMax];
  int32_t m_iLinkPointCount = 0;
  // Per point: the count, then up to seven linked points.
  int32_t m_aaLinkTable[kLandRoadPointMax][kLandRoadLinksPerPoint + 1];
  // Same layout as m_aaLinkTable, but its entries are network indices, not indices within the
  // link.
  int32_t m_aaNetworkTable[kLandRoadPointMax][kLandRoadLinksPerPoint + 1];
  LandCellRect_t m_Rect = kEmptyRect;
  // Keeps LandRoadLinkFinish from drawing the same link twice; cleared when the link is reset.
  bool m_bFinished = false;
  // When 1, the current region's rectangle stands in for the link's own in the work and coverage
  // rectangles.
  uint8_t m_bCoverage = 0;
  LandRoadCell_t m_LastAdded = {0, 0};
};
RoadNetwork_t g_Road;

struct ControlPoint_t {
  float x;
  float z;
};

int32_t MapCellsX() {
  return g_pTesselWorld ? g_pTesselWorld->m_aiGridSize[0] * TesselWorld_c::kTileSize : 0;
}
int32_t MapCellsZ() {
  return g_pTesselWorld ? g_pTesselWorld->m_aiGridSize[2] * TesselWorld_c::kTileSize : 0;
}
// Takes 64-bit values so that the brush can test sums near the integer limits. Without a world the
// map has no cells and the answer is false.
bool InMap(int64_t x, int64_t z) { return x >= 0 && z >= 0 && x < MapCellsX() && z < MapCellsZ(); }

int32_t ClampToInt(int64_t v, int32_t lo, int32_t hi) {
  // An upper bound below the lower one is raised to it, since std::clamp needs them in order; a
  // map under 3 cells wide gives such a pair in LandRoadPointAdd.
  return static_cast<int32_t>(std::clamp<int64_t>(v, lo, std::max(lo, hi)));
}

LandCellRect_t ClampRect(LandCellRect_t r) {
  const int32_t mx = std::max(MapCellsX() - 1, 0), mz = std::max(MapCellsZ() - 1, 0);
  return {std::clamp(r.x0, 0, mx), std::clamp(r.z0, 0, mz), std::clamp(r.x1, 0, mx), std::clamp(r.z1, 0, mz)};
}

// The bounds come in as 64-bit values because callers add margins to them. The result is clamped
// to the map at each step, so m_Rect holds either the empty rectangle or cells of the map.
void GrowRect64(int64_t x0, int64_t z0, int64_t x1, int64_t z1) {
  LandCellRect_t& r = g_Road.m_Rect;
  r.x0 = ClampToInt(std::min<int64_t>(r.x0, x0), INT32_MIN, INT32_MAX);
  r.z0 = ClampToInt(std::min<int64_t>(r.z0, z0), INT32_MIN, INT32_MAX);
  r.x1 = ClampToInt(std::max<int64_t>(r.x1, x1), INT32_MIN, INT32_MAX);
  r.z1 = ClampToInt(std::max<int64_t>(r.z1, z1), INT32_MIN, INT32_MAX);
  r = ClampRect(r);
}

// ---- Random draws of the generator ----

uint32_t* State() { return g_LandRandom.State(); }

// The second coordinate first, then the first; both hi (nothing drawn) when lo == hi.
void RandomPair(int32_t lo, int32_t hi, int32_t* x, int32_t* z) {
  if (lo == hi) {
    *x = *z = hi;
    return;
  }
  *z = static_cast<int32_t>(RandomLcgRange(State(), static_cast<uint32_t>(lo), static_cast<uint32_t>(hi)));
  *x = static_cast<int32_t>(RandomLcgRange(State(), static_cast<uint32_t>(lo), static_cast<uint32_t>(hi)));
}

// Draws from the square until the pair falls in the disc, so the number of draws varies: with r =
// 5, (4, 4) is 32 > 25 and is drawn again, (3, 4) is 25 and is kept. With r = 0 the pair is (0, 0)
// and the loop ends at once.
void RandomInDisc(int32_t r, int32_t* x, int32_t* z) {
  const int64_t r2 = int64_t{r} * r;
  do RandomPair(-r, r, x, z);
  while (int64_t{*x} * *x + int64_t{*z} * *z > r2);
}

// ---- Free spots ----

// The grid leaves cells past its end untested: a spot must also lie inside the map, or a point
// could be moved off it.
bool SpotFree(int32_t x, int32_t z) {
  // The cell's eight neighbours are tested too, so a border of one cell is left out: on a 256-cell
  // map the spots run from 1 to 254.
  if (x < 1 || z < 1 || x > MapCellsX() - 2 || z > MapCellsZ() - 2) return false;
  for (int32_t j = -1; j <= 1; ++j)
    for (int32_t i = -1; i <= 1; ++i)
      if (!NavGridCellFree(x + i, z + j)) return false;
  return true;
}

// Searches square rings of growing size and takes the first free spot. It starts at distance 1, so
// the caller must have tried the spot itself. On failure *x and *z keep their values.
bool FindFreeSpot(int32_t* x, int32_t* z) {
  const int32_t px = *x, pz = *z;
  auto take = [&](int32_t sx, int32_t sz) {
    if (!SpotFree(sx, sz)) return false;
    *x = sx;
    *z = sz;
    return true;
  };
  for (int32_t k = 1; k <= kFreeSpotReach; ++k) {
    for (int32_t dx = -k; dx <= k; ++dx)
      if (take(px + dx, pz + k) || take(px + dx, pz - k)) return true;
    // The corners were already tried with the rows above, hence the shorter range.
    for (int32_t dz = -k + 1; dz <= k - 1; ++dz)
      if (take(px + k, pz + dz) || take(px - k, pz + dz)) return true;
  }
  return false;
}

// ---- Cells ----

void SetBand(LandPatchRef_t& ref, int32_t x, int32_t z, int32_t level) {
  const uint8_t flags = ref.GetCellFlags(x, z);
  ref.SetCellFlags(x, z, static_cast<uint8_t>((flags & ~kLandRoadBandMask) | (level << kLandRoadBandShift)));
}

int32_t BandAt(LandPatchRef_t& ref, int32_t x, int32_t z) {
  return InMap(x, z) ? LandRoadBand(ref.GetCellFlags(x, z)) : 0;
}

// A cell of the centre line: bit 1 and band level 1; bits 0 and 7 kept.
void MarkCentre(LandPatchRef_t& ref, int32_t x, int32_t z) {
  // Band level 1 is what sets a centre cell apart from a brushed one: LandRoadLinkFinish stamps
  // the brush at level 1 and Bands grows outward from it.
  const uint8_t flags = ref.GetCellFlags(x, z);
  ref.SetCellFlags(x, z,
                   static_cast<uint8_t>((flags & (kLandRoadClosedBit | 0x80)) | kLandRoadCurrentBit |
                                        (1 << kLandRoadBandShift)));
}

void MarkRoad(LandPatchRef_t& ref, int64_t x, int64_t z) {
  if (!InMap(x, z)) return;
  const int32_t cx = static_cast<int32_t>(x), cz = static_cast<int32_t>(z);
  // Adds only the road bit and leaves the band as it is. A brushed cell so never turns into a
  // centre cell, which would let the stamping loop spread the road without end.
  ref.SetCellFlags(cx, cz, static_cast<uint8_t>(ref.GetCellFlags(cx, cz) | kLandRoadCurrentBit));
}

// The brush of width w at a centre cell; cells outside the map are skipped.
void Stamp(LandPatchRef_t& ref, int32_t w, int32_t x, int32_t z) {
  if (w == 1) {
    MarkRoad(ref, x, z);
    return;
  }
  if (w == 2) {
    // An even width has no middle cell, so the block extends to +x and +z of the centre.
    MarkRoad(ref, x, z);
    MarkRoad(ref, int64_t{x} + 1, z);
    MarkRoad(ref, x, int64_t{z} + 1);
    MarkRoad(ref, int64_t{x} + 1, int64_t{z} + 1);
    return;
  }
  // Width 3 gives r = 2: the outermost rows have h = 0 and are skipped, the middle row covers x -
  // 1 .. x + 2 and the rows beside it x .. x + 1. Width 4 gives the same r and so the same brush.
  const int64_t r = (int64_t{w} + 1) / 2;
  // Only the rows and columns of the map: a huge width must not walk rows no cell is in.
  const int64_t dzHi = std::min<int64_t>(r, int64_t{MapCellsZ()} - 1 - z),
                dzLo = std::max<int64_t>(-r, -int64_t{z});
  for (int64_t dz = dzHi; dz >= dzLo; --dz) {
    const int64_t h = static_cast<int64_t>(std::sqrt(static_cast<double>(std::llabs(r * r - dz * dz))));
    if (h <= 0) continue;
    const int64_t xHi = std::min<int64_t>(int64_t{x} + h, MapCellsX() - 1);
    const int64_t xLo = std::max<int64_t>(int64_t{x} - h + 1, 0);
    for (int64_t cx = xHi; cx >= xLo; --cx) MarkRoad(ref, cx, z + dz);
  }
}

// ---- Centre lines ----

float CatmullRom(float p0, float p1, float p2, float p3, float f) {
  const float f2 = f * f, f3 = f2 * f;
  return 0.5f * ((2.0f * f2 - f3 - f) * p0 + (3.0f * f3 - 5.0f * f2 + 2.0f) * p1 +
                 (4.0f * f2 - 3.0f * f3 + f) * p2 + (f3 - f2) * p3);
}

int32_t TruncToMap(float v, int32_t size) {
  if (!(v > 0.0f)) return 0;  // NaN and negatives; truncation toward zero meets 0 first
  // Compared as floats before the cast, because converting a float beyond the integer range is
  // undefined.
  if (v >= float(size - 1)) return size - 1;
  return static_cast<int32_t>(v);
}

GridCell_t GridCellOf(const ControlPoint_t& p) {
  auto cell = [](float v) {
    const float g = v * float(kNavCellsPerLandCell);
    // The clamp keeps the conversion defined for far-off scattered points; RouteAround then limits
    // the cell to the grid.
    return static_cast<int32_t>(std::clamp(g, -1.0e9f, 1.0e9f));
  };
  return {cell(p.x), cell(p.z)};
}

bool SegmentFree(const ControlPoint_t& a, const ControlPoint_t& b, float size) {
  return RoadLineFree(size, GridCellOf(a), GridCellOf(b));
}

// The grid's road search from one control point to another, its path marked as road; a second
// try with a footprint of 2 when the first finds none.
void RouteAround(const ControlPoint_t& from, const ControlPoint_t& to, float size) {
  const int32_t gw = NavGridWidth(), gh = NavGridHeight();
  // With fewer than 2 cells on a side the clamps to 1 .. size - 1 below would have no valid range.
  if (gw < 2 || gh < 2) return;
  GridCell_t start = GridCellOf(from), goal = GridCellOf(to);
  // The search clamps its ends to the grid so; the labels are cleared around the same cell.
  start = {std::clamp(start.x, 1, gw - 1), std::clamp(start.y, 1, gh - 1)};
  goal = {std::clamp(goal.x, 1, gw - 1), std::clamp(goal.y, 1, gh - 1)};
  for (float footprint : {size, 2.0f}) {
    int32_t phase = 0, distance = 0;
    // The order matters: RoadMarkPath follows the labels the search left, so they are cleared
    // after it, and cleared on failure too, before the second try searches again. When both tries
    // fail, this stretch gets no road.
    const bool found = RoadSearch(footprint, &phase, &distance, start, goal);
    const bool laid = found && RoadMarkPath(phase, distance + 1, start, goal);
    RoadLabelsClear(distance + 1, start);
    if (laid) {
      // The path stays within its step count of the start, in grid cells.
      const int64_t reach = distance / kNavCellsPerLandCell + 2;
      const int64_t cx = start.x / kNavCellsPerLandCell, cz = start.y / kNavCellsPerLandCell;
      // The detour may leave the link's rectangle, and the later stamping walks only that
      // rectangle, so it has to grow to hold the path.
      GrowRect64(cx - reach, cz - reach, cx + reach, cz + reach);
      return;
    }
  }
}

void DrawLink(LandPatchRef_t& ref, const LandRoadCell_t& a, const LandRoadCell_t& b) {
  const LandRoadProperty_t& prop = g_RoadProperty;
  const int32_t spacing = std::clamp(prop.m_iSpacing, 1, kSpacingMax);
  const float s = prop.m_fScatter;
  const float dx = float(b.x - a.x), dz = float(b.z - a.z);
  const float length = std::sqrt(dx * dx + dz * dz);
  // Length 100 with spacing 10 gives 10 control points. There are at least the two ends, and 255
  // is the size of the array.
  const int32_t n = std::clamp(static_cast<int32_t>(length / float(spacing)), 2, 255);
  ControlPoint_t p[255];
  p[0] = {float(a.x), float(a.z)};
  p[n - 1] = {float(b.x), float(b.z)};
  for (int32_t i = 1; i <= n - 2; ++i) {
    // Divided by n while the last point is b itself: with n = 10 the inner points lie at 0.1 ..
    // 0.8 of the way and the last stretch is twice as long.
    const float t = float(i) / float(n);
    // The scatter of all inner points is drawn before any routing, x before z, so obstacles do not
    // change how many draws a line takes.
    const float rx = RandomLcgFloatRange(State(), -s, s);
    const float rz = RandomLcgFloatRange(State(), -s, s);
    p[i] = {float(a.x) + t * dx + rx, float(a.z) + t * dz + rz};
  }
  // Returns the end point again for an index past either end, which gives the first and last
  // segments their missing neighbours.
  auto at = [&](int32_t i) { return p[std::clamp(i, 0, n - 1)]; };
  const float lineSize = 4.0f * (float(prop.m_iWidth) + 1.0f);
  // A stretch of about one spacing gets roughly four samples per cell, enough to leave no holes in
  // the line.
  const int32_t steps = 4 * spacing;
  const int32_t cellsX = MapCellsX(), cellsZ = MapCellsZ();
  // No step in the loop head: a free segment moves k on by one, a detour moves it to the point
  // where the detour ended.
  for (int32_t k = 0; k <= n - 2;) {
    if (!prop.m_bNoCollision && !SegmentFree(p[k], p[k + 1], lineSize)) {
      // Consecutive blocked segments are joined into one detour: if 3-4 and 4-5 are blocked and
      // 5-6 is free, the route runs from point 3 to point 5 and drawing goes on at 5. j is always
      // above k, so the loop advances.
      int32_t j = k + 1;
      while (j < n - 1 && !SegmentFree(p[j], p[j + 1], lineSize)) ++j;
      RouteAround(p[k], p[j], lineSize);
      k = j;
      continue;
    }
    const ControlPoint_t p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    // t stays below 1, because the next segment starts with this segment's end point.
    for (int32_t m = 0; m < steps; ++m) {
      const float t = float(m) / float(steps);
      MarkCentre(ref, TruncToMap(CatmullRom(p0.x, p1.x, p2.x, p3.x, t), cellsX),
                 TruncToMap(CatmullRom(p0.z, p1.z, p2.z, p3.z, t), cellsZ));
    }
    ++k;
  }
}

// ---- Spanning links ----

// Links i and j of the current link (and their points in the network); false, with a warning,
// when either point has its seven links already.
bool Link(int32_t i, int32_t j) {
  int32_t* ci = g_Road.m_aaLinkTable[i];
  int32_t* cj = g_Road.m_aaLinkTable[j];
  const int32_t ni = g_Road.m_iLinkFirst + i, nj = g_Road.m_iLinkFirst + j;
  // All four counts are tested before anything is written, so a refused link never stands in one
  // table or at one end only.
  if (ci[0] >= kLandRoadLinksPerPoint || cj[0] >= kLandRoadLinksPerPoint || ni >= kLandRoadPointMax ||
      nj >= kLandRoadPointMax || g_Road.m_aaNetworkTable[ni][0] >= kLandRoadLinksPerPoint ||
      g_Road.m_aaNetworkTable[nj][0] >= kLandRoadLinksPerPoint) {
    Warning("Landscape warning: road point (%i, %i) has %i links already [LandRoadLinkFinish]",
            g_Road.m_aLinkPoints[i].x, g_Road.m_aLinkPoints[i].z, kLandRoadLinksPerPoint);
    return false;
  }
  // Raises the count in entry 0 and stores at the new index. Links have no direction, so both
  // points record each other.
  ci[++ci[0]] = j;
  cj[++cj[0]] = i;
  int32_t* wi = g_Road.m_aaNetworkTable[ni];
  int32_t* wj = g_Road.m_aaNetworkTable[nj];
  wi[++wi[0]] = nj;
  wj[++wj[0]] = ni;
  return true;
}

// Finds the set a point belongs to, pointing the entries it passes at their grandparents so that
// later lookups are shorter.
int32_t Root(int32_t* parent, int32_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// The minimum spanning links of the current link's points, each drawn as it is found. Pairs go
// by squared distance, the first pair (in order of i, then j) of equal ones first; a pair is taken
// when its points are not joined yet. The joined sets are tracked here, not read back from the
// link table, so a link the table refuses still joins its points and the walk ends.
void SpanningLinks(LandPatchRef_t& ref) {
  const int32_t n = g_Road.m_iLinkPointCount;
  const size_t pairs = size_t(n) * size_t(n - 1) / 2;
  auto* keys = static_cast<uint64_t*>(MemAlloc(sizeof(uint64_t) * pairs));
  size_t count = 0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j) {
      const int64_t dx = g_Road.m_aLinkPoints[j].x - g_Road.m_aLinkPoints[i].x;
      const int64_t dz = g_Road.m_aLinkPoints[j].z - g_Road.m_aLinkPoints[i].z;
      // Points lie inside a map of at most 2048 cells a side: the square fits 24 bits.
      const uint64_t d2 = static_cast<uint64_t>(dx * dx + dz * dz);
      // Distance sits in the top bits, then i, then j, so plain integer order gives the wanted
      // tie-breaking: of two pairs at squared distance 25, (3, 7) comes before (3, 8). Eleven bits
      // each require point indices below 2048.
      keys[count++] = (d2 << 22) | (uint64_t(i) << 11) | uint64_t(j);
    }
  std::sort(keys, keys + count);
  int32_t parent[kLandRoadPointMax];
  for (int32_t i = 0; i < n; ++i) parent[i] = i;
  int32_t joins = 0;
  // n points are joined by n - 1 links, so the walk can stop there without reading the longer
  // pairs.
  for (size_t k = 0; k < count && joins < n - 1; ++k) {
    const int32_t i = static_cast<int32_t>((keys[k] >> 11) & 0x7FF),
                  j = static_cast<int32_t>(keys[k] & 0x7FF);
    const int32_t ri = Root(parent, i), rj = Root(parent, j);
    if (ri == rj) continue;
    parent[rj] = ri;
    ++joins;
    // A refused link is not drawn either, so the tables and the cells agree.
    if (Link(i, j)) DrawLink(ref, g_Road.m_aLinkPoints[i], g_Road.m_aLinkPoints[j]);
  }
  MemFree(keys);
}

// ---- Bands ----

using BandMethod_t = void (*)(LandPatchRef_t& ref, int32_t x, int32_t z, int32_t nx, int32_t nz,
                              int32_t level, int32_t direction);

// Only cells still at level 0 qualify, so the centre line and the levels already set are never
// overwritten and the first source to reach a cell decides it. Blocked cells get no band.
bool BandTarget(LandPatchRef_t& ref, int32_t nx, int32_t nz) {
  return InMap(nx, nz) && BandAt(ref, nx, nz) == 0 && NavGridCellFree(nx, nz);
}

void EdgeFill(LandPatchRef_t& ref, int32_t, int32_t, int32_t nx, int32_t nz, int32_t level, int32_t) {
  if (BandTarget(ref, nx, nz)) SetBand(ref, nx, nz, level);
}

void EdgeNoise(LandPatchRef_t& ref, int32_t x, int32_t z, int32_t nx, int32_t nz, int32_t level, int32_t) {
  if (!BandTarget(ref, nx, nz)) return;
  const LandRoadProperty_t& prop = g_RoadProperty;
  // The noise is read at the source cell, not the target, so all neighbours reached from one cell
  // at one level get the same answer.
  const float v = std::clamp(
      PerlinNoise2(float(x) * prop.m_fNoiseScaleX, float(z) * prop.m_fNoiseScaleZ) + 0.5f, 0.0f, 1.0f);
  // Below the threshold the cell skips a level, and growth goes on from it one pass later, which
  // makes the band narrower there.
  SetBand(ref, nx, nz, v >= prop.m_fNoiseThreshold ? level : level + 1);
}

void EdgeRandom(LandPatchRef_t& ref, int32_t, int32_t, int32_t nx, int32_t nz, int32_t level,
                int32_t direction) {
  if (!BandTarget(ref, nx, nz)) return;
  // Drawn only for cells that can take a band, so the number of draws depends on the terrain. A
  // threshold of 0.25 lets about three in four through, and a refused cell may still be reached
  // from another neighbour.
  const float u = RandomLcgFloatRange(State(), 0.0f, 1.0f);
  if (u > g_RoadProperty.m_afDirectionThresholds[direction]) SetBand(ref, nx, nz, level);
}

// The four straight neighbours come first, so a count of 4 leaves out the diagonals. The index
// also selects the entry of m_afDirectionThresholds, which ties this order to the script's
// arguments.
constexpr int32_t kNeighbours[8][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

void Bands(LandPatchRef_t& ref, BandMethod_t method) {
  LandCellRect_t r = LandRoadWorkRect();
  // Cells outside the map are of level 0 and never grow a band: the walk keeps to the map.
  const int32_t x0 = std::max(r.x0, 0), z0 = std::max(r.z0, 0);
  const int32_t x1 = std::min(r.x1, MapCellsX()), z1 = std::min(r.z1, MapCellsZ());
  const int32_t directions = g_RoadProperty.m_iEightNeighbours == 1 ? 8 : 4;
  // One full pass per level: cells set in a pass carry the new level, not level - 1, so they do
  // not grow again until the next pass.
  for (int32_t level = 2; level <= kLandRoadBandLast; ++level)
    for (int32_t z = z0; z < z1; ++z)
      for (int32_t x = x0; x < x1; ++x) {
        if (BandAt(ref, x, z) != level - 1) continue;
        for (int32_t d = 0; d < directions; ++d)
          method(ref, x, z, x + kNeighbours[d][0], z + kNeighbours[d][1], level, d);
      }
}

void EndCaps(LandPatchRef_t& ref) {
  const double r = g_RoadProperty.m_fCapRadius;
  // Written negated so that NaN is refused as well.
  if (!(r > 0.0)) return;
  for (int32_t i = 0; i < g_Road.m_iLinkPointCount; ++i) {
    // A point with two or more links has road running through it; only the ends of lines are
    // capped.
    if (g_Road.m_aaLinkTable[i][0] >= 2) continue;
    const double cx = g_Road.m_aLinkPoints[i].x + 0.5, cz = g_Road.m_aLinkPoints[i].z + 0.5;
    const double bx0 = std::floor(cx - r), bx1 = std::ceil(cx + r);
    const double bz0 = std::floor(cz - r), bz1 = std::ceil(cz + r);
    // The disc is fitted to whole cells: with r = 3 at x = 10 the box is 7 .. 14, mx is 10 and
    // half is 3.5, so cells 7 .. 13 can fall inside.
    const double mx = (bx0 + bx1) / 2.0 - 0.5, mz = (bz0 + bz1) / 2.0 - 0.5;
    const double half = (bx1 - bx0) / 2.0, r2 = half * half;
    const int32_t x0 = static_cast<int32_t>(std::max(bx0, 0.0)),
                  z0 = static_cast<int32_t>(std::max(bz0, 0.0));
    const int32_t x1 = static_cast<int32_t>(std::min(bx1, double(MapCellsX())));
    const int32_t z1 = static_cast<int32_t>(std::min(bz1, double(MapCellsZ())));
    for (int32_t z = z0; z < z1; ++z)
      for (int32_t x = x0; x < x1; ++x) {
        const double ox = x - mx, oz = z - mz;
        // Only levels above 1 are cleared: the centre line and the road bits stay, and the edge
        // bands round the end of the road go.
        if (ox * ox + oz * oz <= r2 && BandAt(ref, x, z) > 1) SetBand(ref, x, z, 0);
      }
  }
}

}  // namespace

// ---- Effects ----

void LandRoadLink_c::Setup(const ConArgs_c& args) {
  // The width is stored unchecked; one of 0 or less leaves the link closed, and LandRoadPointAdd
  // then refuses its points with a warning. Cap radius and the no-collision flag are not
  // arguments: the setters fill them in after this call.
  LandRoadProperty_t& p = m_Property;
  p.m_iWidth = args.GetInt(0);
  // A spacing below 1 would divide by zero and draw no step.
  p.m_iSpacing = std::clamp(args.GetInt(1), 1, kSpacingMax);
  const float scatter = args.GetFloat(2);
  // A negative scatter would make an empty draw range: no scatter.
  p.m_fScatter = scatter > 0.0f ? std::min(scatter, kReachMax) : 0.0f;
  p.m_bEdges = args.GetBool(3) ? 1 : 0;
  p.m_iMethod = args.GetInt(4);
  p.m_iEightNeighbours = args.GetInt(5);
  p.m_fNoiseScaleX = args.GetFloat(6);
  p.m_fNoiseScaleZ = args.GetFloat(7);
  p.m_fNoiseThreshold = args.GetFloat(8);
  for (int32_t i = 0; i < 8; ++i) p.m_afDirectionThresholds[i] = args.GetFloat(9 + i);
  g_pLastRoadLink = this;
}

void LandRoadLink_c::Exec() {
  // Must come before the assignment: it needs the old link's width to know whether one is open,
  // and its reset sets the width to -1, which would spoil the new settings.
  LandRoadNetworkFinish();
  g_RoadProperty = m_Property;
}

void LandRoadPoint_c::Setup(const ConArgs_c& args) {
  m_iX = args.GetInt(0);
  m_iZ = args.GetInt(1);
  m_iScatter = args.GetInt(2);
  g_pLastRoadPoint = this;
}

void LandRoadPoint_c::Exec() {
  // Read when the effect runs, so the point belongs to whichever region is current at that moment.
  const int32_t cx = g_LandRegion.m_iCentreX, cz = g_LandRegion.m_iCentreZ;
  const int32_t x = ClampToInt(int64_t{cx} + m_iX, INT32_MIN, INT32_MAX);
  const int32_t z = ClampToInt(int64_t{cz} + m_iZ, INT32_MIN, INT32_MAX);
  if (!LandRoadPointAdd(x, z, m_iScatter)) return;
  // The routes get the cell actually used, after scatter and any move to a free spot. A point
  // refused above, for instance a duplicate, joins no route.
  const LandRoadCell_t cell = LandRoadLastPoint();
  for (int32_t route : m_Routes) {
    if (route < 0 || route >= LandRouteCount()) {
      Warning(
          "Landscape warning: Try to add node in route %i, when route total routes = %i "
          "[LandRoadPoint_c::Exec]",
          route, LandRouteCount());
      continue;
    }
    LandRouteAddPoint(route, cell);
  }
}

void LandRoadLinkSetEdge(float radius) {
  // Zero, a negative radius or NaN becomes 0, which EndCaps takes as no caps.
  if (g_pLastRoadLink)
    g_pLastRoadLink->m_Property.m_fCapRadius = radius > 0.0f ? std::min(radius, kReachMax) : 0.0f;
}

void LandRoadLinkSetNoCollision(bool on) {
  if (g_pLastRoadLink) g_pLastRoadLink->m_Property.m_bNoCollision = on ? 1 : 0;
}

void LandRoadPointAddRoute(int32_t route) {
  if (g_pLastRoadPoint) g_pLastRoadPoint->m_Routes.Push(route);
}

// ---- The network ----

bool LandRoadPointAdd(int32_t x, int32_t z, int32_t scatter) {
  if (g_RoadProperty.m_iWidth <= 0) {
    Warning("Landscape error: Road link must be first (%i, %i) [LandRoadPointAdd]", x, z);
    return false;
  }
  if (!g_pTesselWorld) return false;
  if (g_Road.m_iPointCount >= kLandRoadPointMax || g_Road.m_iLinkPointCount >= kLandRoadPointMax) {
    Warning("Landscape warning: the road network holds %i points already (%i, %i) [LandRoadPointAdd]",
            kLandRoadPointMax, x, z);
    return false;
  }
  int32_t dx = 0, dz = 0;
  // The scatter is a diameter: 9 gives a disc of radius 4. The draw happens before the checks
  // below, so the generator moves on even when the point is then refused.
  RandomInDisc(std::max(scatter, 0) / 2, &dx, &dz);
  // The same range that SpotFree accepts, so a point near the edge is pulled in before it is
  // tested.
  int32_t px = ClampToInt(int64_t{x} + dx, 1, MapCellsX() - 2);
  int32_t pz = ClampToInt(int64_t{z} + dz, 1, MapCellsZ() - 2);
  if (!SpotFree(px, pz) && !FindFreeSpot(&px, &pz)) return false;
  const LandRoadCell_t p = {px, pz};
  // Two points on one cell would give a link without length. Only the open link is searched, so
  // another link may use the same cell again.
  for (int32_t i = 0; i < g_Road.m_iLinkPointCount; ++i)
    if (g_Road.m_aLinkPoints[i] == p) return false;
  g_Road.m_aLinkPoints[g_Road.m_iLinkPointCount++] = p;
  g_Road.m_aPoints[g_Road.m_iPointCount++] = p;
  g_Road.m_LastAdded = p;
  // Room for scattered control points and the brush: scatter 3.5 and width 4 give 4 + 4 = 8 cells
  // on each side.
  const int64_t m = static_cast<int64_t>(g_RoadProperty.m_fScatter + 1.0f) + g_RoadProperty.m_iWidth;
  GrowRect64(px - m, pz - m, px + m, pz + m);
  return true;
}

LandRoadCell_t LandRoadLastPoint() { return g_Road.m_LastAdded; }

void LandRoadStamp(int32_t w, int32_t x, int32_t z) {
  LandPatchRef_t ref;
  Stamp(ref, w, x, z);
}

void LandRoadLinkFinish() {
  if (g_Road.m_bFinished || g_Road.m_iLinkPointCount < 2 || g_RoadProperty.m_iWidth <= 0 || !g_pTesselWorld)
    return;
  g_Road.m_bFinished = true;
  // Only the link's own table starts afresh; the network table keeps the links of earlier roads.
  for (auto& entry : g_Road.m_aaLinkTable) entry[0] = 0;
  LandPatchRef_t ref;
  SpanningLinks(ref);
  // Read after SpanningLinks, as its detours may have enlarged the rectangle.
  const LandCellRect_t r = g_Road.m_Rect;
  for (int32_t z = r.z0; z < r.z1; ++z)
    for (int32_t x = r.x0; x < r.x1; ++x) {
      const uint8_t flags = ref.GetCellFlags(x, z);
      // The brush is set at centre cells only. It can be laid while walking the same cells because
      // it never creates level 1.
      if ((flags & kLandRoadCurrentBit) && LandRoadBand(flags) == 1)
        Stamp(ref, g_RoadProperty.m_iWidth, x, z);
    }
  if (!g_RoadProperty.m_bEdges) return;
  BandMethod_t method = nullptr;
  switch (g_RoadProperty.m_iMethod) {
    case 0:
      method = EdgeFill;
      break;
    case 1:
      method = EdgeNoise;
      break;
    case 2:
      method = EdgeRandom;
      break;
    default:
      Warning("Landscape error: g_RoadProperty.eMethod incorrect: %i [LandRoadLinkFinish]",
              g_RoadProperty.m_iMethod);
      // The road itself stays; only bands and caps are left out.
      return;
  }
  Bands(ref, method);
  EndCaps(ref);
}

void LandRoadNetworkFinish() {
  if (g_RoadProperty.m_iWidth < 1) return;
  // Taken before the reset, which empties the rectangle it is computed from.
  const LandCellRect_t r = LandRoadWorkRect();
  LandRoadLinkReset();
  // Points added from now on form the next link, starting behind those already in the network.
  g_Road.m_iLinkFirst = g_Road.m_iPointCount;
  if (!g_pTesselWorld || r.x0 > r.x1 || r.z0 > r.z1) return;
  const int32_t tilesX = g_pTesselWorld->m_aiGridSize[0], tilesZ = g_pTesselWorld->m_aiGridSize[2];
  // Widened to whole tiles of 16 cells: a rectangle starting at cell 20 is handled from cell 16.
  const int32_t tx0 = std::clamp(r.x0 / 16, 0, tilesX - 1), tx1 = std::clamp(r.x1 / 16, 0, tilesX - 1);
  const int32_t tz0 = std::clamp(r.z0 / 16, 0, tilesZ - 1), tz1 = std::clamp(r.z1 / 16, 0, tilesZ - 1);
  LandPatchRef_t ref;
  for (int32_t tz = tz0; tz <= tz1; ++tz)
    for (int32_t tx = tx0; tx <= tx1; ++tx)
      for (int32_t z = 16 * tz; z < 16 * tz + 16; ++z)
        for (int32_t x = 16 * tx; x < 16 * tx + 16; ++x) {
          uint8_t flags = ref.GetCellFlags(x, z);
          // Removing the bands gives the next link level 0 to start from, so its passes find only
          // its own centre line. The road bit is turned into the closed bit, which keeps the
          // finished road on the map without it counting as the current one.
          flags &= static_cast<uint8_t>(~kLandRoadBandMask);
          if (flags & kLandRoadCurrentBit)
            flags = static_cast<uint8_t>((flags & ~kLandRoadCurrentBit) | kLandRoadClosedBit);
          ref.SetCellFlags(x, z, flags);
        }
}

void LandRoadLinkReset() {
  // The road meshes waiting for this link's road are built before it is forgotten.
  LandRoadMeshesBuildPending();
  g_Road.m_iLinkPointCount = 0;
  // Marks that no link is open, so new points are refused until a link effect runs.
  g_RoadProperty.m_iWidth = -1;
  for (auto& entry : g_Road.m_aaLinkTable) entry[0] = 0;
  g_Road.m_Rect = kEmptyRect;
  g_Road.m_bFinished = false;
  g_Road.m_bCoverage = 0;
}

void LandRoadNetworkReset() {
  LandRoadLinkReset();
  // The road pieces registered for the last map go with its network.
  LandRoadMeshTablesClear();
  g_Road.m_iPointCount = 0;
  g_Road.m_iLinkFirst = 0;
  // The counts have to be zeroed because Link adds to them; the old entries behind them are then
  // out of reach.
  for (auto& entry : g_Road.m_aaNetworkTable) entry[0] = 0;
}

void LandRoadSetCoverage(bool region) { g_Road.m_bCoverage = region ? 1 : 0; }

LandCellRect_t LandRoadCoverageRect() {
  // Without the margin that LandRoadWorkRect adds.
  return g_Road.m_bCoverage ? LandRegionGetCurrentCellRect() : g_Road.m_Rect;
}

LandCellRect_t LandRoadWorkRect() {
  if (g_Road.m_bCoverage) return LandRegionGetCurrentCellRect();
  const LandCellRect_t& r = g_Road.m_Rect;
  // Returned as it is, so that callers can still recognise it by x0 > x1.
  if (r.x0 > r.x1 || r.z0 > r.z1) return r;
  return ClampRect({ClampToInt(int64_t{r.x0} - kWorkMargin, INT32_MIN, INT32_MAX),
                    ClampToInt(int64_t{r.z0} - kWorkMargin, INT32_MIN, INT32_MAX),
                    ClampToInt(int64_t{r.x1} + kWorkMargin, INT32_MIN, INT32_MAX),
                    ClampToInt(int64_t{r.z1} + kWorkMargin, INT32_MIN, INT32_MAX)});
}

void LandRoadGrowRect(const LandCellRect_t& rect) { GrowRect64(rect.x0, rect.z0, rect.x1, rect.z1); }

LandCellRect_t LandRoadRect() { return g_Road.m_Rect; }

bool LandRoadFindNearestLink(float x, float z, LandRoadCell_t* a, LandRoadCell_t* b) {
  if (g_Road.m_iPointCount == 0) return false;
  // The vectors carry z in their y member, so the line arithmetic works in the ground plane.
  const D3DXVECTOR4 p(x, z, 0.0f, 1.0f);
  float best = 3.4028235e38f;
  bool found = false;
  for (int32_t i = 0; i < g_Road.m_iPointCount; ++i) {
    const int32_t* links = g_Road.m_aaNetworkTable[i];
    // A link is stored at both ends and therefore met twice; the strict comparison below keeps the
    // pair found first when distances are equal.
    for (int32_t k = 1; k <= links[0]; ++k) {
      const int32_t j = links[k];
      if (j == i || j < 0 || j >= g_Road.m_iPointCount) continue;
      const D3DXVECTOR4 pi(float(g_Road.m_aPoints[i].x), float(g_Road.m_aPoints[i].z), 0.0f, 1.0f);
      const D3DXVECTOR4 pj(float(g_Road.m_aPoints[j].x), float(g_Road.m_aPoints[j].z), 0.0f, 1.0f);
      const float ex = pj.x - pi.x, ez = pj.y - pi.y;
      const float along = (p.x - pi.x) * ex + (p.y - pi.y) * ez;
      float d;
      // Tells whether the foot of the perpendicular lies on the segment. For a link from (0, 0) to
      // (10, 0), the point (4, 3) gives 40 of 100 and is measured to the line; (13, 4) gives 130
      // and is measured to the nearer end, at distance 5.
      if (along >= 0.0f && along <= ex * ex + ez * ez) {
        Line2D_t line;
        line.FromPoints(pi, pj);
        d = line.Distance(p);
      } else {
        d = std::min(std::hypot(p.x - pi.x, p.y - pi.y), std::hypot(p.x - pj.x, p.y - pj.y));
      }
      if (d < best) {
        best = d;
        *a = g_Road.m_aPoints[i];
        *b = g_Road.m_aPoints[j];
        found = true;
      }
    }
  }
  // Points without a single link give no link to be near.
  return found;
}

int32_t LandRoadPointCount() { return g_Road.m_iPointCount; }
int32_t LandRoadLinkPointCount() { return g_Road.m_iLinkPointCount; }
int32_t LandRoadLinkFirst() { return g_Road.m_iLinkFirst; }
LandRoadCell_t LandRoadPointAt(int32_t index) {
  return index >= 0 && index < g_Road.m_iPointCount ? g_Road.m_aPoints[index] : LandRoadCell_t{0, 0};
}
const int32_t* LandRoadNetworkLinks(int32_t index) {
  // A list with count 0 for a bad index, so callers can loop over the result without testing for
  // null.
  static const int32_t kNone[kLandRoadLinksPerPoint + 1] = {};
  return index >= 0 && index < kLandRoadPointMax ? g_Road.m_aaNetworkTable[index] : kNone;
}
const int32_t* LandRoadCurrentLinks(int32_t index) {
  static const int32_t kNone[kLandRoadLinksPerPoint + 1] = {};
  return index >= 0 && index < kLandRoadPointMax ? g_Road.m_aaLinkTable[index] : kNone;
}

LandEffect_c* LandNewRoadLink() { return new LandRoadLink_c; }
LandEffect_c* LandNewRoadPoint() { return new LandRoadPoint_c; }

void LandEffectSetRoadRegion(LandEffect_c* last, bool landRegion) {
  // The cast gives null for an effect of another type or for no effect at all, and the call then
  // changes nothing.
  if (auto* coverage = dynamic_cast<LandRoadBaseCoverage_c*>(last))
    coverage->m_bRegionCoverage = landRegion ? 1 : 0;
}
