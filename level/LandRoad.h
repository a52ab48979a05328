// LandRoad.h -- the road network of a generated map: road links and their points, the spanning
// links between a link's points, the scattered centre lines drawn into the land cells' flags, the
// brush of the road's width and the graded edge bands around it.
//
// A link opens with "landscape_road_link" (which first closes the link before it), gathers points
// from "landscape_road_point" and from buildings, is finished once by the first road effect that
// reads it, and is closed by the next link or at the start of pass 7: its cells then carry flags
// bit 0. Bits of a cell's flags byte: 0 road of a closed link, 1 road of the current link, 2..6
// band level (0 none, 1 centre line, 2..30 bands outward), 7 left alone. The tables are fixed
// arrays sized for 2048 points. Main thread only.
#pragma once
#include <cstdint>

#include "level/LandGenerate.h"
#include "level/LandRect.h"
#include "level/LandRoute.h"

class ConArgs_c;

constexpr int32_t kLandRoadPointMax = 2048;
constexpr int32_t kLandRoadLinksPerPoint = 7;

constexpr uint8_t kLandRoadClosedBit = 0x01;
constexpr uint8_t kLandRoadCurrentBit = 0x02;
constexpr uint8_t kLandRoadBandMask = 0x7C;
constexpr int32_t kLandRoadBandShift = 2;
constexpr int32_t kLandRoadBandLast = 30;

// The band level of a flags byte.
inline int32_t LandRoadBand(uint8_t flags) { return (flags & kLandRoadBandMask) >> kLandRoadBandShift; }

// The properties of a road link ("landscape_road_link" and its two modifiers).
struct LandRoadProperty_t {
  int32_t m_iWidth = -1;
  int32_t m_iSpacing = 16;     // cells between scattered control points, at least 1
  float m_fScatter = 0.0f;     // the largest random offset of a control point, at least 0
  uint8_t m_bNoCollision = 0;  // drawn straight through blocked ground
  uint8_t m_bEdges = 1;
  float m_fCapRadius = 0.0f;  // cells; the ends of the road lose their bands within it
  int32_t m_iMethod = 0;      // bands: 0 filled, 1 noise, 2 random
  int32_t m_iEightNeighbours = 0;
  float m_fNoiseScaleX = 0.5f;
  float m_fNoiseScaleZ = 0.5f;
  float m_fNoiseThreshold = 0.0f;
  int32_t m_aiReserved[2] = {};
  float m_afDirectionThresholds[8] = {};
};
// The properties of the current link: those of the link that ran last.
extern LandRoadProperty_t g_RoadProperty;

// The road-coverage part of a road effect: whether it works over the current region's rectangle
// (set by "landscape_road_land_region") instead of the road's.
class LandRoadBaseCoverage_c {
 public:
  virtual ~LandRoadBaseCoverage_c() = default;
  uint8_t m_bRegionCoverage = 0;
};

// "landscape_road_link": Exec closes the current link and makes its properties the current ones.
class LandRoadLink_c : public LandEffect_c {
 public:
  LandRoadLink_c() { m_iPass = 6; }
  void Setup(const ConArgs_c& args) override;
  void Exec() override;

  LandRoadProperty_t m_Property;
};

// "landscape_road_point": Exec adds the point (relative to the current region's centre) to the
// current link and its cell to each route the point lists.
class LandRoadPoint_c : public LandEffect_c {
 public:
  LandRoadPoint_c() { m_iPass = 6; }
  void Setup(const ConArgs_c& args) override;
  void Exec() override;

  int32_t m_iX = 0;
  int32_t m_iZ = 0;
  int32_t m_iScatter = 0;
  GrowArray_T<int32_t, 32> m_Routes;
};

// The last road link and point set up, which the modifier commands change; null at start and once
// the effect list is cleared.
extern LandRoadLink_c* g_pLastRoadLink;
extern LandRoadPoint_c* g_pLastRoadPoint;
// "landscape_road_link_edge", "landscape_road_link_no_collision", "landscape_road_point_route";
// nothing without their target.
void LandRoadLinkSetEdge(float radius);
void LandRoadLinkSetNoCollision(bool on);
void LandRoadPointAddRoute(int32_t route);

// Adds a point at the cell, moved by a random offset within scatter / 2 and to a free spot of the
// navigation grid within 32 cells; false (and nothing added) before a link, with no free spot, for
// a point the link has already, and with a full table (a warning then).
bool LandRoadPointAdd(int32_t x, int32_t z, int32_t scatter);
// The point just added by LandRoadPointAdd (valid after a true result).
LandRoadCell_t LandRoadLastPoint();
// Draws the current link once: spanning links, centre lines, brush, edge bands and end caps.
// Nothing for a finished link, one with fewer than two points or without a positive width.
void LandRoadLinkFinish();
// Closes the current link: its road cells get bit 0 and lose bit 1 and their band level.
// Nothing while no link with a width of 1 or more is open.
void LandRoadNetworkFinish();
// The current link forgotten (no width, so points are refused until a link runs).
void LandRoadLinkReset();
// The current link and every point and network link forgotten.
void LandRoadNetworkReset();

// The brush of width w at the cell: 1 the cell, 2 a 2 x 2 block, wider a disc of radius
// trunc((w + 1) / 2); its cells get bit 1, their band level kept. Cells outside the map are skipped.
void LandRoadStamp(int32_t w, int32_t x, int32_t z);

// The generator's coverage byte, copied from a road effect as it runs.
void LandRoadSetCoverage(bool region);
// The rectangle a road effect covers: the region's with the coverage byte set, else the road's.
LandCellRect_t LandRoadCoverageRect();
// The rectangle the road passes work in: the region's with the coverage byte set, else the road's
// widened by 32 cells and clamped to the map.
LandCellRect_t LandRoadWorkRect();
// Grows the road rectangle to hold the rectangle, then clamps it to the map.
void LandRoadGrowRect(const LandCellRect_t& rect);
// The road rectangle of the current link; empty as (INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN).
LandCellRect_t LandRoadRect();

// The network link nearest to the cell: the cells of its two points; false with no points.
bool LandRoadFindNearestLink(float x, float z, LandRoadCell_t* a, LandRoadCell_t* b);

// What the tests read of the tables: points in the network, the current link's point count, the
// index its points start at, and the links of a point in the network (count, then up to seven).
int32_t LandRoadPointCount();
int32_t LandRoadLinkPointCount();
int32_t LandRoadLinkFirst();
LandRoadCell_t LandRoadPointAt(int32_t index);
const int32_t* LandRoadNetworkLinks(int32_t index);
const int32_t* LandRoadCurrentLinks(int32_t index);
