// LandRoadMesh.cpp -- road meshes: the pieces, their tables and the batches laid over the road.
#include "level/LandRoadMesh.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "HXWorld/LandGrid.h"
#include "characters/NavGrid.h"
#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "level/LandBuilding.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LevelBuild.h"
#include "level/LevelLandGrid.h"
#include "scene/Mesh.h"
#include "scene/SceneMeshObject.h"

namespace {
constexpr uint8_t kRoadCellBits = kLandRoadClosedBit | kLandRoadCurrentBit;
constexpr uint8_t kNavBlocked = 0xFF;

// Each table owns the records that Register allocates, until LandRoadMeshTablesClear deletes them.
// Only the first g_iRoadMeshCount entries are valid; anything after them may be null or stale.
LandRoadMesh_c* g_apRoadMeshes[kLandRoadMeshRecords];
int32_t g_iRoadMeshCount = 0;
LandRoadMeshBorder_c* g_apRoadBorders[kLandRoadMeshRecords];
int32_t g_iRoadBorderCount = 0;

// The batch waiting for the road network.
struct Batch_t {
  bool m_bPending = false;
  int32_t m_iPass = 0;
  bool m_bGameplay = false;
  uint8_t m_bCoverage = 0;
  // Held by value, because g_LandRegion may have moved on by the time the batch is laid.
  LandRegionState_t m_Region;
};
Batch_t g_Batch;

// True for names ending in ".bld" in any letter case, so "hut.BLD" passes. Such a piece runs a
// building script instead of loading a mesh.
bool IsBuildingScript(const char* name) {
  const size_t length = std::strlen(name);
  if (length < 4) return false;
  const char* tail = name + length - 4;
  return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'b' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'l' &&
         std::tolower(static_cast<unsigned char>(tail[3])) == 'd';
}

bool OnMap(int32_t x, int32_t z) {
  return x >= 0 && z >= 0 && x < g_LevelBuild.m_iWidth && z < g_LevelBuild.m_iHeight;
}

// A road cell of the network, whether its link is closed yet or still being drawn.
bool IsRoadCell(int32_t x, int32_t z) { return OnMap(x, z) && (LandCellGetFlags(x, z) & kRoadCellBits) != 0; }

// Scales an extent and rounds it to whole cells: 1.5 at scale 2 gives 3.0 + 0.5, cut to 3. The
// lower bound of 1 matters because LandRoadMeshSimple_c::Exec advances its loops by this value and
// would never end on 0.
int32_t StepOf(float extent, float scale) {
  return std::clamp(static_cast<int32_t>(extent * scale + 0.5f), 1, kLandRoadMeshStepMax);
}

// Puts the piece with the object group it was registered with; the group is 0 again after.
bool PlaceWithGroup(LandRoadMeshSimple_c& piece, uint32_t group, int32_t x, int32_t z) {
  // The tag is global and must be set while PlacePiece runs. It goes back to 0 afterwards, not to
  // its earlier value, so a caller that needs the old tag has to save it.
  g_uLandBuilderGroupTag = group;
  const bool put = piece.PlacePiece(x, z);
  g_uLandBuilderGroupTag = 0;
  return put;
}

// Stores a copy, so the table does not depend on the lifetime of the effect that registered it. A
// full table gives a warning and drops the piece.
template <typename Record_T>
bool Register(const Record_T& effect, Record_T** table, int32_t* count, const char* what) {
  if (*count >= kLandRoadMeshRecords) {
    Warning("Landscape warning: %d %s pieces registered already, '%s' ignored", kLandRoadMeshRecords, what,
            effect.m_szName.Get());
    return false;
  }
  auto* record = new Record_T;
  record->CopyPieceFrom(effect);
  table[(*count)++] = record;
  return true;
}

void LayRoadPieces() {
  const LandCellRect_t rect = LandRoadCoverageRect();
  float total = 0.0f;
  for (int32_t i = 0; i < g_iRoadMeshCount; ++i) total += std::max(g_apRoadMeshes[i]->m_fWeight, 0.0f);
  NavGridSetLayer(0);
  // The 64-bit counters let a rectangle reach INT32_MAX without the increment overflowing. An
  // empty rectangle, with its minimum above its maximum, runs no iteration.
  for (int64_t z = rect.z0; z <= rect.z1; ++z) {
    for (int64_t x = rect.x0; x <= rect.x1; ++x) {
      const auto cx = static_cast<int32_t>(x), cz = static_cast<int32_t>(z);
      // A negative weight counts as 0, so a draw of r = 0 always ends the loop.
      int32_t index = 0;
      // Weighted choice by rejection: an even pick of a piece is kept only when r falls within its
      // weight. With weights 1 and 3 the total is 4; r = 2.5 rejects the first piece and draws
      // again, but accepts the second, which therefore comes up about three times as often.
      for (;;) {
        index = static_cast<int32_t>(
            RandomLcgIndex(g_LandRandom.State(), static_cast<uint32_t>(g_iRoadMeshCount)));
        const float r = LandRandomFloat(0.0f, total);
        if (r <= std::max(g_apRoadMeshes[index]->m_fWeight, 0.0f)) break;
      }
      // Tested after the draw, so every cell of the rectangle uses up random numbers, road or not.
      // Moving the test above the loop would change all later picks from the same generator.
      if (!IsRoadCell(cx, cz) || !NavGridCellFree(cx, cz)) continue;
      LandRoadMesh_c* piece = g_apRoadMeshes[index];
      if (!LandRoadAreaAllRoad(cx, cz, cx + piece->m_aiStep[0], cz + piece->m_aiStep[1])) {
        piece = nullptr;
        // The drawn piece does not fit here, so the first registered one that does is taken.
        // Weights play no part in this, and even a piece of weight 0 can be laid this way.
        for (int32_t i = 0; i < g_iRoadMeshCount && !piece; ++i) {
          LandRoadMesh_c* other = g_apRoadMeshes[i];
          if (LandRoadAreaAllRoad(cx, cz, cx + other->m_aiStep[0], cz + other->m_aiStep[1])) piece = other;
        }
      }
      if (!piece || !PlaceWithGroup(*piece, piece->m_uGroup, cx, cz)) continue;
      // Selected again after the placement, so the blocking below goes to layer 0 whatever layer
      // was left active.
      NavGridSetLayer(0);
      // Reserves the area so that later cells of this loop cannot overlap it: a 3 x 2 piece at
      // (10, 5) takes x 10..12 and z 5..6.
      LandRoadNavBlockRect(cx, cz, cx + piece->m_aiStep[0], cz + piece->m_aiStep[1]);
    }
  }
  // The blocks were only needed to keep pieces apart while laying, so the road cells of the
  // rectangle are freed again.
  LandRoadNavClearRoadCells(rect);
}

void LayBorderPieces() {
  // The work rectangle is used because bands lie outside the road: its 32 cells of margin cover
  // the 30 band levels.
  const LandCellRect_t rect = LandRoadWorkRect();
  for (int64_t z = rect.z0; z <= rect.z1; ++z) {
    for (int64_t x = rect.x0; x <= rect.x1; ++x) {
      const auto cx = static_cast<int32_t>(x), cz = static_cast<int32_t>(z);
      if (!OnMap(cx, cz)) continue;
      const int32_t band = (LandCellGetFlags(cx, cz) >> 2) & 0x1F;
      if (band == 0) continue;
      // Every border whose band and period match is put, so one cell can receive several pieces.
      // Nothing is reserved in the navigation grid for them.
      for (int32_t i = 0; i < g_iRoadBorderCount; ++i) {
        LandRoadMeshBorder_c* border = g_apRoadBorders[i];
        // A period below 1 puts the piece at every cell.
        const int32_t px = std::max(border->m_aiPeriod[0], 1), pz = std::max(border->m_aiPeriod[1], 1);
        // Both band limits are inclusive. The period counts from the map's origin, not from the
        // road: a period of 4 matches x = 0, 4, 8 and so on, which keeps pieces of separate roads
        // on one lattice.
        if (band < border->m_aiBand[0] || band > border->m_aiBand[1] || cx % px != 0 || cz % pz != 0)
          continue;
        // A piece wider than the cells left of the road starts at the map's edge, not beyond it.
        const int32_t bx =
            std::clamp(cx - border->m_aiStep[0] + 1, 0, std::max(g_LevelBuild.m_iWidth - 1, 0));
        // PlacePiece adds the step back to x: with a step of 4, cell 10 gives bx = 7 and a
        // position of 11, while cell 2 is clamped to bx = 0 and ends up at 4.
        PlaceWithGroup(*border, border->m_uGroup, bx, cz);
      }
    }
  }
}
}  // namespace

// The derived Setup methods call this first and go on from argument 26, so a new argument here
// would shift theirs.
void LandRoadMeshSimple_c::Setup(const ConArgs_c& args) {
  ReadArgs(args);
  m_bQuarterTurns = args.GetBool(24) ? 1 : 0;
  m_fSkipPercent = args.GetFloat(25);
}

// Copies field by field, so a new property must be added here or registered records keep its
// default. m_pSpawned is left out, so the record does not share the source's spawned object.
void LandRoadMeshSimple_c::CopyPieceFrom(const LandRoadMeshSimple_c& other) {
  m_iPass = other.m_iPass;
  m_bGameplay = other.m_bGameplay;
  m_szName = other.m_szName;
  m_uFlags = other.m_uFlags;
  m_uDropMethod = other.m_uDropMethod;
  m_uKind = other.m_uKind;
  m_bGravity = other.m_bGravity;
  m_fCustomHeight = other.m_fCustomHeight;
  std::copy(std::begin(other.m_aiHeightSize), std::end(other.m_aiHeightSize), m_aiHeightSize);
  std::copy(std::begin(other.m_afHeightCurve), std::end(other.m_afHeightCurve), m_afHeightCurve);
  m_iHeightFade = other.m_iHeightFade;
  m_Material = other.m_Material;
  std::copy(std::begin(other.m_aiTextureSize), std::end(other.m_aiTextureSize), m_aiTextureSize);
  std::copy(std::begin(other.m_afTextureCurve), std::end(other.m_afTextureCurve), m_afTextureCurve);
  m_iTextureFade = other.m_iTextureFade;
  m_fAngle = other.m_fAngle;
  m_fAngleSpread = other.m_fAngleSpread;
  m_fScale = other.m_fScale;
  m_fScaleSpread = other.m_fScaleSpread;
  m_szScriptTag = other.m_szScriptTag;
  m_bRegionCoverage = other.m_bRegionCoverage;
  m_bQuarterTurns = other.m_bQuarterTurns;
  m_fSkipPercent = other.m_fSkipPercent;
  // The steps are copied as they stand, which is why the registering Exec methods call
  // ComputeSteps before Register.
  m_aiStep[0] = other.m_aiStep[0];
  m_aiStep[1] = other.m_aiStep[1];
  // The extra fields are copied only when both sides are of the same derived kind; otherwise the
  // target keeps its own.
  if (const auto* road = dynamic_cast<const LandRoadMesh_c*>(&other)) {
    if (auto* self = dynamic_cast<LandRoadMesh_c*>(this)) {
      self->m_fWeight = road->m_fWeight;
      self->m_uGroup = road->m_uGroup;
    }
  }
  if (const auto* border = dynamic_cast<const LandRoadMeshBorder_c*>(&other)) {
    if (auto* self = dynamic_cast<LandRoadMeshBorder_c*>(this)) {
      std::copy(std::begin(border->m_aiBand), std::end(border->m_aiBand), self->m_aiBand);
      std::copy(std::begin(border->m_aiPeriod), std::end(border->m_aiPeriod), self->m_aiPeriod);
      self->m_uGroup = border->m_uGroup;
    }
  }
}

// Sizes the area from the bounding box at the mean scale. Scale spread and rotation are ignored,
// so a turned or enlarged piece can reach past its cells.
void LandRoadMeshSimple_c::ComputeSteps() {
  if (m_szName.Get()[0] == '\0') {
    m_aiStep[0] = m_aiStep[1] = -1;
    return;
  }
  BoundingBox_t box;
  if (IsBuildingScript(m_szName.Get())) {
    box = GetBuildingBounds(m_szName.Get());
  } else if (Mesh_c* mesh = MeshLock(m_szName.Get(), 0)) {
    box = mesh->GetBox();
    mesh->Release();
  } else {
    // A mesh that cannot be locked gets an empty box, which StepOf turns into a step of 1 x 1.
    box.min = box.max = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  m_aiStep[0] = StepOf(box.max.x - box.min.x, m_fScale);
  m_aiStep[1] = StepOf(box.max.z - box.min.z, m_fScale);
}

// Puts one piece for the area whose low corner is (x, z). The result tells LayRoadPieces whether
// to reserve that area. The order of the random draws is part of the result: changing it changes
// the generated map.
bool LandRoadMeshSimple_c::PlacePiece(int32_t x, int32_t z) {
  // A skipped piece counts as put: its area stays reserved.
  if (m_fSkipPercent > LandRandomFloat(0.0f, 100.0f)) return true;
  const float scale = std::clamp(m_fScale + LandRandomFloat(-m_fScaleSpread, m_fScaleSpread), 0.0f, 100.0f);
  float angle = m_fAngle;
  // Adds 0, 90, 180 or 270 degrees before the spread. This draw is made only when quarter turns
  // are on.
  if (m_bQuarterTurns) angle += static_cast<float>(RandomLcgIndex(g_LandRandom.State(), 4)) * 90.0f;
  angle = LandAngleNormalize(angle + LandRandomFloat(-m_fAngleSpread, m_fAngleSpread));
  // The whole step is added: x = 10 with a step of 4 stands at 14.
  const float px = static_cast<float>(x + m_aiStep[0]), pz = static_cast<float>(z + m_aiStep[1]);
  if (IsBuildingScript(m_szName.Get())) {
    const D3DXVECTOR4 position(px, 0.0f, pz, 1.0f);
    LandRoadMeshRunBuilding(*this, angle, scale, position);
    PaintFootprint(2, angle, scale, 0.0f, D3DXVECTOR3(px, 0.0f, pz));
    return true;
  }
  // The lock is held until the release at the end, so an early return in between would leak the
  // mesh.
  Mesh_c* mesh = MeshLock(m_szName.Get(), 0);
  LandPatchRef_t patch;
  bool put = true;
  D3DXMATRIX placement;
  if (mesh && level::LandGridAccepts(mesh)) {
    const D3DXVECTOR4 position(px, patch.GetHeight(static_cast<float>(x), static_cast<float>(z)), pz, 1.0f);
    BoundingBox_t box = mesh->GetBox();
    // Whatever the mesh has below its origin is left out of the box used for placing.
    box.min.y = std::max(box.min.y, 0.0f);
    // Put without an object: the land grid makes it.
    if (m_pSpawned) {
      m_pSpawned->Release();
      m_pSpawned = nullptr;
    }
    // When MeshPut refuses, nothing is painted or added, yet the piece still counts as put and its
    // area is reserved.
    if (MeshPut(angle, scale, box, position, &placement)) {
      PaintFootprint(2, angle, scale, 0.0f, D3DXVECTOR3(position.x, position.y, position.z));
      level::LandGridAddObject(m_szName.Get(), placement, m_bGravity != 0);
    }
  } else if (MeshSpawn()) {
    const D3DXVECTOR4 position(px, patch.GetHeight(static_cast<float>(x), static_cast<float>(z)), pz, 1.0f);
    if (MeshPut(angle, scale, GetGroundedBounds(), position, &placement))
      PaintFootprint(2, angle, scale, 0.0f, D3DXVECTOR3(position.x, position.y, position.z));
  } else {
    // The one failing case: no object could be spawned, so the caller leaves the area free for
    // later cells.
    put = false;
  }
  if (mesh) mesh->Release();
  return put;
}

// Tiles the road at once with this single piece, without the tables or the batch.
void LandRoadMeshSimple_c::Exec() {
  LandRoadLinkFinish();
  LandRoadSetCoverage(m_bRegionCoverage != 0);
  if (m_szName.Get()[0] == '\0') return;
  const LandCellRect_t rect = LandRoadCoverageRect();
  ComputeSteps();
  // The tiles lie on a fixed lattice from the rectangle's corner. They cannot overlap, so nothing
  // is reserved, and a tile with a single unfit cell is left out, not shifted.
  for (int64_t z = rect.z0; z <= rect.z1; z += m_aiStep[1]) {
    for (int64_t x = rect.x0; x <= rect.x1; x += m_aiStep[0]) {
      const auto cx = static_cast<int32_t>(x), cz = static_cast<int32_t>(z);
      if (LandRoadAreaAllRoad(cx, cz, cx + m_aiStep[0], cz + m_aiStep[1])) PlacePiece(cx, cz);
    }
  }
}

void LandRoadMesh_c::Setup(const ConArgs_c& args) {
  LandRoadMeshSimple_c::Setup(args);
  m_fWeight = args.GetFloat(26);
}

void LandRoadMesh_c::Exec() {
  if (m_szName.Get()[0] == '\0') return;
  ComputeSteps();
  // Remembered now because the piece is laid later, when the global tag no longer holds this
  // value.
  m_uGroup = g_uLandBuilderGroupTag;
  Register(*this, g_apRoadMeshes, &g_iRoadMeshCount, "road mesh");
}

void LandRoadMeshBorder_c::Setup(const ConArgs_c& args) {
  LandRoadMeshSimple_c::Setup(args);
  // The float arguments are cut toward zero, so 2.9 becomes 2.
  m_aiBand[0] = static_cast<int32_t>(args.GetFloat(26));
  m_aiBand[1] = static_cast<int32_t>(args.GetFloat(27));
  m_aiPeriod[0] = static_cast<int32_t>(args.GetFloat(28));
  m_aiPeriod[1] = static_cast<int32_t>(args.GetFloat(29));
}

void LandRoadMeshBorder_c::Exec() {
  if (m_szName.Get()[0] == '\0') return;
  ComputeSteps();
  m_uGroup = g_uLandBuilderGroupTag;
  Register(*this, g_apRoadBorders, &g_iRoadBorderCount, "road border");
}

void LandRoadMeshSet_c::Exec() {
  m_Region = g_LandRegion;
  // There is room for one batch only, so the one still waiting is laid before its data is
  // overwritten.
  LandRoadMeshesBuildPending();
  g_Batch.m_iPass = m_iPass;
  g_Batch.m_bGameplay = m_bGameplay;
  g_Batch.m_bCoverage = m_bRegionCoverage;
  g_Batch.m_Region = m_Region;
  g_Batch.m_bPending = true;
}

void LandRoadMeshRunBuilding(const LandRoadMeshSimple_c& effect, float angle, float scale,
                             const D3DXVECTOR4& position) {
  LandBuilding_c building;
  std::copy(std::begin(effect.m_afHeightCurve), std::end(effect.m_afHeightCurve), building.m_afHeightCurve);
  std::copy(std::begin(effect.m_afTextureCurve), std::end(effect.m_afTextureCurve),
            building.m_afTextureCurve);
  building.m_aiHeightSize[0] = effect.m_aiHeightSize[0];
  building.m_aiHeightSize[1] = effect.m_aiHeightSize[1];
  building.m_iHeightFade = effect.m_iHeightFade;
  building.m_szName = "";
  building.m_vAnchor = position;
  building.m_fRadius = 0.0f;
  // Angle and scale were already drawn by PlacePiece; the zero spreads keep the building from
  // varying them again.
  building.m_fAngle = angle;
  building.m_fAngleSpread = 0.0f;
  building.m_fScale = scale;
  building.m_fScaleSpread = 0.0f;
  building.m_uFlags = effect.m_uFlags & 3u;
  building.m_uDropMethod = effect.m_uDropMethod;
  building.m_bGravity = effect.m_bGravity;
  building.m_bGrounded = 1;
  building.m_aiFlags[1] = 0;
  building.m_uFlatten = 1;
  // A global switch, off only while the script runs. It is set to true afterwards, whatever it
  // held before.
  g_LandBuild.m_bCollisionRetry = false;
  LandBuildingRunScript(&building, effect.m_szName.Get());
  g_LandBuild.m_bCollisionRetry = true;
}

// The upper bounds are exclusive and an empty area passes. A cell off the map fails, so no tile
// hangs over the edge.
bool LandRoadAreaAllRoad(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  for (int32_t z = z0; z < z1; ++z)
    for (int32_t x = x0; x < x1; ++x)
      if (!IsRoadCell(x, z) || !NavGridCellFree(x, z)) return false;
  return true;
}

// Upper bounds are exclusive here too. Cells off the grid are skipped, and one navigation cell is
// written per land cell.
void LandRoadNavBlockRect(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  for (int32_t z = z0; z < z1; ++z)
    for (int32_t x = x0; x < x1; ++x) {
      if (x < 0 || z < 0) continue;
      if (uint8_t* cell = NavGridCell(x * kNavCellsPerLandCell, z * kNavCellsPerLandCell))
        *cell = kNavBlocked;
    }
}

// Unlike the two functions above, this takes inclusive bounds. Cells that are not road keep their
// state.
void LandRoadNavClearRoadCells(const LandCellRect_t& rect) {
  for (int64_t z = rect.z0; z <= rect.z1; ++z)
    for (int64_t x = rect.x0; x <= rect.x1; ++x) {
      const auto cx = static_cast<int32_t>(x), cz = static_cast<int32_t>(z);
      if (IsRoadCell(cx, cz)) NavGridClearCell(cx, cz);
    }
}

// The link is finished first because both layers read its cell flags. The batch's region replaces
// the global one only for the duration. The tables are not emptied, so a batch uses every piece
// registered by the time it is laid.
void LandRoadMeshesBuild() {
  LandRoadLinkFinish();
  LandRoadSetCoverage(g_Batch.m_bCoverage != 0);
  const LandRegionState_t saved = g_LandRegion;
  g_LandRegion = g_Batch.m_Region;
  if (g_iRoadMeshCount > 0) LayRoadPieces();
  if (g_iRoadBorderCount > 0) LayBorderPieces();
  g_LandRegion = saved;
}

void LandRoadMeshesBuildPending() {
  if (!g_Batch.m_bPending) return;
  // Cleared first: a building script of a piece may close the road link, which asks again.
  g_Batch.m_bPending = false;
  LandRoadMeshesBuild();
}

// Drops a waiting batch without laying it. The deleted pointers stay in the arrays, and only the
// zero counts keep them from being used.
void LandRoadMeshTablesClear() {
  for (int32_t i = 0; i < g_iRoadMeshCount; ++i) delete g_apRoadMeshes[i];
  for (int32_t i = 0; i < g_iRoadBorderCount; ++i) delete g_apRoadBorders[i];
  g_iRoadMeshCount = g_iRoadBorderCount = 0;
  g_Batch = Batch_t{};
}

int32_t LandRoadMeshCount() { return g_iRoadMeshCount; }
int32_t LandRoadMeshBorderCount() { return g_iRoadBorderCount; }
bool LandRoadMeshesPending() { return g_Batch.m_bPending; }

LandEffect_c* LandNewRoadMeshSimple() { return new LandRoadMeshSimple_c; }
LandEffect_c* LandNewRoadMeshSet() { return new LandRoadMeshSet_c; }
LandEffect_c* LandNewRoadMesh() { return new LandRoadMesh_c; }
LandEffect_c* LandNewRoadMeshBorder() { return new LandRoadMeshBorder_c; }
