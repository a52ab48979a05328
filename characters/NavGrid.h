// NavGrid.h -- the map's navigation grid as the land module drives it: made with the land, cleared
// with it, built once the map's objects are placed and freed when the land module stops; four
// cells per land cell along x and z, each an occupancy byte (0 free, 255 blocked) of layer 0.
//
// For now the grid holds only its first layer, which the level's marks write, and counts the
// calls it gets; path regions, the grown layers and the mesh drawing are still to come. One grid
// for the process. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t kNavCellsPerLandCell = 4;
constexpr uint8_t kNavCellFree = 0;
constexpr uint8_t kNavCellBlocked = 255;

// Frees the grid there is and makes one of 4 landWidth x 4 landHeight free cells; none for a
// size below 1.
void NavGridCreate(int32_t landWidth, int32_t landHeight);
void NavGridFree();
// Every cell free again.
void NavGridClear();
// The grid is complete for the map: every object is placed.
void NavGridBuild();

int32_t NavGridWidth();
int32_t NavGridHeight();
// The cell (x, y) of layer 0, or null outside the grid or without one.
uint8_t* NavGridCell(int32_t x, int32_t y);

// The calls the grid got, for the tests of its users.
struct NavGridRecord_t {
  int32_t m_iCreates = 0;
  int32_t m_iClears = 0;
  int32_t m_iBuilds = 0;
  int32_t m_iFrees = 0;
};
NavGridRecord_t& GetNavGridRecord();
