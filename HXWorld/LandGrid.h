// LandGrid.h -- the land cell grid's allocation and the height queries of the game: interpolated
// land heights, cell heights and slopes, the map centre, the standing height, and the cached
// patch access of the level generator (LandPatchRef_t).
//
// The grid (core/LandGrid.h) is one for the program; each level world holds one use of it, and
// the last use frees it. Heights are read through the land patches of the current level world,
// so positions outside its grid read as 0. Main thread only.
#pragma once
#include <cstdint>

#include "core/LandGrid.h"
#include "platform/d3dx/D3DXMath.h"

class SceneObject_c;

class TesselLandObject_c;

// A grid of cellsX x cellsZ zeroed cells, or one more use of the grid that exists. Asking for
// other sizes while the grid is in use is fatal.
void LandGridAlloc(int32_t cellsX, int32_t cellsZ);
// Drops one use; the last frees the grid.
void LandGridRelease();
int32_t LandGridUseCount();

// Raw heights of the corners (x, z), (x + 1, z), (x, z + 1), (x + 1, z + 1) of the cell under
// the position, 0 for each corner outside the current world.
void LandGetCornerHeights(int16_t* out, float x, float z);
// The bilinear land height at a ground position; negative coordinates are raised to 0, and
// positions that are not finite read as outside (0).
float LandGetHeight(float x, float z);
// The height of one cell in world units; 0 outside the current world.
float LandCellHeight(int32_t cx, int32_t cz);
// The flatness of a cell: the larger y of its two triangles' unit normals (1 when flat).
float LandCellSlope(int32_t cx, int32_t cz);
// (cx, LandGetHeight (cx, cz), cz, 1) at the centre of the current world.
D3DXVECTOR4 LandGetCentreHeight();

// The standing height at (x, z): the land's, unless a segment cast from 256 units above the land
// down to it meets a "staticmesh" or "mesh" object of a building with waypoints; then the height
// of the building's waypoint nearest the point met.
float WorldGetGroundHeight(float x, float z);
// The point of a building's character zone (waypoint flag 1) nearest where a segment from 2.0
// below to 2.0 above the point meets a "staticmesh" or "mesh" object of a building with
// waypoints, the object's own collision kept out of the cast; false when the segment meets no
// such building or it has no such zone.
bool WorldFindBuildingZonePoint(SceneObject_c* self, const D3DXVECTOR4& point, D3DXVECTOR4* zonePoint);

// One land patch held at a time, and its tile with it, while the level generator walks cells.
// Release before the world it refers to changes.
struct LandPatchRef_t {
  LandPatchRef_t() = default;
  LandPatchRef_t(const LandPatchRef_t&) = delete;
  LandPatchRef_t& operator=(const LandPatchRef_t&) = delete;
  ~LandPatchRef_t() { Release(); }

  // Holds the patch of cell (cx, cz); false outside the current world or where it has no patch.
  bool Select(int32_t cx, int32_t cz);
  // Gives the held patch back (changed when a height was written).
  void Release();
  // The cell's height; a cell outside takes the nearest edge cell's; 0 without a world.
  float GetCellHeight(int32_t cx, int32_t cz);
  // h x 16 truncated toward zero and clamped to 16 bits; nothing outside.
  void SetCellHeight(int32_t cx, int32_t cz, float h);
  // Byte 11 of the cell; 0 and nothing outside.
  uint8_t GetCellByte(int32_t cx, int32_t cz);
  void SetCellByte(int32_t cx, int32_t cz, uint8_t value);
  // The flags byte (byte 10) of the cell, where the road network keeps its bits; 0 and nothing
  // outside. Writing it asks for no refresh: the patch's box does not depend on it.
  uint8_t GetCellFlags(int32_t cx, int32_t cz);
  void SetCellFlags(int32_t cx, int32_t cz, uint8_t value);
  // (a + fz b + fx c) / (1 + fx + fz) of the cells (ix, iz), (ix, iz + 1), (ix + 1, iz): a mean of
  // three corners; negative coordinates are raised to 0.
  float GetHeight(float x, float z);

  int32_t m_iPatchX = -1;
  int32_t m_iPatchZ = -1;
  TesselLandObject_c* m_pPatch = nullptr;
  uint8_t m_bModified = 0;

 private:
  LandCell_t* HeldCell(int32_t cx, int32_t cz) const;
};

// The level generator's flags byte of a cell (byte 10): bit 0 road of a closed road link, bit 1
// road of the link being drawn, bits 2..6 the road's band level. 0 for a cell outside the current
// world.
uint8_t LandCellGetFlags(int32_t cx, int32_t cz);
// The flags byte of the cell under the ground point (x, z) in world units (the cell holding it);
// 0 outside the land and for a coordinate that is not a finite number.
uint8_t LandCellFlags(float x, float z);
// The flags byte itself; a shared zero byte outside the current world (writes to it are undone by
// the next call).
uint8_t* LandCellFlagsPtr(int32_t cx, int32_t cz);
// Whether the vertex (x, z) is on the road being drawn: bit 1 of any of the cells (x, z), (x, z - 1),
// (x - 1, z), (x - 1, z - 1) that share it, tested in that order through the reference; cells
// outside the world are not road.
bool LandCellIsRoad(LandPatchRef_t& ref, int32_t x, int32_t z);
