// LandGrid.cpp -- the grid's uses, and the height queries through the current world's patches.
#include "HXWorld/LandGrid.h"

#include <cmath>
#include <cstring>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "core/FloatToInt.h"
#include "core/Memory.h"
#include "core/Report.h"

namespace {

// Counts the uses of the one shared cell grid and answers height, slope and flag queries in world
// cells. A query first tests the cell against the current world, then divides by kPatchCells for
// the patch and takes the remainder for the cell inside it. The free height functions take a
// patch, read it and give it back within the call, while LandPatchRef_t keeps its patch between
// calls so that walks over neighbouring cells rarely take a new one. The free flag functions use
// the world only for its bounds and read the grid itself.
constexpr int32_t kPatchCells = TesselLandObject_c::kCells;
constexpr float kHeightUnit = 0.0625f;  // a raw height step in world units

int32_t g_iLandGridUses = 0;

// The cells of the current world along x and z; false without a world.
bool WorldCells(int32_t* cellsX, int32_t* cellsZ) {
  if (!g_pTesselWorld) return false;
  *cellsX = g_pTesselWorld->m_aiGridSize[0] * kPatchCells;
  *cellsZ = g_pTesselWorld->m_aiGridSize[2] * kPatchCells;
  return true;
}

// Must pass before any division into patches: integer division truncates toward zero, so cell -1
// would otherwise land in patch 0 with remainder -1.
bool InWorld(int32_t cx, int32_t cz) {
  int32_t cellsX, cellsZ;
  return WorldCells(&cellsX, &cellsZ) && cx >= 0 && cz >= 0 && cx < cellsX && cz < cellsZ;
}

// The raw height of a cell read through its patch; 0 outside the world or without a patch.
int16_t CellHeightThroughPatch(int32_t cx, int32_t cz) {
  if (!InWorld(cx, cz)) return 0;
  TesselLandObject_c* patch = g_pTesselWorld->GetLandObjectAt(cx / kPatchCells, cz / kPatchCells);
  if (!patch) return 0;
  const LandCell_t* cell = patch->Cell(cx % kPatchCells, cz % kPatchCells);
  const int16_t height = cell ? cell->m_iHeight : 0;
  // The cell belongs to the patch, so its height is copied out before the patch goes back; false
  // says nothing was changed.
  g_pTesselWorld->ReleaseLandObject(patch, false);
  return height;
}

// A coordinate as a walk of cells can use: NaN as 0, negatives raised to 0, far values kept
// far outside every grid yet finite.
float GroundCoordinate(float v) {
  // Written as a negated test because every comparison with NaN is false, which sends NaN down
  // this branch too.
  if (!(v > 0.0f)) return 0.0f;
  // The cap keeps the later conversion to int32_t, and the + 1 for the neighbouring cell, in
  // range.
  return v < 1.0e9f ? v : 1.0e9f;
}

}  // namespace

void LandGridAlloc(int32_t cellsX, int32_t cellsZ) {
  if (g_ppLandGridRows) {
    // A further use shares the cells as they are; they are not zeroed again.
    if (cellsX != g_iLandGridRowLength || cellsZ != g_iLandGridRowCount)
      FatalError("LandGridAlloc: a grid of %d x %d cells asked for while the grid of %d x %d cells is in use",
                 cellsX, cellsZ, g_iLandGridRowLength, g_iLandGridRowCount);
    ++g_iLandGridUses;
    return;
  }
  g_iLandGridRowLength = cellsX;
  g_iLandGridRowCount = cellsZ;
  g_ppLandGridRows = static_cast<void**>(MemAlloc(sizeof(void*) * size_t(cellsZ)));
  for (int32_t row = 0; row < cellsZ; ++row) {
    g_ppLandGridRows[row] = MemAlloc(sizeof(LandCell_t) * size_t(cellsX));
    std::memset(g_ppLandGridRows[row], 0, sizeof(LandCell_t) * size_t(cellsX));
  }
  g_iLandGridUses = 1;
}

void LandGridRelease() {
  // The count never goes below 0, so a release without a use does nothing.
  if (g_iLandGridUses > 0 && --g_iLandGridUses == 0) LandGridFree();
}

int32_t LandGridUseCount() { return g_iLandGridUses; }

void LandGetCornerHeights(int16_t* out, float x, float z) {
  const int32_t cx = FloatToInt(std::floor(x)), cz = FloatToInt(std::floor(z));
  // Each patch is taken once for the corners that lie in it.
  TesselLandObject_c* taken[4] = {};
  int count = 0;
  const int32_t corners[4][2] = {{cx, cz}, {cx + 1, cz}, {cx, cz + 1}, {cx + 1, cz + 1}};
  for (int k = 0; k < 4; ++k) {
    out[k] = 0;
    const int32_t px = corners[k][0], pz = corners[k][1];
    if (!InWorld(px, pz)) continue;
    TesselLandObject_c* patch = nullptr;
    for (int t = 0; t < count && !patch; ++t)
      if (taken[t]->m_iTileX == px / kPatchCells && taken[t]->m_iTileZ == pz / kPatchCells) patch = taken[t];
    if (!patch) {
      patch = g_pTesselWorld->GetLandObjectAt(px / kPatchCells, pz / kPatchCells);
      if (!patch) continue;
      taken[count++] = patch;
    }
    if (const LandCell_t* cell = patch->Cell(px % kPatchCells, pz % kPatchCells)) out[k] = cell->m_iHeight;
  }
  for (int t = 0; t < count; ++t) g_pTesselWorld->ReleaseLandObject(taken[t], false);
}

float LandGetHeight(float x, float z) {
  // Minus infinity and NaN would otherwise be raised to 0 and read the land's first cells.
  if (!std::isfinite(x) || !std::isfinite(z)) return 0.0f;
  x = GroundCoordinate(x);
  z = GroundCoordinate(z);
  int16_t h[4];
  LandGetCornerHeights(h, x, z);
  const float fx = x - std::floor(x), fz = z - std::floor(z);
  // Blends along x on both rows, then along z. Raw heights 16, 32, 16, 32 at fx = 0.25 give 20 on
  // either row, so 20 x 0.0625 = 1.25 units.
  return (((1.0f - fx) * h[0] + fx * h[1]) * (1.0f - fz) + ((1.0f - fx) * h[2] + fx * h[3]) * fz) *
         kHeightUnit;
}

float LandCellHeight(int32_t cx, int32_t cz) { return CellHeightThroughPatch(cx, cz) * kHeightUnit; }

// The cell is split along the diagonal from p00 to p11, and the points are ordered so that both
// normals point up. Flat ground gives 1; a rise of 1 unit along x over the cell gives about 0.707.
// Corners beyond the world enter as height 0.
float LandCellSlope(int32_t cx, int32_t cz) {
  const float h00 = LandCellHeight(cx, cz), h10 = LandCellHeight(cx + 1, cz);
  const float h01 = LandCellHeight(cx, cz + 1), h11 = LandCellHeight(cx + 1, cz + 1);
  const float x0 = float(cx), x1 = float(cx + 1), z0 = float(cz), z1 = float(cz + 1);
  const D3DXVECTOR3 p00(x0, h00, z0), p10(x1, h10, z0), p01(x0, h01, z1), p11(x1, h11, z1);
  D3DXPLANE first, second;
  D3DXPlaneFromPoints(&first, &p10, &p00, &p11);
  D3DXPlaneNormalize(&first, &first);
  D3DXPlaneFromPoints(&second, &p00, &p01, &p11);
  D3DXPlaneNormalize(&second, &second);
  return first.b > second.b ? first.b : second.b;
}

D3DXVECTOR4 LandGetCentreHeight() {
  if (!g_pTesselWorld) return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  const float cx = float(g_pTesselWorld->m_aiGridSize[0] * g_pTesselWorld->m_aiTileSize[0]) * 0.5f;
  const float cz = float(g_pTesselWorld->m_aiGridSize[2] * g_pTesselWorld->m_aiTileSize[2]) * 0.5f;
  return D3DXVECTOR4(cx, LandGetHeight(cx, cz), cz, 1.0f);
}

bool LandPatchRef_t::Select(int32_t cx, int32_t cz) {
  // A cell outside leaves the held patch in place; only a move to another patch inside the world
  // releases it.
  if (!InWorld(cx, cz)) return false;
  const int32_t px = cx / kPatchCells, pz = cz / kPatchCells;
  if (m_pPatch && px == m_iPatchX && pz == m_iPatchZ) return true;
  Release();
  m_pPatch = g_pTesselWorld->GetLandObjectAt(px, pz);
  if (!m_pPatch) return false;
  m_iPatchX = px;
  m_iPatchZ = pz;
  m_bModified = 0;
  return true;
}

void LandPatchRef_t::Release() {
  // Without a world there is nobody to give the patch to, and the pointer is only dropped.
  if (m_pPatch && g_pTesselWorld) g_pTesselWorld->ReleaseLandObject(m_pPatch, m_bModified != 0);
  m_pPatch = nullptr;
  m_iPatchX = m_iPatchZ = -1;
  m_bModified = 0;
}

// Valid only straight after a Select of the same cell that returned true; the remainder alone does
// not tell which patch is meant.
LandCell_t* LandPatchRef_t::HeldCell(int32_t cx, int32_t cz) const {
  return m_pPatch->Cell(cx % kPatchCells, cz % kPatchCells);
}

float LandPatchRef_t::GetCellHeight(int32_t cx, int32_t cz) {
  if (!Select(cx, cz)) {
    int32_t cellsX, cellsZ;
    if (!WorldCells(&cellsX, &cellsZ)) return 0.0f;
    // Cell -3 becomes 0, for example. Select also fails for an inner cell without a patch;
    // clamping leaves that cell as it is, and the second Select then ends in 0.
    cx = cx < 0 ? 0 : (cx > cellsX - 1 ? cellsX - 1 : cx);
    cz = cz < 0 ? 0 : (cz > cellsZ - 1 ? cellsZ - 1 : cz);
    if (!Select(cx, cz)) return 0.0f;
  }
  const LandCell_t* cell = HeldCell(cx, cz);
  return cell ? cell->m_iHeight * kHeightUnit : 0.0f;
}

void LandPatchRef_t::SetCellHeight(int32_t cx, int32_t cz, float h) {
  if (!Select(cx, cz)) return;
  LandCell_t* cell = HeldCell(cx, cz);
  if (!cell) return;
  // Heights are stored in sixteenths: 1.3 becomes 20.8, is cut to 20 and reads back as 1.25.
  int32_t raw = FloatToInt(h * 16.0f);
  raw = raw < INT16_MIN ? INT16_MIN : (raw > INT16_MAX ? INT16_MAX : raw);
  cell->m_iHeight = static_cast<int16_t>(raw);
  // Release passes this mark on to the world. It covers the whole patch, so one written height is
  // enough to set it.
  m_bModified = 1;
}

uint8_t LandPatchRef_t::GetCellByte(int32_t cx, int32_t cz) {
  if (!Select(cx, cz)) return 0;
  const LandCell_t* cell = HeldCell(cx, cz);
  return cell ? cell->m_uCellByte : 0;
}

void LandPatchRef_t::SetCellByte(int32_t cx, int32_t cz, uint8_t value) {
  if (!Select(cx, cz)) return;
  if (LandCell_t* cell = HeldCell(cx, cz)) cell->m_uCellByte = value;
}

uint8_t LandPatchRef_t::GetCellFlags(int32_t cx, int32_t cz) {
  if (!Select(cx, cz)) return 0;
  const LandCell_t* cell = HeldCell(cx, cz);
  return cell ? cell->m_aLevelData[2] : 0;
}

void LandPatchRef_t::SetCellFlags(int32_t cx, int32_t cz, uint8_t value) {
  if (!Select(cx, cz)) return;
  if (LandCell_t* cell = HeldCell(cx, cz)) cell->m_aLevelData[2] = value;
}

float LandPatchRef_t::GetHeight(float x, float z) {
  x = GroundCoordinate(x);
  z = GroundCoordinate(z);
  const int32_t ix = FloatToInt(x), iz = FloatToInt(z);
  const float fx = x - float(ix), fz = z - float(iz);
  const float a = GetCellHeight(ix, iz), b = GetCellHeight(ix, iz + 1), c = GetCellHeight(ix + 1, iz);
  // Dividing by the sum of the weights 1, fz and fx makes this a true mean. With a = b = 2, c = 5,
  // fx = 0.5 and fz = 0 it gives 4.5 / 1.5 = 3, where LandGetHeight's blend would give 3.5.
  return (a + fz * b + fx * c) / (1.0f + fx + fz);
}

uint8_t LandCellGetFlags(int32_t cx, int32_t cz) {
  if (!InWorld(cx, cz)) return 0;
  const LandCell_t* cell = LandGridCell(cx, cz);
  return cell ? cell->m_aLevelData[2] : 0;
}

uint8_t LandCellFlags(float x, float z) {
  // Compared as floats first: a huge coordinate lies outside any land and converts to no cell.
  constexpr float kFar = 1.0e6f;
  if (!(std::fabs(x) < kFar) || !(std::fabs(z) < kFar)) return 0;
  // floor keeps -0.5 in cell -1, outside the land; a bare cast would move it into cell 0.
  return LandCellGetFlags(static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(z)));
}

uint8_t* LandCellFlagsPtr(int32_t cx, int32_t cz) {
  static uint8_t s_uOutside = 0;
  LandCell_t* cell = InWorld(cx, cz) ? LandGridCell(cx, cz) : nullptr;
  if (cell) return &cell->m_aLevelData[2];
  s_uOutside = 0;
  return &s_uOutside;
}

bool LandCellIsRoad(LandPatchRef_t& ref, int32_t x, int32_t z) {
  constexpr uint8_t kCurrentRoad = 0x02;
  const int32_t cells[4][2] = {{x, z}, {x, z - 1}, {x - 1, z}, {x - 1, z - 1}};
  for (const auto& c : cells)
    if (InWorld(c[0], c[1]) && (ref.GetCellFlags(c[0], c[1]) & kCurrentRoad)) return true;
  return false;
}
