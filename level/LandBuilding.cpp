// LandBuilding.cpp -- buildings, building sets and portals of a level: their effects, the two
// position searches behind "build_find_position", the records they apply, the cache of building
// bounds and the roof links of the running script.
#include "level/LandBuilding.h"

#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "characters/NavGrid.h"
#include "core/ConsoleCommand.h"
#include "core/FloatToInt.h"
#include "core/HashTable.h"
#include "core/NamedRandomGenerators.h"
#include "core/PerlinNoise.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "level/BuildCommands.h"
#include "level/LandEffectHooks.h"
#include "level/LandRegion.h"
#include "level/LandRoad.h"
#include "level/LevelBuild.h"
#include "level/LevelLinks.h"
#include "scene/ColWorld.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "sound/FMSample.h"

// Building effects place themselves through their script: the effect makes itself the current
// building in g_LandBuild and runs the script, whose position command calls back into
// FindPosition. The search draws candidates from the land generator, drops them to the ground,
// tests them, and leaves the accepted offset, yaw, scale and matrix in g_LandBuild for the
// commands that follow. Road points and passable areas collected on the way are applied later by
// ApplyRecords. The bounds cache runs the same scripts in a measuring mode, and the fade-mesh
// table lives for one script run.
LandBuildContext_t g_LandBuild;

namespace {
// Both searches make this many draws per ring before they widen the area.
constexpr int kRingTries = 20;
constexpr float kRingGrowth = 10.0f;
constexpr int kSetRings = 10;
// Searches that ignore collision and still find nothing (every candidate off the map, or never in
// the rectangle) give up after this many attempts rather than loop.
constexpr int kLastResortAttempts = 8;

float Draw(float low, float high) { return RandomLcgFloatRange(g_LandRandom.State(), low, high); }

// The absolute angle cut to a tenth of a degree, in [0, 360).
float NormalizeAngle(float angle) {
  // The sign is dropped, not wrapped: -30 becomes 30. An input of -370.26 becomes 370.2 and then
  // 10.2.
  const float q = std::trunc(std::fabs(angle) * 10.0f) / 10.0f;
  return q - 360.0f * std::trunc(q / 360.0f);
}

float MapWidth() { return static_cast<float>(g_LevelBuild.m_iWidth); }
float MapHeight() { return static_cast<float>(g_LevelBuild.m_iHeight); }

// Whether the building touches anything but the land where it would stand: the test of its
// building info when it has one (its size boxes), else the placed meshes' query of its box.
bool BuildingFree(const BoundingBox_t& box, uint32_t meshFlags) {
  // The two tests read different inputs: without building info the passed box counts, with it the
  // context's matrix does. Both must describe the same candidate when this is called.
  if (!g_LandBuild.m_pInfo) return LandMeshBoxFree(box, meshFlags, nullptr);
  static const SceneObjectClass_c* s_pLand = g_SceneObjectClasses.FindClass("landobject");
  ColFilter_t filter;
  QueryFilterInit(&filter);
  // Land is left out of the query because a building standing on the ground would otherwise touch
  // it every time. If the class is not found, no class is left out.
  filter.classMask = ~(s_pLand ? s_pLand->m_uMask : 0u);
  filter.partMask = 0xFFFFFFDFu;
  filter.includeMask = (meshFlags & kLandMeshQueryFlagged) ? 0x100u : 0xFFFF801Fu;
  filter.excludeMask = 0x1000u;
  return !g_LandBuild.m_pInfo->TestPlacement(g_LandBuild.m_Matrix, &filter, nullptr);
}

// The box the building takes at the build context's matrix.
BoundingBox_t PlacedBox() {
  BoundingBox_t placed;
  BoxTransform(&placed, &g_LandBuild.m_Box, &g_LandBuild.m_Matrix);
  return placed;
}

// The building's yaw, scale and matrix at the context's offset.
void DrawAngleAndScale(float angle, float angleSpread, float scale, float scaleSpread) {
  // The matrix is built from m_vOffset, so a candidate's offset must be set before this call. Yaw
  // is drawn before scale; swapping them changes what the generator yields for every later draw.
  g_LandBuild.m_fYaw = NormalizeAngle(angle + Draw(-angleSpread, angleSpread));
  g_LandBuild.m_fScale = scale + Draw(-scaleSpread, scaleSpread);
  g_LandBuild.m_Matrix =
      MatrixFromAngleScalePos(g_LandBuild.m_fYaw, g_LandBuild.m_fScale, g_LandBuild.m_vOffset);
}

// Onto the ground under the placed box's centre, by the drop method.
void Drop(uint32_t dropMethod, float heightOffset, BoundingBox_t* placed) {
  LandPatchRef_t patch;
  // One height is sampled, in the cell under the middle of the box, so on a slope the corners may
  // hang over or dig in.
  const float ground = patch.GetCellHeight(FloatToInt((placed->min.x + placed->max.x) * 0.5f),
                                           FloatToInt((placed->min.z + placed->max.z) * 0.5f));
  const float bottom = g_LandBuild.m_Box.min.y;
  // The default method rests the box's lower side on the ground and ignores heightOffset. From an
  // offset of 0 at scale 1, ground 1030 and a box bottom of -2 give dy = 1032, which puts the
  // bottom at 1030.
  float dy = ground - bottom;
  if (dropMethod == LAND_DROP_SINK) {
    // Sinking brings the top to ground level plus heightOffset. With ground 1030, bottom 0, height
    // 12 and offset 1, dy is 1019 and the box spans 1019 to 1031. A ceiling, when set, stands in
    // for the box's height.
    const float height = g_LandBuild.m_bCeiling ? g_LandBuild.m_fCeiling : placed->max.y - placed->min.y;
    dy = heightOffset + (ground - bottom - height);
  } else if (dropMethod == LAND_DROP_ABSOLUTE) {
    dy = heightOffset + 1024.0f;
  }
  // Offset, box and matrix move together, because the map test reads the box and the collision
  // test may read the matrix.
  g_LandBuild.m_vOffset.y += dy;
  placed->min.y += dy;
  placed->max.y += dy;
  g_LandBuild.m_Matrix._42 += dy;
}

// Clears the disc of the record in navigation layer 0 (four grid cells per land cell).
void ClearNavDisc(const LandBuildingEffect_c::Record_t& record) {
  const int32_t width = NavGridWidth();
  // Without a grid there is nothing to clear.
  if (width <= 0) return;
  const float x = static_cast<float>(record.m_iX), z = static_cast<float>(record.m_iZ);
  const float r = static_cast<float>(record.m_iRadius);
  const int32_t c0 = static_cast<int32_t>(std::floor(4.0f * x - 4.0f * r));
  const int32_t c1 = static_cast<int32_t>(std::ceil(4.0f * x + 4.0f * r));
  const int32_t r0 = static_cast<int32_t>(std::floor(4.0f * z - 4.0f * r));
  const int32_t r1 = static_cast<int32_t>(std::ceil(4.0f * z + 4.0f * r));
  // The half-cell shift centres the disc on whole cells. For x = 10 and radius 2 the columns run
  // from 32 to 48, the centre is 39.5 and the radius 8, so column 48 lies 8.5 away and drops out,
  // leaving the 16 columns 32 to 47.
  const float cx = static_cast<float>(c0 + c1) * 0.5f - 0.5f, cz = static_cast<float>(r0 + r1) * 0.5f - 0.5f;
  const float radius = static_cast<float>(c1 - c0) * 0.5f;
  // The current layer is a global setting, so it is put back at the end for whoever chose it.
  const int32_t layer = NavGridGetLayer();
  NavGridSetLayer(0);
  for (int32_t row = r0; row <= r1; ++row)
    for (int32_t column = c0; column <= c1; ++column) {
      const float dx = static_cast<float>(column) - cx, dz = static_cast<float>(row) - cz;
      if (dx * dx + dz * dz > radius * radius) continue;
      // A disc may reach over the grid's edge; cells there come back null and are passed over.
      if (uint8_t* cell = NavGridCell(column, row)) *cell = 0;
    }
  NavGridSetLayer(layer);
}

// ---- The bounds cache and the fade-mesh table ------------------------------------------------
// A cached box with its own copy of the script name, which the entry's key points at.
struct BoundsRecord_t {
  BoundingBox_t m_Box;
  String_T<256> m_szName;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};
StringHash_T<4096, BoundsRecord_t, NameSlots_e::NAME_HASH> g_BoundsCache;
int32_t g_iBoundsCount = 0;

struct FadeMeshEntry_t {
  BoxZone_t* m_pZone;
  uint32_t m_uKey;
  uint8_t m_bDeleted;
  uint8_t m_bEmpty;
};
constexpr int kFadeMeshSlots = 4096;
// The step is odd and the table size a power of two, so a path meets no slot twice within its
// probes. Keys 44 and 300 both start at slot 44 and go on to 161 and 278.
constexpr int kFadeMeshStep = 117;
constexpr int kFadeMeshProbes = 2730;
FadeMeshEntry_t g_aFadeMeshes[kFadeMeshSlots];
int32_t g_iFadeMeshCount = 0;
bool g_bFadeMeshReady = false;

// The slot of the key, or the first empty one met on its path; null when the probes run out.
FadeMeshEntry_t* FadeMeshProbe(uint32_t key) {
  // A zero-filled table has m_bEmpty at 0 and would read as fully occupied, so the first use has
  // to mark the slots empty.
  if (!g_bFadeMeshReady) FadeMeshTableClear();
  uint32_t slot = key & 255u;
  for (int probe = 0; probe < kFadeMeshProbes; ++probe) {
    FadeMeshEntry_t& entry = g_aFadeMeshes[slot];
    if (entry.m_bEmpty && !entry.m_bDeleted) return &entry;
    if (!entry.m_bEmpty && entry.m_uKey == key) return &entry;
    slot = (slot + kFadeMeshStep) % kFadeMeshSlots;
  }
  // This can happen while other slots are still free, since a path covers only part of the table.
  return nullptr;
}
}  // namespace

// ---- Effects ---------------------------------------------------------------------------------
void LandBuildingEffect_c::ApplyRecords() {
  for (int i = 0; i < m_RoadPoints.Count(); ++i) {
    const Record_t& point = m_RoadPoints[i];
    // The navigation grid is cleared before the width test, so a point that joins no road still
    // becomes passable.
    ClearNavDisc(point);
    const int32_t width = g_RoadProperty.m_iWidth;
    if (width < 0) continue;
    LandRoadPointAdd(point.m_iX, point.m_iZ, 0);
    // The margin widens the road rectangle around the point. Radius 5, width 4 and scatter 2.5
    // give 5 + 4 + 3 = 12 cells each way; a width of 0 uses the radius plus 50.
    const int32_t margin =
        width < 1 ? point.m_iRadius + 50
                  : point.m_iRadius + width + static_cast<int32_t>(g_RoadProperty.m_fScatter + 1.0f);
    LandRoadGrowRect({point.m_iX - margin, point.m_iZ - margin, point.m_iX + margin, point.m_iZ + margin});
  }
  for (int i = 0; i < m_PassableAreas.Count(); ++i) ClearNavDisc(m_PassableAreas[i]);
  // The lists are emptied so that a second call does not add the same road points again.
  m_RoadPoints.Free();
  m_PassableAreas.Free();
}

void LandBuildingRunScript(LandBuildingEffect_c* building, const char* script) {
  FadeMeshTableClear();
  g_LandBuild.m_iMeshCount = 0;
  // The previous building is kept and put back, so the context does not go on pointing at this
  // effect after its run.
  LandBuildingEffect_c* outer = g_LandBuild.m_pBuilding;
  g_LandBuild.m_pBuilding = building;
  ConsoleCommandCall("exec", script);
  g_LandBuild.m_pBuilding = outer;
  FadeMeshTableClear();
}

void LandBuilding_c::Exec() {
  // The script's anchor is relative to the region's centre. It is made absolute in place, so
  // another Exec on the same effect would add the centre again.
  m_vAnchor.x += static_cast<float>(g_LandRegion.m_iCentreX);
  m_vAnchor.z += static_cast<float>(g_LandRegion.m_iCentreZ);
  // These must be set before the script runs, because the position search it starts reads
  // m_bGrounded.
  m_bGrounded = 1;
  m_uFlatten = 1;
  LandBuildingRunScript(this, m_szName.Get());
}

int32_t LandBuilding_c::GetSpawnPlaceFlags() const {
  int32_t flags = 1;
  // The prefix must match exactly, case included: "team1" gives 3, "team2" gives 5 and anything
  // else 1.
  if (std::strcmp(m_szPlaceTagPrefix.Get(), "team1") == 0) flags += 2;
  if (std::strcmp(m_szPlaceTagPrefix.Get(), "team2") == 0) flags += 4;
  return flags;
}

bool LandBuilding_c::FindRandomPos() {
  bool ignore = (m_uFlags & kLandMeshNoCollisionTest) != 0;
  float radius = m_fRadius;
  for (int attempt = 0; attempt < kLastResortAttempts; ++attempt) {
    // One candidate off the map marks the whole attempt: the ring is finished, but the search does
    // not widen after it.
    bool out = false;
    while (true) {
      for (int tries = 0; tries < kRingTries; ++tries) {
        g_LandBuild.m_vOffset =
            D3DXVECTOR4(m_vAnchor.x + Draw(-radius, radius), m_vAnchor.y + Draw(0.0f, 0.0f),
                        m_vAnchor.z + Draw(-radius, radius), 1.0f);
        // The drop adds the ground height to this, so a grounded building has to start from 0.
        if (m_bGrounded) g_LandBuild.m_vOffset.y = 0.0f;
        DrawAngleAndScale(m_fAngle, m_fAngleSpread, m_fScale, m_fScaleSpread);
        BoundingBox_t placed = PlacedBox();
        if (m_bGrounded) Drop(m_uDropMethod, m_fCustomHeight, &placed);
        // This test comes before the ignore check, so even a search that ignores collision never
        // accepts a place off the map.
        if (!BoxInsideMap(placed)) {
          out = true;
          continue;
        }
        if (ignore || BuildingFree(placed, m_uFlags)) return true;
        // With retries off, the first collision ends the search, for a gameplay object too.
        if (!g_LandBuild.m_bCollisionRetry) return false;
      }
      radius += kRingGrowth;
      const D3DXVECTOR4& at = g_LandBuild.m_vOffset;
      // The test uses the last drawn position with the radius already grown: with x at 30 and a
      // radius that just went from 25 to 35, the square would cross the map's edge and the attempt
      // ends.
      if (out || at.x - radius < 0.0f || at.z - radius < 0.0f || at.x + radius >= MapWidth() ||
          at.z + radius >= MapHeight())
        break;
    }
    if (!m_bGameplay) return false;
    Warning(
        "Landscape warning: can't find position for gameplay object %s, ignore collision enabled "
        "[LandBuilding_c::FindRandomPos]",
        m_szName.Get());
    // Only the first fallback goes back to the starting radius, looking near the anchor again now
    // that collision no longer counts. Later attempts keep the radius they reached.
    if (!ignore) radius = m_fRadius;
    ignore = true;
  }
  return false;
}

void LandBuildingSet_c::Exec() {
  if (m_szName.IsEmpty()) return;
  // Each copy is a full script run with its own search, so one copy that finds no place does not
  // stop the rest. A count of 0 or less runs nothing.
  for (int32_t copy = 0; copy < m_iCount; ++copy) LandBuildingRunScript(this, m_szName.Get());
}

bool LandBuildingSet_c::FindPerlinPos() {
  const float lower = m_fLowerPercent;
  // An upper bound below the lower one means no upper limit: 40 and 0 give the band 40 to 100.
  const float upper = m_fUpperPercent < lower ? 100.0f : m_fUpperPercent;
  g_LandBuild.m_vOffset = D3DXVECTOR4(0.0f, 1024.0f, 0.0f, 1.0f);
  LandCellRect_t rect = LandRegionGetCurrentCellRect();
  bool ignore = (m_uFlags & kLandMeshNoCollisionTest) != 0;
  const int32_t mapX = g_LevelBuild.m_iWidth - 1, mapZ = g_LevelBuild.m_iHeight - 1;
  for (int attempt = 0; attempt < kLastResortAttempts; ++attempt) {
    int rings = 0;
    int sameRect = 0;
    bool abandoned = false;
    while (true) {
      for (int tries = 0; tries < kRingTries && !abandoned; ++tries) {
        const float x = Draw(static_cast<float>(rect.x0), static_cast<float>(rect.x1));
        const float z = Draw(static_cast<float>(rect.z0), static_cast<float>(rect.z1));
        g_LandBuild.m_vOffset = D3DXVECTOR4(x, -g_LandBuild.m_Box.min.y, z, 1.0f);
        // Noise 0 maps to 50 percent. A point outside the band still uses up one of the ring's
        // tries, so a narrow band finds places less often.
        const float p = (PerlinNoise2(x * m_afFrequency[0], z * m_afFrequency[1]) + 0.5f) * 100.0f;
        if (p < lower || p > upper) continue;
        DrawAngleAndScale(m_fAngle, m_fAngleSpread, m_fScale, m_fScaleSpread);
        BoundingBox_t placed = PlacedBox();
        Drop(m_uDropMethod, m_fCustomHeight, &placed);
        // Unlike the search around an anchor, this one stops drawing as soon as a box leaves the
        // map, and the rectangle is not grown afterwards.
        if (!BoxInsideMap(placed)) {
          abandoned = true;
          break;
        }
        // The whole box has to fit in the rectangle, not just its centre, so a large building may
        // need several growths before any draw can pass.
        if (!BoxInsideRect(rect, placed)) continue;
        if (ignore || BuildingFree(placed, m_uFlags)) return true;
      }
      // With no collision and no band left to fail on, only the rectangle can refuse a candidate.
      // The same rectangle gets 8 rounds of 20 draws in all, and then the search fails even for a
      // gameplay object.
      if (ignore && lower <= 0.0f && upper >= 100.0f) {
        if (abandoned) return false;
        // The whole band and no collision: the rectangle is tried again, a bounded number of times.
        if (++sameRect < kLastResortAttempts) continue;
        return false;
      }
      if (++rings >= kSetRings) break;
      const LandCellRect_t grown = {std::max(rect.x0 - 10, 0), std::max(rect.z0 - 10, 0),
                                    std::min(rect.x1 + 10, mapX), std::min(rect.z1 + 10, mapZ)};
      // An unchanged rectangle already fills the map, so further rings would repeat the same
      // search.
      if (grown == rect || abandoned) break;
      rect = grown;
    }
    if (!m_bGameplay) return false;
    Warning(
        "Landscape warning: can't find position for gameplay object %s, ignore collision enabled "
        "[LandBuildingSet_c::FindPerlinPos]",
        m_szName.Get());
    // The next attempt starts from the rectangle as it has grown, not from the region's own.
    ignore = true;
  }
  return false;
}

void LandPortal_c::Setup(const ConArgs_c& args) {
  LandBuilding_c::Setup(args);
  m_szPortalName = args.GetString(27);
}

void LandPortal_c::Exec() {
  // Cleared before the script, which reports its animated meshes through OnAnimatedMesh while the
  // base Exec runs. A pointer kept from an earlier run could lead to an object that is gone.
  m_pRespawnLock = nullptr;
  LandBuilding_c::Exec();
  // Without a placed building the gate has no position to report, and without the link nobody
  // receives it.
  if (!g_LandBuild.m_bPlaced || !g_LevelLinks.m_pfnSetPortalInfo) return;
  BoundingBox_t gate;
  if (g_LandBuild.m_pInfo) gate = g_LandBuild.m_pInfo->GetZoneBounds(BOX_ZONE_PORTAL_GATE);
  // A minimum above the maximum on any axis means that no gate zone was found.
  if (gate.min.x > gate.max.x || gate.min.y > gate.max.y || gate.min.z > gate.max.z) {
    Warning("Landscape error: portal '%s' has no gate box! [LandPortal_c::Exec]", m_szName.Get());
    return;
  }
  // A portal without a lock mesh passes null here, as the cast of a null pointer stays null.
  g_LevelLinks.m_pfnSetPortalInfo(m_szPortalName.Get(), gate.min, gate.max,
                                  dynamic_cast<SceneStaticMesh_c*>(m_pRespawnLock));
}

void LandPortal_c::OnAnimatedMesh(SceneObject_c* object) {
  auto* mesh = dynamic_cast<SceneStaticMesh_c*>(object);
  if (!mesh || !mesh->GetInstance()) return;
  const char* name = mesh->GetInstance()->GetMeshName();
  // Exact name match; if the script makes several such meshes, the last one is kept.
  if (name && std::strcmp(name, "lock_respawn_plase.hxa") == 0) m_pRespawnLock = object;
}

LandEffect_c* LandNewBuilding() { return new LandBuilding_c; }
LandEffect_c* LandNewBuildingSet() { return new LandBuildingSet_c; }
LandEffect_c* LandNewPortal() { return new LandPortal_c; }

void LandBuildingSetFlags(LandEffect_c* last, int32_t flags) {
  // A null effect or one of another kind is left alone. Portals derive from buildings and take the
  // flag too, while sets do not and have their own function below.
  if (auto* building = dynamic_cast<LandBuilding_c*>(last)) building->m_aiFlags[1] = flags;
}

void LandBuildingSetSetFlags(LandEffect_c* last, int32_t flags) {
  if (auto* set = dynamic_cast<LandBuildingSet_c*>(last)) set->m_aiFlags[1] = flags;
}

void LandBuildingSetPlaceTagPrefix(LandEffect_c* last, const char* prefix) {
  if (auto* building = dynamic_cast<LandBuilding_c*>(last)) building->m_szPlaceTagPrefix = prefix;
}

void LandBuildingSetScriptTag(LandEffect_c* last, const char* tag) {
  // Casting to the shared base lets buildings, sets and portals all take the tag.
  if (auto* building = dynamic_cast<LandBuildingEffect_c*>(last))
    building->LandBuildingEffect_c::m_szScriptTag = tag;
}

void LandBuildingApplyRecords(LandEffect_c* effect) {
  if (auto* building = dynamic_cast<LandBuildingEffect_c*>(effect)) building->ApplyRecords();
}

// ---- Bounds cache ----------------------------------------------------------------------------
BoundingBox_t GetBuildingBounds(const char* script) {
  BoundingBox_t zero(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  if (!script) return zero;
  // A hit returns without touching the context, while a miss runs the script and replaces
  // g_LandBuild.m_Box.
  if (BoundsRecord_t* cached = g_BoundsCache.Get(script)) return cached->m_Box;
  // The mode is put back to its earlier value, not simply switched off, so a measurement started
  // during another one does not end it.
  const bool outer = g_LandBuild.m_bBoundsOnly;
  g_LandBuild.m_bBoundsOnly = true;
  const bool ran = ConsoleCommandCall("exec", script);
  g_LandBuild.m_bBoundsOnly = outer;
  if (!ran) return zero;
  auto* record = new BoundsRecord_t;
  record->m_Box = g_LandBuild.m_Box;
  // The key must point at this copy, since the caller's string may not last as long as the cache.
  // A name of 256 characters or more would be cut here and no longer match, so it is not entered.
  record->m_szName = script;
  // A full cache keeps nothing: the box is measured again next time.
  if (std::strlen(script) >= 256 || g_BoundsCache.Insert(record, record->m_szName.Get()) != HASH_INSERTED)
    delete record;
  else
    ++g_iBoundsCount;
  // Taken from the context because the record may just have been deleted.
  return g_LandBuild.m_Box;
}

void BuildingBoundsCacheClear() {
  // The records are freed while the entries still lead to them; after Clear nothing would.
  for (auto* entry = g_BoundsCache.First(); entry; entry = g_BoundsCache.Next(entry)) delete entry->m_pValue;
  g_BoundsCache.Clear();
  g_iBoundsCount = 0;
  g_LandBuild.m_iSpawnPlace = 0;
}

int32_t BuildingBoundsCacheCount() { return g_iBoundsCount; }

// ---- Fade-mesh table -------------------------------------------------------------------------
void FadeMeshTableClear() {
  // Zone pointers are simply dropped: the table does not own its zones.
  for (FadeMeshEntry_t& entry : g_aFadeMeshes) entry = FadeMeshEntry_t{nullptr, 0, 0, 1};
  g_iFadeMeshCount = 0;
  g_bFadeMeshReady = true;
}

FadeMeshInsert_e FadeMeshTableInsert(uint32_t mesh) {
  FadeMeshEntry_t* entry = FadeMeshProbe(mesh);
  if (!entry) return FADE_MESH_FULL;
  // The first zone given for a mesh stays; a later insert does not replace it.
  if (!entry->m_bEmpty) return FADE_MESH_PRESENT;
  *entry = FadeMeshEntry_t{g_LandBuild.m_pZone, mesh, 0, 0};
  ++g_iFadeMeshCount;
  return FADE_MESH_INSERTED;
}

BoxZone_t* FadeMeshTableFind(uint32_t mesh) {
  const FadeMeshEntry_t* entry = FadeMeshProbe(mesh);
  // A mesh entered while no zone was open also gives null, so the result does not tell it from a
  // mesh that was never entered.
  return entry && !entry->m_bEmpty ? entry->m_pZone : nullptr;
}

void LandBuildContextReset() {
  g_LandBuild.m_bBoundsOnly = false;
  g_LandBuild.m_bPlaced = false;
  g_LandBuild.m_pBuilding = nullptr;
  g_LandBuild.m_pObject = nullptr;
  g_LandBuild.m_pInfo = nullptr;
  // Once added, the zone belongs to the building, and deleting it here would leave the building
  // with a dangling pointer.
  if (g_LandBuild.m_pZone && !g_LandBuild.m_bZoneAdded) delete g_LandBuild.m_pZone;
  g_LandBuild.m_pZone = nullptr;
  g_LandBuild.m_bZoneAdded = false;
  g_LandBuild.m_uObjectFlags = 0;
  BuildCloseCharacter();
  for (SoundInfoTable_c*& sound : g_LandBuild.m_apStateSounds) {
    // The slot is set to null after the release, so a second reset does not give the same samples
    // back twice.
    if (sound) SoundInfoReleaseSamples(sound);
    sound = nullptr;
  }
}
