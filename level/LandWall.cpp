// LandWall.cpp -- walls and gates: the wall commands, the wall grid, its line and its pieces.
#include "level/LandWall.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "HXWorld/LandGrid.h"
#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LandRegion.h"
#include "level/LandSettings.h"
#include "level/LevelBuild.h"
#include "scene/ModuleScene.h"
#include "scene/SceneObject.h"
#include "scene/SceneWorld.h"

// Builds a wall around the scene objects of a region. The wall commands fill the piece table and
// the cell size, usually from the script LandWallBuild runs; the build then lays a grid over the
// region, marks the cells under objects and reduces the rest to a one-cell line. A walk along that
// line first averages the ground height, then a second one cuts gates. Finally each line cell
// picks a piece by its neighbours, and the piece is run as a building. Grid, piece table and gate
// counter are shared globals, so the steps depend on this order.
float g_fLandWallCellSize = 27.0f;
int32_t g_iLandWallCurrentPiece = 0;
int32_t g_iLandWallGatesToCut = 0;
LandWall_c* g_pLandCurrentWall = nullptr;

namespace {
constexpr float kDegreesToRadians = 0.01745329238474369f;
constexpr float kRadiansToDegrees = 57.2957763671875f;
// Cells added on each side of the region, so that the line has room to pass around objects
// standing at its edge.
constexpr int32_t kMarginCells = 8;
constexpr int32_t kTileCells = 16;

// The masks of the sixteen pieces, by the piece numbers of the commands.
LandWallPiece_t g_aPieces[kLandWallPieces] = {
    {0x082, 0x009, {}, 0.0f}, {0x082, 0x124, {}, 0.0f}, {0x028, 0x1C0, {}, 0.0f}, {0x028, 0x007, {}, 0.0f},
    {0x00A, 0x001, {}, 0.0f}, {0x00A, 0x1FE, {}, 0.0f}, {0x022, 0x004, {}, 0.0f}, {0x022, 0x1FB, {}, 0.0f},
    {0x088, 0x040, {}, 0.0f}, {0x088, 0x1BF, {}, 0.0f}, {0x0A0, 0x100, {}, 0.0f}, {0x0A0, 0x0FF, {}, 0.0f},
    {0x082, 0x009, {}, 0.0f}, {0x082, 0x124, {}, 0.0f}, {0x028, 0x1C0, {}, 0.0f}, {0x028, 0x007, {}, 0.0f},
};

struct Grid_t {
  int32_t m_iRows = 0, m_iColumns = 0;
  float m_fOriginX = 0.0f, m_fOriginZ = 0.0f, m_fCellSize = 27.0f;
  std::vector<int32_t> m_Cells;
  bool Contains(int32_t row, int32_t column) const {
    return row >= 0 && column >= 0 && row < m_iRows && column < m_iColumns;
  }
  // Unchecked: the caller must know the cell is in the grid. Get is the form for neighbours, since
  // it reads anything beyond the edge as outside.
  int32_t& At(int32_t row, int32_t column) { return m_Cells[static_cast<size_t>(row) * m_iColumns + column]; }
  int32_t Get(int32_t row, int32_t column) const {
    return Contains(row, column) ? m_Cells[static_cast<size_t>(row) * m_iColumns + column]
                                 : LAND_WALL_OUTSIDE;
  }
};
Grid_t g_Grid;

// Gates count as line, so the contour walk passes over those already cut and a piece next to a
// gate still sees the wall continue.
bool IsLine(int32_t state) { return state == LAND_WALL_LINE || state == LAND_WALL_GATE; }

// The 3 x 3 neighbourhood mask of the cells meeting the test: bit 3 (r + dr + 1) + (dc + 1).
template <typename Test_T>
uint32_t NeighbourMask(int32_t row, int32_t column, Test_T test) {
  uint32_t mask = 0;
  for (int32_t dr = -1; dr <= 1; ++dr)
    for (int32_t dc = -1; dc <= 1; ++dc)
      if (test(g_Grid.Get(row + dr, column + dc))) mask |= 1u << (3 * (dr + 1) + (dc + 1));
  return mask;
}

// Adding 1 to the index turns one way and adding 3 (mod 4) the other; the contour walk relies on
// this cyclic order.
const int32_t kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // (column, row)

// The wall commands.
class WallCommand_c : public ConsoleCommand_c {
 public:
  WallCommand_c(const char* name, const char* signature, const char* help, int32_t piece)
      : ConsoleCommand_c(name, signature), m_iPiece(piece) {
    m_pHelp = help;
  }
  // The piece commands select the piece that later "wall_mesh" calls add to, and store its angle
  // in radians. A new mesh goes to the front of the list, so DrawMesh meets the newest first.
  void Execute(const ConArgs_c& args, bool&) override {
    if (m_iPiece >= 0) {
      g_iLandWallCurrentPiece = m_iPiece;
      g_aPieces[m_iPiece].m_fAngle = args.GetFloat(0) * kDegreesToRadians;
      return;
    }
    if (m_iPiece == kCellSize) {
      // A size of 0 or below would make the grid unbounded: the old size stays.
      const float size = args.GetFloat(0);
      if (std::isfinite(size) && size > 0.0f)
        g_fLandWallCellSize = size;
      else
        Warning("Landscape warning: wall cell size %g refused, %g kept [wall_cell_size]", size,
                g_fLandWallCellSize);
      return;
    }
    LandWallMesh_t mesh;
    mesh.m_szName = args.GetString(0);
    mesh.m_fProbability = args.GetFloat(1);
    auto& list = g_aPieces[g_iLandWallCurrentPiece].m_Meshes;
    list.insert(list.begin(), mesh);
  }
  static constexpr int32_t kCellSize = -1;
  static constexpr int32_t kMesh = -2;

 private:
  int32_t m_iPiece;
};

constexpr const char* kPieceHelp = "starts specified wallcell mesh";
WallCommand_c g_aWallCommands[] = {
    {"wall_cell_size", "n", "defines cell size", WallCommand_c::kCellSize},
    {"wall_mesh", "sn", "describes wall mesh. Name and probability.", WallCommand_c::kMesh},
    {"WALL_GATE_VERTICAL", "n", kPieceHelp, 0},
    {"WALL_GATE_VERTICAL_INVERSE", "n", kPieceHelp, 1},
    {"WALL_GATE_HORIZONTAL", "n", kPieceHelp, 2},
    {"WALL_GATE_HORIZONTAL_INVERSE", "n", kPieceHelp, 3},
    {"WALL_UPPER_LEFT", "n", kPieceHelp, 4},
    {"WALL_UPPER_LEFT_INVERSE", "n", kPieceHelp, 5},
    {"WALL_UPPER_RIGHT", "n", kPieceHelp, 6},
    {"WALL_UPPER_RIGHT_INVERSE", "n", kPieceHelp, 7},
    {"WALL_LOWER_LEFT", "n", kPieceHelp, 8},
    {"WALL_LOWER_LEFT_INVERSE", "n", kPieceHelp, 9},
    {"WALL_LOWER_RIGHT", "n", kPieceHelp, 10},
    {"WALL_LOWER_RIGHT_INVERSE", "n", kPieceHelp, 11},
    {"WALL_VERTICAL", "n", kPieceHelp, 12},
    {"WALL_VERTICAL_INVERSE", "n", kPieceHelp, 13},
    {"WALL_HORIZONTAL", "n", kPieceHelp, 14},
    {"WALL_HORIZONTAL_INVERSE", "n", kPieceHelp, 15},
};

// Marks the cells covered by objects of the classes of the mask in the tiles the rectangle
// touches.
void MarkObjects(uint32_t classMask, float x0, float z0, float x1, float z1) {
  if (!g_pSceneWorld) return;
  const int32_t lastTileX = std::max(g_LevelBuild.m_iWidth / kTileCells - 1, 0);
  const int32_t lastTileZ = std::max(g_LevelBuild.m_iHeight / kTileCells - 1, 0);
  const auto tile = [](float v, int32_t last) {
    return std::clamp(static_cast<int32_t>(std::floor(v / static_cast<float>(kTileCells))), 0, last);
  };
  // The rectangle is widened to whole tiles: with x0 = 20 and x1 = 100 the tiles are 1 to 6, so
  // objects from 16 up to 112 count. An object only partly in that span is still marked over its
  // whole box.
  const float tx0 = static_cast<float>(tile(x0, lastTileX) * kTileCells);
  const float tz0 = static_cast<float>(tile(z0, lastTileZ) * kTileCells);
  const float tx1 = static_cast<float>((tile(x1, lastTileX) + 1) * kTileCells);
  const float tz1 = static_cast<float>((tile(z1, lastTileZ) + 1) * kTileCells);
  const float cell = g_Grid.m_fCellSize;
  for (int index = 0; index < 32; ++index) {
    if (!(classMask & (1u << index))) continue;
    for (QLink_T<0>* link = g_pSceneWorld->m_apClassLists[index]; link; link = link->m_pNext) {
      const auto* object = static_cast<SceneObject_c*>(link);
      if (!object->m_pBox) continue;
      const BoundingBox_t& box = *object->m_pBox;
      if (box.max.x < tx0 || box.min.x >= tx1 || box.max.z < tz0 || box.min.z >= tz1) continue;
      // Rounds down for the first cell, while hi rounds up for the exclusive end: with origin 0
      // and cell 27, a box from 30 to 60 gives 1 and 3, so cells 1 and 2. Both clamp before the
      // cast, because converting a float beyond the int range is undefined.
      const auto lo = [cell](float v, float origin) {
        return static_cast<int32_t>(std::clamp((v - origin) / cell, -1.0f, 1e6f));
      };
      const auto hi = [cell](float v, float origin) {
        return static_cast<int32_t>(std::clamp(std::ceil((v - origin) / cell), -1.0f, 1e6f));
      };
      LandWallGridFillRect(lo(box.min.x, g_Grid.m_fOriginX), lo(box.min.z, g_Grid.m_fOriginZ),
                           hi(box.max.x, g_Grid.m_fOriginX), hi(box.max.z, g_Grid.m_fOriginZ),
                           LAND_WALL_OCCUPIED);
    }
  }
}

struct HeightSum_t {
  int32_t m_iFirstColumn = -1, m_iFirstRow = -1;
  int32_t m_iCount = 0;
  double m_dSum = 0.0;
};

// Contour visitor that ends the walk on the return to its first cell, which is not added twice.
// m_iCount is then the length of one lap, and LandWallBuild uses it both for the mean height and
// to space the gates.
bool SumHeights(int32_t column, int32_t row, void* context) {
  auto* sum = static_cast<HeightSum_t*>(context);
  if (sum->m_iCount > 0 && column == sum->m_iFirstColumn && row == sum->m_iFirstRow) return false;
  if (sum->m_iCount == 0) {
    sum->m_iFirstColumn = column;
    sum->m_iFirstRow = row;
  }
  ++sum->m_iCount;
  sum->m_dSum += LandWallCellHeight(column, row);
  return true;
}

struct GateWalk_t {
  int32_t m_iPeriod = 0;
  int32_t m_iPhase = 1;
  int32_t m_iBudget = 0;
  int32_t m_iCount = 0;
  int32_t m_iCut = 0;
  bool m_bArmed = false;
};

// Contour visitor that cuts the gates. Every m_iPeriod cells it arms itself, and it stays armed
// until a straight cell comes, so a gate due at a corner moves on to the next straight run.
bool CutGate(int32_t column, int32_t row, void* context) {
  auto* walk = static_cast<GateWalk_t*>(context);
  if (g_iLandWallGatesToCut <= 0) return false;
  // A period of 0 (fewer cells than gates) arms every cell.
  if (walk->m_iPeriod == 0 || walk->m_iPhase % walk->m_iPeriod == 0) walk->m_bArmed = true;
  ++walk->m_iPhase;
  // Both neighbours on one axis must be plain line. A gate there fails the test, so two gates
  // never sit side by side along the same run.
  const bool straight =
      (g_Grid.Get(row, column - 1) == LAND_WALL_LINE && g_Grid.Get(row, column + 1) == LAND_WALL_LINE) ||
      (g_Grid.Get(row - 1, column) == LAND_WALL_LINE && g_Grid.Get(row + 1, column) == LAND_WALL_LINE);
  if (straight && walk->m_bArmed && g_Grid.Get(row, column) != LAND_WALL_GATE) {
    g_Grid.At(row, column) = LAND_WALL_GATE;
    --g_iLandWallGatesToCut;
    ++walk->m_iCut;
    walk->m_bArmed = false;
    walk->m_iBudget = 2 * walk->m_iCount;
  }
  // Each cut refills the budget to two laps, so the walk gives up only after two laps without a
  // new gate. With a line of 40 cells and no straight one, it ends on the 80th visit.
  return --walk->m_iBudget > 0;
}

// The mesh drawn from the piece's list, newest first; an empty name when none is drawn.
String256_c DrawMesh(const LandWallPiece_t& piece) {
  // The probabilities are weights relative to their sum and need not add up to 100. With weights
  // 30 and 70, newest first, a draw of 20 takes the first and 50 the second; exactly 30 fits both
  // ranges and goes to the first. An empty list gives the empty name.
  float total = 0.0f;
  for (const LandWallMesh_t& mesh : piece.m_Meshes) total += mesh.m_fProbability;
  const float r = LandRandomFloat(0.0f, total);
  float acc = 0.0f;
  for (const LandWallMesh_t& mesh : piece.m_Meshes) {
    if (acc <= r && r <= acc + mesh.m_fProbability) return mesh.m_szName;
    acc += mesh.m_fProbability;
  }
  return String256_c("");
}

void PutPiece(int32_t row, int32_t column, int32_t piece, float wallHeight) {
  const String256_c mesh = DrawMesh(g_aPieces[piece]);
  LandBuilding_c building;
  // The pieces take the wall's footprints and material.
  if (const LandWall_c* wall = g_pLandCurrentWall) {
    std::copy(std::begin(wall->m_afHeightCurve), std::end(wall->m_afHeightCurve), building.m_afHeightCurve);
    std::copy(std::begin(wall->m_afTextureCurve), std::end(wall->m_afTextureCurve),
              building.m_afTextureCurve);
    std::copy(std::begin(wall->m_aiHeightSize), std::end(wall->m_aiHeightSize), building.m_aiHeightSize);
    std::copy(std::begin(wall->m_aiTextureSize), std::end(wall->m_aiTextureSize), building.m_aiTextureSize);
    building.m_iHeightFade = wall->m_iHeightFade;
    building.m_iTextureFade = wall->m_iTextureFade;
    building.m_Material = wall->m_Material;
    building.LandBuildingEffect_c::m_szScriptTag = wall->LandBuildingEffect_c::m_szScriptTag;
    building.m_szPlaceTagPrefix = wall->m_szPlaceTagPrefix;
  }
  // The anchor is the cell's centre: with origin -216 and cell 27, column 3 lies at -216 + 81 +
  // 13.5 = -121.5. The height is the same for every piece, so the wall top does not follow the
  // ground.
  const float cell = g_Grid.m_fCellSize;
  building.m_vAnchor =
      D3DXVECTOR4(g_Grid.m_fOriginX + static_cast<float>(column) * cell + cell * 0.5f, wallHeight,
                  g_Grid.m_fOriginZ + static_cast<float>(row) * cell + cell * 0.5f, 1.0f);
  building.m_fRadius = 0.0f;
  building.m_fAngle = g_aPieces[piece].m_fAngle * kRadiansToDegrees;
  building.m_fAngleSpread = 0.0f;
  building.m_fScale = 1.0f;
  building.m_fScaleSpread = 0.0f;
  // Sets bit 0 and clears bit 1, leaving the other flags at the building's defaults.
  building.m_uFlags = (building.m_uFlags | 1u) & ~2u;
  building.m_uDropMethod = LAND_DROP_FLATTEN;
  building.m_bGravity = 0;
  building.m_szName = mesh.Get();
  building.m_bGrounded = 0;
  building.m_aiFlags[1] = 1;
  building.m_uFlatten = 1;
  // Has to follow the copy from the wall above, whose tag prefix it replaces for gate cells.
  if (g_Grid.Get(row, column) == LAND_WALL_GATE) building.m_szPlaceTagPrefix = "gate1";
  if (mesh.Get()[0]) LandBuildingRunScript(&building, mesh.Get());
}
}  // namespace

// An index outside the table gets the nearest end piece, so the reference is valid for any
// argument.
LandWallPiece_t& LandWallPiece(int32_t index) { return g_aPieces[std::clamp(index, 0, kLandWallPieces - 1)]; }

// Every cell starts as line, and LandWallClassify later takes away what is not. The old grid is
// freed before the size check, so a refused size leaves an empty grid in which every cell reads as
// outside.
bool LandWallGridAlloc(int32_t rows, int32_t columns) {
  LandWallGridFree();
  if (rows < 1 || columns < 1 || rows > kLandWallGridSideMax || columns > kLandWallGridSideMax) return false;
  g_Grid.m_iRows = rows;
  g_Grid.m_iColumns = columns;
  g_Grid.m_Cells.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), LAND_WALL_LINE);
  return true;
}

void LandWallGridFree() {
  g_Grid.m_Cells = {};
  g_Grid.m_iRows = g_Grid.m_iColumns = 0;
}

int32_t LandWallGridRows() { return g_Grid.m_iRows; }
int32_t LandWallGridColumns() { return g_Grid.m_iColumns; }
int32_t LandWallGridCell(int32_t row, int32_t column) { return g_Grid.Get(row, column); }
void LandWallGridSetCell(int32_t row, int32_t column, int32_t state) {
  if (g_Grid.Contains(row, column)) g_Grid.At(row, column) = state;
}

// The ends x1 and z1 are exclusive. Clamping collapses a rectangle wholly off the grid to nothing,
// which lets MarkObjects pass cells from -1 up to a million.
void LandWallGridFillRect(int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t state) {
  x0 = std::clamp(x0, 0, g_Grid.m_iColumns);
  x1 = std::clamp(x1, 0, g_Grid.m_iColumns);
  z0 = std::clamp(z0, 0, g_Grid.m_iRows);
  z1 = std::clamp(z1, 0, g_Grid.m_iRows);
  for (int32_t z = z0; z < z1; ++z)
    for (int32_t x = x0; x < x1; ++x) g_Grid.At(z, x) = state;
}

void LandWallGridSetOrigin(float x, float z, float cellSize) {
  g_Grid.m_fOriginX = x;
  g_Grid.m_fOriginZ = z;
  g_Grid.m_fCellSize = cellSize;
}

// Finds the span between objects, not their outer box. x0 is the first column where an occupied
// run ends in some row, x1 the last column where one begins. With objects in columns 8-12 and
// 20-24 of a row, x0 = 12 and x1 = 20, so the gap between them is covered; z works the same way by
// rows. With nothing occupied, the starting values leave a 2 x 2 block near the far corner.
LandCellRect_t LandWallOccupiedBounds() {
  const int32_t rows = g_Grid.m_iRows, columns = g_Grid.m_iColumns;
  const auto ends = [](int32_t outer, int32_t a, int32_t b, bool byColumn) {
    for (int32_t i = 0; i < outer; ++i) {
      const int32_t ra = byColumn ? i : a, ca = byColumn ? a : i;
      const int32_t rb = byColumn ? i : b, cb = byColumn ? b : i;
      if (g_Grid.Get(ra, ca) != LAND_WALL_OCCUPIED && g_Grid.Get(rb, cb) == LAND_WALL_OCCUPIED) return true;
    }
    return false;
  };
  LandCellRect_t bounds{columns - 3, rows - 3, 0, 0};
  for (int32_t l = 1; l < columns - 1; ++l)
    if (ends(rows, l, l - 1, true)) {
      bounds.x0 = l - 1;
      break;
    }
  // The scan from the right stops above x0, so this is also the narrowest result it could give. A
  // single object in columns 8-12 ends up with x0 = 12 and x1 = 14.
  bounds.x1 = bounds.x0 + 2;
  for (int32_t c = columns - 2; c > bounds.x0; --c)
    if (ends(rows, c, c + 1, true)) {
      bounds.x1 = c + 1;
      break;
    }
  for (int32_t t = 1; t < rows - 1; ++t)
    if (ends(columns, t, t - 1, false)) {
      bounds.z0 = t - 1;
      break;
    }
  bounds.z1 = bounds.z0 + 2;
  for (int32_t b = rows - 2; b > bounds.z0; --b)
    if (ends(columns, b, b + 1, false)) {
      bounds.z1 = b + 1;
      break;
    }
  return bounds;
}

// Three passes turn the all-line grid into a ring. The first settles the border and the bounds,
// the second clears line cells that touch nothing but line or outside, and the third fills those
// that touch no outside. What remains touches both sides: 12 cells around a lone 2 x 2 block well
// away from the border.
void LandWallClassify(const LandCellRect_t& bounds) {
  const int32_t rows = g_Grid.m_iRows, columns = g_Grid.m_iColumns;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      int32_t& cell = g_Grid.At(r, c);
      if (cell == LAND_WALL_OCCUPIED) continue;
      // The border comes first, so no border cell remains line. The later passes and the contour
      // walk can then start one cell in and still find all eight neighbours in the grid.
      if (r == 0 || c == 0 || r == rows - 1 || c == columns - 1)
        cell = LAND_WALL_OUTSIDE;
      else if (bounds.x0 <= c && c < bounds.x1 && bounds.z0 <= r && r < bounds.z1)
        cell = LAND_WALL_INSIDE;
    }
  const auto inBounds = [&bounds](int32_t r, int32_t c) {
    return bounds.x0 <= c && c < bounds.x1 && bounds.z0 <= r && r < bounds.z1;
  };
  for (int32_t r = 1; r < rows - 1; ++r)
    for (int32_t c = 1; c < columns - 1; ++c) {
      if (g_Grid.At(r, c) != LAND_WALL_LINE || inBounds(r, c)) continue;
      const uint32_t around =
          NeighbourMask(r, c, [](int32_t s) { return s == LAND_WALL_LINE || s == LAND_WALL_OUTSIDE; });
      // Writing in place is harmless, as a cell turned to outside still passes the test for its
      // neighbours. The centre bit is forced on so that only the eight neighbours decide.
      if ((around | 0x10u) == 0x1FFu) g_Grid.At(r, c) = LAND_WALL_OUTSIDE;
    }
  for (int32_t r = 1; r < rows - 1; ++r)
    for (int32_t c = 1; c < columns - 1; ++c) {
      if (g_Grid.At(r, c) != LAND_WALL_LINE) continue;
      // Changing cells during this pass cannot affect later ones, because the test looks only for
      // outside cells and the pass creates none.
      if ((NeighbourMask(r, c, [](int32_t s) { return s == LAND_WALL_OUTSIDE; }) & ~0x10u) == 0)
        g_Grid.At(r, c) = LAND_WALL_INSIDE;
    }
}

// Follows the line by keeping to one side: each step first tries the direction one turn on from
// the last step, then straight ahead, then the other side, then back. It moves along rows and
// columns only, never diagonally. The visitor decides when to stop and sees a cell again whenever
// the walk passes it; the result is the number of moves made.
int32_t LandWallTraceContour(LandWallVisit_t visit, void* context) {
  const int32_t rows = g_Grid.m_iRows, columns = g_Grid.m_iColumns;
  int32_t row = -1, column = -1;
  for (int32_t r = rows - 2; r >= 1 && row < 0; --r)
    for (int32_t c = 1; c < columns - 1; ++c)
      if (g_Grid.At(r, c) == LAND_WALL_LINE) {
        row = r;
        column = c;
        break;
      }
  if (row < 0) return 0;
  // Ends the walk when a visitor never returns false. The product is taken in 64 bits so that a
  // large grid cannot overflow it.
  const int64_t stepLimit = 4 * static_cast<int64_t>(rows) * columns;
  // The start is in the last row that has line, at its lowest column, so neither the next row nor
  // the column before holds line. Beginning with the lower column makes the search turn past both
  // and set off along the line.
  int32_t d = 2;
  int32_t steps = 0;
  while (steps < stepLimit) {
    if (!visit(column, row, context)) break;
    int turns = 0;
    while (!IsLine(g_Grid.Get(row + kStep[d][1], column + kStep[d][0])) && turns < 4) {
      d = (d + 3) % 4;
      ++turns;
    }
    // A cell with no neighbour on the line: the walk has nowhere to go.
    if (turns == 4) break;
    column += kStep[d][0];
    row += kStep[d][1];
    if (!g_Grid.Contains(row, column)) break;
    ++steps;
    d = (d + 1) % 4;
  }
  return steps;
}

// Spaces the gates evenly from a random start: 40 cells and 4 gates give a period of 10, and a
// phase starting at 4 arms the 7th, 17th, 27th and 37th cells. gateCount only sets the spacing;
// the number cut is limited by g_iLandWallGatesToCut, which must be set beforehand.
int32_t LandWallCutGates(int32_t count, int32_t gateCount) {
  if (gateCount <= 0 || count <= 0) return 0;
  GateWalk_t walk;
  walk.m_iCount = count;
  walk.m_iPeriod = count / gateCount;
  walk.m_iPhase = walk.m_iPeriod == 0 ? 1
                                      : static_cast<int32_t>(RandomLcgIndex(
                                            g_LandRandom.State(), static_cast<uint32_t>(walk.m_iPeriod))) +
                                            1;
  walk.m_iBudget = 2 * count;
  LandWallTraceContour(CutGate, &walk);
  return walk.m_iCut;
}

// Finds the first piece whose required neighbours are all line and that has at least one of its
// inside neighbours inside or occupied. For a cell with line only above and below (0x082) and
// inside only to the left (bit 3), a gate gets piece 0 and a wall piece 12.
int32_t LandWallPieceFor(int32_t row, int32_t column) {
  const int32_t state = g_Grid.Get(row, column);
  if (!IsLine(state)) return -1;
  const uint32_t open = NeighbourMask(row, column, IsLine);
  const uint32_t inside =
      NeighbourMask(row, column, [](int32_t s) { return s == LAND_WALL_INSIDE || s == LAND_WALL_OCCUPIED; });
  // Plain line skips the gate pieces at the front of the table. The first match wins, so the
  // corner pieces are tried before the straight ones and the table order matters.
  for (int32_t i = state == LAND_WALL_GATE ? 0 : kLandWallFirstWallPiece; i < kLandWallPieces; ++i)
    if ((g_aPieces[i].m_uRequiredOpen & open) == g_aPieces[i].m_uRequiredOpen &&
        (g_aPieces[i].m_uAnyInside & inside))
      return i;
  return -1;
}

float LandWallCellHeight(int32_t column, int32_t row) {
  const float cell = g_Grid.m_fCellSize;
  const float x = g_Grid.m_fOriginX + static_cast<float>(column) * cell + cell * 0.5f;
  const float z = g_Grid.m_fOriginZ + static_cast<float>(row) * cell + cell * 0.5f;
  // The margin reaches beyond the map: its cells read the nearest cell of the map.
  const int32_t cx =
      std::clamp(static_cast<int32_t>(std::clamp(x, -1e6f, 1e6f)), 0, std::max(g_LevelBuild.m_iWidth - 1, 0));
  const int32_t cz = std::clamp(static_cast<int32_t>(std::clamp(z, -1e6f, 1e6f)), 0,
                                std::max(g_LevelBuild.m_iHeight - 1, 0));
  LandPatchRef_t patch;
  return patch.GetCellHeight(cx, cz);
}

void LandWallBuild(const char* name, float x0, float z0, float x1, float z1, int32_t gateCount) {
  if (!name || !name[0]) return;
  g_iLandWallGatesToCut = gateCount;
  // Must come before the script runs, since the script's own commands fill the lists again;
  // otherwise the pieces of an earlier wall would mix in.
  LandWallPiecesClear();
  ConsoleCommandCall("exec", name);
  // Read after the script, which may have set a new cell size.
  const float cell = g_fLandWallCellSize;
  const float margin = static_cast<float>(kMarginCells) * cell;
  // Rounded up so the grid covers both margins: a depth of 100 with cells of 27 gives (100 + 432)
  // / 27 = 19.7, so 20 rows.
  const double rows = std::ceil((static_cast<double>(z1) - z0 + 2.0 * margin) / cell);
  const double columns = std::ceil((static_cast<double>(x1) - x0 + 2.0 * margin) / cell);
  // Written as a negated "all in range" so that a NaN size is refused too, and checked while still
  // double, before the casts to int.
  if (!(rows >= 1.0 && columns >= 1.0 && rows <= kLandWallGridSideMax && columns <= kLandWallGridSideMax)) {
    Warning("Landscape warning: wall '%s' of %g x %g cells refused [LandWallBuild]", name, columns, rows);
    LandWallGridFree();
    return;
  }
  LandWallGridAlloc(static_cast<int32_t>(rows), static_cast<int32_t>(columns));
  // The origin has to be set before MarkObjects and the height walk, which both convert between
  // cells and land positions through it.
  LandWallGridSetOrigin(x0 - margin, z0 - margin, cell);
  MarkObjects(SceneMeshClassMaskGet(), x0, z0, x1, z1);
  LandWallClassify(LandWallOccupiedBounds());
  HeightSum_t heights;
  LandWallTraceContour(SumHeights, &heights);
  // No wall line: nothing to build (and no division by its length).
  if (heights.m_iCount == 0) return;
  const auto wallHeight = static_cast<float>(heights.m_dSum / heights.m_iCount);
  // Follows the height walk because it needs that walk's count, and precedes the loop below
  // because gate cells choose other pieces.
  LandWallCutGates(heights.m_iCount, gateCount);
  for (int32_t r = 1; r < g_Grid.m_iRows - 1; ++r)
    for (int32_t c = 1; c < g_Grid.m_iColumns - 1; ++c) {
      const int32_t piece = LandWallPieceFor(r, c);
      // A piece without meshes leaves a gap and uses up no random draw.
      if (piece < 0 || g_aPieces[piece].m_Meshes.empty()) continue;
      PutPiece(r, c, piece, wallHeight);
    }
}

// Copies the presets as they stand now, so a later preset command does not alter this wall. The
// material's arguments start at 5 and the texture footprint resumes at 16.
void LandWall_c::Setup(const ConArgs_c& args) {
  std::copy(std::begin(g_aLandPresets[kLandPresetHeight].m_afValues),
            std::end(g_aLandPresets[kLandPresetHeight].m_afValues), m_afHeightCurve);
  std::copy(std::begin(g_aLandPresets[kLandPresetTexture].m_afValues),
            std::end(g_aLandPresets[kLandPresetTexture].m_afValues), m_afTextureCurve);
  m_szName = args.Count() > 0 ? args.GetString(0) : "";
  m_iGateCount = args.GetInt(1);
  m_aiHeightSize[0] = args.GetInt(2);
  m_aiHeightSize[1] = args.GetInt(3);
  m_iHeightFade = args.GetInt(4);
  m_Material.ReadArgs(args, 5);
  m_aiTextureSize[0] = args.GetInt(16);
  m_aiTextureSize[1] = args.GetInt(17);
  m_iTextureFade = args.GetInt(18);
}

void LandWall_c::Exec() {
  const LandCellRect_t rect = LandRegionGetCurrentCellRect();
  // PutPiece reads the wall through this global. Saving and restoring it lets a wall run inside
  // another's script without taking the outer one's place, and leaves no pointer behind after
  // Exec.
  LandWall_c* outer = g_pLandCurrentWall;
  g_pLandCurrentWall = this;
  LandWallBuild(m_szName.Get(), static_cast<float>(rect.x0), static_cast<float>(rect.z0),
                static_cast<float>(rect.x1), static_cast<float>(rect.z1), m_iGateCount);
  g_pLandCurrentWall = outer;
}

// Clears the meshes only. Masks and angles stay, so a piece keeps its last angle until its command
// runs again.
void LandWallPiecesClear() {
  for (LandWallPiece_t& piece : g_aPieces) piece.m_Meshes = {};
}

void LandWallRegisterCommands() {
  // A name already in the console is skipped, so calling this again registers nothing twice.
  for (WallCommand_c& command : g_aWallCommands)
    if (!ConsoleFindCommand(command.GetName())) ConsoleCommand_c::Register(&command, true);
}

// Puts the settings back to their starting values for the next use; the commands stay registered
// and the pieces keep their angles.
void LandWallShutdown() {
  LandWallGridFree();
  LandWallPiecesClear();
  g_fLandWallCellSize = 27.0f;
  g_iLandWallCurrentPiece = 0;
  g_iLandWallGatesToCut = 0;
}

LandEffect_c* LandNewWall() { return new LandWall_c; }
