// LandWall.h -- town and camp walls grown around what the level script has already put in the
// current region ("landscape_wall"): a grid of wall cells over the region marks the cells objects
// cover, rings them with a one-cell wall line, cuts gates into its straight stretches and puts one
// building script per wall cell, a corner, straight or gate piece chosen by the cell's 3 x 3
// neighbourhood. The pieces and their scripts come from a wall description script of the wall
// commands ("wall_cell_size", "wall_mesh" and the sixteen piece commands), run as the wall is built.
//
// The piece table and the wall settings live for the land module; the grid of the last wall stays
// until the next wall or the module's stop. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "core/String.h"
#include "level/LandBuilding.h"
#include "level/LandRect.h"

class ConArgs_c;

// The cell states of the wall grid.
enum LandWallCell_e : int32_t {
  LAND_WALL_LINE = 0,
  LAND_WALL_OUTSIDE = 1,
  LAND_WALL_INSIDE = 2,
  LAND_WALL_OCCUPIED = 3,
  LAND_WALL_GATE = 5,
};

constexpr int32_t kLandWallPieces = 16;
constexpr int32_t kLandWallFirstWallPiece = 4;
// The grid's largest side in cells: a wall over a whole map of the largest size at the smallest
// sensible cell size, with its margin.
constexpr int32_t kLandWallGridSideMax = 4096;

// A mesh of a piece: the building script's name and its share of the draw.
struct LandWallMesh_t {
  String256_c m_szName;
  float m_fProbability = 0.0f;
};

struct LandWallPiece_t {
  uint32_t m_uRequiredOpen;
  uint32_t m_uAnyInside;
  // Newest first: the head of the list is the mesh added last.
  std::vector<LandWallMesh_t> m_Meshes;
  float m_fAngle = 0.0f;  // radians
};

// The wall settings: the cell size (27 at first; a size of 0 or below is refused), the piece the
// mesh commands add to, and the gates still to cut of the wall being built.
extern float g_fLandWallCellSize;
extern int32_t g_iLandWallCurrentPiece;
extern int32_t g_iLandWallGatesToCut;
LandWallPiece_t& LandWallPiece(int32_t index);

class LandWall_c : public LandBuilding_c {
 public:
  // The wall description script 0, the gate count 1, the height footprint 2-3 and its fade 4, the
  // noise material 5-15, the texture footprint 16-17 and its fade 18; the fade curves from the
  // height and texture presets.
  void Setup(const ConArgs_c& args) override;
  // Builds the wall over the current region's cells.
  void Exec() override;

  int32_t m_iGateCount = 0;
};

// The wall being executed, whose footprints and material the pieces take; null otherwise.
extern LandWall_c* g_pLandCurrentWall;

// Builds one wall over the rectangle (x0, z0, x1, z1) in cells; an empty name builds nothing.
void LandWallBuild(const char* name, float x0, float z0, float x1, float z1, int32_t gateCount);

// The grid of the last wall: rows by columns of cell states.
bool LandWallGridAlloc(int32_t rows, int32_t columns);
void LandWallGridFree();
int32_t LandWallGridRows();
int32_t LandWallGridColumns();
int32_t LandWallGridCell(int32_t row, int32_t column);
void LandWallGridSetCell(int32_t row, int32_t column, int32_t state);
// Cells [z0, z1) x [x0, x1), the bounds clamped to the grid.
void LandWallGridFillRect(int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t state);
// The grid's world origin and cell size.
void LandWallGridSetOrigin(float x, float z, float cellSize);
// Where the runs of occupied cells end as seen from outside: left, top, right, bottom.
LandCellRect_t LandWallOccupiedBounds();
// Every cell outside, inside or on the wall line from the occupied cells and the bounds (the
// classification, the outside growth and the inside fill).
void LandWallClassify(const LandCellRect_t& bounds);
// Walks the wall line from its start, calling the callback at each cell until it returns false
// or the walk leaves the grid, turns four times on one cell or takes 4 x cells steps; the steps
// taken.
using LandWallVisit_t = bool (*)(int32_t column, int32_t row, void* context);
int32_t LandWallTraceContour(LandWallVisit_t visit, void* context);
// Cuts the gates into the wall line of count cells (the arming period cells / gates, 0 arming
// every cell); the gates cut.
int32_t LandWallCutGates(int32_t count, int32_t gateCount);
// The piece of the cell by its neighbourhood, or -1.
int32_t LandWallPieceFor(int32_t row, int32_t column);
// The ground height at the middle of the cell.
float LandWallCellHeight(int32_t column, int32_t row);

// Frees every piece's mesh list.
void LandWallPiecesClear();
// Registers the wall commands (a name already taken keeps its command).
void LandWallRegisterCommands();
// The module's stop: the grid and the mesh lists freed, the settings back to their start.
void LandWallShutdown();
