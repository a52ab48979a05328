// LandRoadMesh.h -- road meshes: paving, cobbles, kerbs and border props laid over the road cells
// of the road network. "landscape_road_mesh_simple" tiles an area with one piece at once;
// "landscape_road_mesh" and "landscape_road_mesh_border" register weighted road pieces and border
// pieces; "landscape_road_mesh_set" starts a batch that is laid over its area with every piece
// registered, once the road network is finished (or before a later batch takes its place). A
// piece is a mesh, put like any placed mesh, or a building script (a name ending in ".bld").
//
// The registered pieces are copies held in two tables of 64 for the map being generated (a new
// map empties them). While a batch is laid the navigation grid serves as its occupancy map: each
// put piece blocks its cells, so pieces never overlap, and every road cell of the area is free
// again once the batch ends. Every draw comes from LandRandom. Main thread only.
#pragma once
#include <cstdint>

#include "level/LandMesh.h"
#include "level/LandRect.h"
#include "level/LandRegion.h"
#include "level/LandRoad.h"

class ConArgs_c;

constexpr int32_t kLandRoadMeshRecords = 64;
constexpr int32_t kLandRoadMeshStepMax = 255;

class LandRoadMeshSimple_c : public virtual LandMeshBase_c, public LandRoadBaseCoverage_c {
 public:
  // The placed mesh's arguments, then quarter turns 24 and the skip percentage 25.
  void Setup(const ConArgs_c& args) override;
  // Tiles the road cells of the area with the piece, without blocking the navigation grid.
  void Exec() override;
  // The piece's size in cells from its bounds (a building script's or the mesh's) at the base
  // scale, each clamped to 1..255; (-1, -1) for no name.
  void ComputeSteps();
  // Puts one piece at the cell (or skips it, which counts as put); false when its mesh cannot be
  // spawned.
  bool PlacePiece(int32_t x, int32_t z);
  // The placed-mesh fields, the fade curves, material, flags, steps and coverage of another piece.
  void CopyPieceFrom(const LandRoadMeshSimple_c& other);

  uint8_t m_bQuarterTurns = 0;
  float m_fSkipPercent = 0.0f;
  int32_t m_aiStep[2] = {-1, -1};
};

// "landscape_road_mesh": a weighted road piece of the batches.
class LandRoadMesh_c : public LandRoadMeshSimple_c {
 public:
  // The simple piece's arguments, then the weight 26.
  void Setup(const ConArgs_c& args) override;
  // Registers a copy with the current object group (a full table warns and keeps nothing).
  void Exec() override;

  float m_fWeight = 0.0f;
  uint32_t m_uGroup = 0;
};

// "landscape_road_mesh_border": a piece beside the road where its band lies within the bounds,
// every period cells.
class LandRoadMeshBorder_c : public LandRoadMeshSimple_c {
 public:
  // The simple piece's arguments, then the band's minimum and maximum 26-27 and the periods 28-29,
  // truncated.
  void Setup(const ConArgs_c& args) override;
  void Exec() override;

  int32_t m_aiBand[2] = {};
  int32_t m_aiPeriod[2] = {};
  uint32_t m_uGroup = 0;
};

// "landscape_road_mesh_set": a batch over the area, laid once the road network is finished.
class LandRoadMeshSet_c : public LandEffect_c, public LandRoadBaseCoverage_c {
 public:
  void Setup(const ConArgs_c&) override {}
  // Builds a pending batch first, then becomes the pending one with a copy of the current region.
  void Exec() override;

  LandRegionState_t m_Region;
};

// Runs the piece's building script as a temporary building at the position with the angle and
// scale, its position search not retried.
void LandRoadMeshRunBuilding(const LandRoadMeshSimple_c& effect, float angle, float scale,
                             const D3DXVECTOR4& position);
// Whether every cell of [x0, x1) x [z0, z1) is on the map, on a road and free in the navigation
// grid; true for an empty area.
bool LandRoadAreaAllRoad(int32_t x0, int32_t z0, int32_t x1, int32_t z1);
// Blocks the land cells of [x0, x1) x [z0, z1) in the navigation grid (cells off the grid passed
// over).
void LandRoadNavBlockRect(int32_t x0, int32_t z0, int32_t x1, int32_t z1);
// Frees the navigation cells of every road cell of the rectangle (inclusive).
void LandRoadNavClearRoadCells(const LandCellRect_t& rect);
// Lays the pending batch: road pieces over its area's road cells, then border pieces beside them.
void LandRoadMeshesBuild();
// Empties both piece tables and forgets a pending batch.
void LandRoadMeshTablesClear();
int32_t LandRoadMeshCount();
int32_t LandRoadMeshBorderCount();
bool LandRoadMeshesPending();
