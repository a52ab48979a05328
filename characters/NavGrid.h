// NavGrid.h -- the map's navigation grid: four cost layers for four sizes of character, their path
// regions and the links between regions through buildings.
//
// Four cells per world unit along x and z over the whole land (a world point is cell
// (trunc(4x), trunc(4z))), rows along z, each cell a cost byte: 0 free, 1..253 the number of
// placed things over it, 254 a saturated count, 255 blocked for good. Layer k (1..3) is layer
// k - 1 grown by one cell, so an obstacle reaches a cell further for each larger size. Each layer
// has a region plane: the connected free areas numbered 1..255 (0: none), which the route planner
// compares before it searches. The label plane belongs to the grid search (GridPathSearch.h).
//
// One grid for the process: made with the land (NavGridCreate), cleared with it, built once the
// map's objects are placed (NavGridBuild: grown layers, the 112-cell border of 255 along every
// edge, regions, building links), changed while the map runs (meshes placed and removed,
// characters' footprints) and freed at the land module's shutdown. Regions and links are made at
// the build only. A region link holds a reference on its building, so no link outlives the
// building it names. Operations work on the current layer (0 unless one sets another and sets it
// back when it ends). Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class ColMesh_t;
class TesselBuildingInfo_c;

constexpr int32_t kNavCellsPerLandCell = 4;  // and per world unit
constexpr int32_t kNavLayerCount = 4;
constexpr int32_t kNavGridBorder = 112;  // cells of 255 along each edge after the build
constexpr uint8_t kNavCellFree = 0;
constexpr uint8_t kNavCellSaturated = 254;
constexpr uint8_t kNavCellBlocked = 255;
constexpr int32_t kNavDefaultRegionMinimum = 64;

// Span modes of NavGridFillSpan and NavGridAddMesh: the low bits change the cells (the first set
// of 2, 1, 4, 8 applies); 0x100 flattens the land under the span, 0x200 marks its weights.
enum NavGridMode_t : uint32_t {
  NAV_MODE_CLEAR = 0x1,
  NAV_MODE_BLOCK = 0x2,
  NAV_MODE_ADD = 0x4,
  NAV_MODE_REMOVE = 0x8,
  NAV_MODE_FLATTEN = 0x100,
  NAV_MODE_WEIGHT = 0x200,
};

// What the grid reads of its owners: the level script's smallest region ("landscape_main_
// impassable_limit"; negative for 64 cells), its height-weight switch ("landscape_main_height_
// weight_map"), the level builder's flattening height (world units) and the map's name for the
// messages of the build.
struct NavGridSettings_t {
  int32_t m_iRegionMinimum = -1;
  uint8_t m_bHeightWeightMap = 1;
  float m_fFlattenHeight = 0.0f;
  String_T<256> m_szMapName;
};
extern NavGridSettings_t g_NavGridSettings;

// ---- The grid ------------------------------------------------------------------------------------
// Frees the grid there is and makes one of 4 landWidth x 4 landHeight cells, every plane 0, the
// link lists empty, current layer 0; none for a size below 1 or beyond 32767 land cells.
void NavGridCreate(int32_t landWidth, int32_t landHeight);
// Releases every plane and every region link.
void NavGridFree();
// Every cost, region and label plane 0 again; the region links stay.
void NavGridClear();
// Grows layers 1-3, draws the border, numbers the regions of each layer and links the regions of
// every building.
void NavGridBuild();

int32_t NavGridWidth();
int32_t NavGridHeight();
// The cell (x, y) of layer 0, or null outside the grid or without one.
uint8_t* NavGridCell(int32_t x, int32_t y);
// The cost plane of a layer (0..3), width x height bytes row-major; null without a grid or for
// another layer.
uint8_t* NavGridLayerCells(int32_t layer);
// The region plane of a layer, the same way.
uint8_t* NavGridRegionCells(int32_t layer);
// The cost of (x, y) in the current layer; 255 outside the grid.
uint8_t NavGridCost(int32_t x, int32_t y);
// The region of (x, y) in the layer; 0 outside the grid.
uint8_t NavGridRegion(int32_t layer, int32_t x, int32_t y);
// Whether (x, y) lies inside the grid's inner cells 1 .. size - 2, the only cells whose eight
// neighbours are all in the planes.
bool NavGridInner(int32_t x, int32_t y);

int32_t NavGridGetLayer();
// Layers outside 0..3 are refused (false, the layer kept).
bool NavGridSetLayer(int32_t layer);

// The cell of a world point, (trunc(4x), trunc(4z)); false for a point that is not a number or
// so far away that its cell does not fit (the cell may still lie outside the grid).
bool NavGridWorldToCell(float x, float z, int32_t* cellX, int32_t* cellY);

// The layer of a pers's body width: 0 up to 0.5, 1 up to 1.0, 2 up to 2.0, else 3.
int32_t NavLayerForRadius(float bodyWidth);

// ---- Drawing ------------------------------------------------------------------------------------
// Called for each column of a filled span with (column, row) and the caller's context.
using NavGridSpanCallback_t = void (*)(int32_t column, int32_t row, void* context);

// Fills one row span [x0, x1] of the current layer by the mode: nothing outside the rows, for
// x1 < 0 or x0 >= width, or on a grid under 5 cells wide; ends clamped to 1 .. width - 4, columns
// floor(x0) .. ceil(x1) - 1 and at least one.
void NavGridFillSpan(int32_t row, float x0, float x1, uint32_t mode, NavGridSpanCallback_t callback = nullptr,
                     void* context = nullptr);
// Draws the triangles of collision parts 1-4 of the mesh at the matrix into the current layer;
// parts 1 and 2 only inside the height band (minHeight, maxHeight; 0 for no bound), parts 3 and 4
// always. Triangles with a vertex that is not finite or lies at w = 0 are skipped. False only for
// a null mesh.
bool NavGridAddMesh(const ColMesh_t* mesh, const D3DXMATRIX& matrix, float minHeight, float maxHeight,
                    uint32_t mode, NavGridSpanCallback_t callback = nullptr, void* context = nullptr);
// Layers 1-3 grown again from layer 0 over the square of half-size r around (x, y), or the
// rectangle [x0, x1) x [y0, y1); each layer k over the area widened by k cells, so that the
// derived layers match layer 0 again after any change inside it.
void NavGridRegrowAround(int32_t x, int32_t y, int32_t r);
void NavGridRegrowRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// For a land cell (x, y): true when its four grid cells (4x, 4y) .. (4x + 1, 4y + 1) of layer 0
// are 0, cells beyond the grid untested; false for a negative position or one at or past half
// the grid's width or height.
bool NavGridCellFree(int32_t x, int32_t y);
// The same four cells of layer 0 set to 0, with the same limits; false where nothing was done.
bool NavGridClearCell(int32_t x, int32_t y);

// ---- Regions ------------------------------------------------------------------------------------
// Numbers the regions of one layer: every cost-0 cell not yet in a region seeds one, whose flood
// crosses every cell below 255; a region under the minimum size turns to cost 1 and none.
void RegionMake(int32_t layer);
// Links the regions of the building's entry and exit waypoints through it (layer 1).
void NavGridLinkBuilding(TesselBuildingInfo_c* building);
// Among the links of regionFrom that reach regionTo, the building nearest to the point; null for
// none.
TesselBuildingInfo_c* RegionNearestBuilding(uint8_t regionFrom, uint8_t regionTo, const D3DXVECTOR4& point);
// The links of a region, newest first, for the tests: the count, and the building and region of
// link i.
int32_t NavGridRegionLinkCount(uint8_t region);
bool NavGridRegionLink(uint8_t region, int32_t index, TesselBuildingInfo_c** building, uint8_t* reached);

// ---- Calls, for the tests of the grid's users ----------------------------------------------------
struct NavGridRecord_t {
  int32_t m_iCreates = 0;
  int32_t m_iClears = 0;
  int32_t m_iBuilds = 0;
  int32_t m_iFrees = 0;
};
NavGridRecord_t& GetNavGridRecord();
