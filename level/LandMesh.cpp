// LandMesh.cpp -- placed meshes: their arguments, spawn, position searches and the gravity list.
#include "level/LandMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCommand.h"
#include "core/FloatToInt.h"
#include "core/PerlinNoise.h"
#include "core/PointerArray.h"
#include "core/Report.h"
#include "level/LandEffectArgs.h"
#include "level/LandSettings.h"
#include "level/LevelBuild.h"
#include "level/LevelLandGrid.h"
#include "scene/ColWorld.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"

// Places meshes on the land, singly or in sets. Setup reads the shared arguments and takes the
// pending properties; Exec then searches random candidates for a free position, puts the mesh and
// paints its footprint. A mesh the level grid accepts is added there by name and matrix, while
// another is spawned as a scene object and retired if no place is found. The gravity list stands
// apart: it holds references to objects, moves them to the land's height on request and keeps them
// until it is cleared.
uint32_t g_uLandBuilderGroupTag = 0;
float g_fLandLastSinkHeight = 0.0f;

namespace {
constexpr int kRingTries = 20;
constexpr float kRingGrowth = 10.0f;
// Bounds a region search at 10 x 20 = 200 candidates. A set repeats that search up to 20 times, so
// one copy costs at most 4000.
constexpr int kRegionRings = 10;
constexpr int kSetTries = 20;
constexpr float kDegreesToRadians = 0.017453292f;

float MapX() { return static_cast<float>(g_LevelBuild.m_iWidth); }
float MapZ() { return static_cast<float>(g_LevelBuild.m_iHeight); }

float GroundCell(float x, float z) {
  LandPatchRef_t patch;
  return patch.GetCellHeight(FloatToInt(x), FloatToInt(z));
}

// The candidate's box at (x, 0, z) and the matrix that puts it there.
BoundingBox_t CandidateBox(const BoundingBox_t& localBox, float angle, float scale, float x, float z) {
  // Placed at height 0 because the land may be read only once the box is known to be on the map;
  // the callers lift the box afterwards.
  const D3DXMATRIX placement = MatrixFromAngleScalePos(angle, scale, D3DXVECTOR4(x, 0.0f, z, 1.0f));
  BoundingBox_t box;
  BoxTransform(&box, &localBox, &placement);
  return box;
}

void Lift(BoundingBox_t* box, float dy) {
  box->min.y += dy;
  box->max.y += dy;
}

// The gravity list, in the order the meshes were put.
GrowArray_T<SceneObject_c*, 16> g_GravityMeshes;
}  // namespace

D3DXMATRIX MatrixFromAngleScalePos(float angle, float scale, const D3DXVECTOR4& position) {
  D3DXMATRIX scaling, turn, result;
  D3DXMatrixScaling(&scaling, scale, scale, scale);
  D3DXMatrixRotationY(&turn, angle * kDegreesToRadians);
  D3DXMatrixMultiply(&result, &scaling, &turn);
  // The position is written into the finished product, in the row D3DX uses for translation, so
  // neither scale nor turn affects it.
  result._41 = position.x;
  result._42 = position.y;
  result._43 = position.z;
  return result;
}

bool BoxInsideRect(const LandCellRect_t& rect, const BoundingBox_t& box) {
  // The low edges are inclusive and the high edges exclusive: in 10 .. 20 a box may start at 10
  // but must end below 20.
  return static_cast<float>(rect.x0) <= box.min.x && box.max.x < static_cast<float>(rect.x1) &&
         static_cast<float>(rect.z0) <= box.min.z && box.max.z < static_cast<float>(rect.z1);
}

bool BoxInsideMap(const BoundingBox_t& box) {
  return box.min.x >= 0.0f && box.max.x < MapX() && box.min.z >= 0.0f && box.max.z < MapZ();
}

bool LandMeshBoxFree(const BoundingBox_t& box, uint32_t meshFlags, const char* name) {
  // The land class's bit is looked up once it exists and kept (not the class: a registry cleared
  // and filled again, as between tests, frees it).
  static uint32_t s_uLandMask = 0;
  if (!s_uLandMask)
    if (const SceneObjectClass_c* land = g_SceneObjectClasses.FindClass("landobject"))
      s_uLandMask = land->m_uMask;
  ColFilter_t filter;
  QueryFilterInit(&filter);
  // Leaves the land out of the test, as a mesh standing on the ground would otherwise collide with
  // it. Until the class exists the mask is 0 and no class is left out.
  filter.classMask = ~s_uLandMask;
  filter.partMask = 0xFFFFFFDFu;
  filter.category = nullptr;
  filter.partsFromMesh = 0;
  filter.includeMask = (meshFlags & kLandMeshQueryFlagged) ? 0x100u : 0xFFFF801Fu;
  filter.excludeMask = 0x1000u;
  return !ColTestBox(nullptr, &filter, &box, name && name[0] ? name : nullptr);
}

LandMeshBase_c::LandMeshBase_c() {
  // Keeps the curves at 1 until ReadArgs copies the presets over them.
  std::fill(std::begin(m_afHeightCurve), std::end(m_afHeightCurve), 1.0f);
  std::fill(std::begin(m_afTextureCurve), std::end(m_afTextureCurve), 1.0f);
}

LandMeshBase_c::~LandMeshBase_c() {
  // Lets go of the one object still tracked; for a set that is the last copy placed.
  if (m_pSpawned) m_pSpawned->Release();
}

void LandMeshBase_c::ReadArgs(const ConArgs_c& args) {
  // The presets are copied by value, so changing them later does not affect a mesh already set up.
  std::copy(std::begin(g_aLandPresets[kLandPresetHeight].m_afValues),
            std::end(g_aLandPresets[kLandPresetHeight].m_afValues), m_afHeightCurve);
  std::copy(std::begin(g_aLandPresets[kLandPresetTexture].m_afValues),
            std::end(g_aLandPresets[kLandPresetTexture].m_afValues), m_afTextureCurve);
  // Without arguments the name is empty, and Exec returns at once.
  m_szName = args.Count() > 0 ? args.GetString(0) : "";
  m_uFlags = static_cast<uint32_t>(args.GetInt(1));
  m_uDropMethod = static_cast<uint32_t>(args.GetInt(2));
  m_aiHeightSize[0] = args.GetInt(3);
  m_aiHeightSize[1] = args.GetInt(4);
  m_iHeightFade = args.GetInt(5);
  // The embedded noise material takes arguments 6 to 16, which is why the texture size starts at
  // 17.
  m_Material.ReadArgs(args, 6);
  m_aiTextureSize[0] = args.GetInt(17);
  m_aiTextureSize[1] = args.GetInt(18);
  m_iTextureFade = args.GetInt(19);
  m_fAngle = args.GetFloat(20);
  m_fAngleSpread = args.GetFloat(21);
  m_fScale = args.GetFloat(22);
  m_fScaleSpread = args.GetFloat(23);
  // Custom height and gravity are used up here: they are reset below, so they apply to one mesh
  // and not to those that follow. The set properties are not reset.
  m_fCustomHeight = g_LandMeshPending.m_fCustomHeight;
  m_bGravity = g_LandMeshPending.m_bGravity ? 1 : 0;
  g_LandMeshPending.m_fCustomHeight = 0.0f;
  g_LandMeshPending.m_bGravity = false;
}

float LandMeshBase_c::DrawAngle() const {
  return LandAngleNormalize(m_fAngle + LandRandomFloat(-m_fAngleSpread, m_fAngleSpread));
}

float LandMeshBase_c::DrawScale() const {
  return m_fScale + LandRandomFloat(-m_fScaleSpread, m_fScaleSpread);
}

bool LandMeshBase_c::MeshSpawn() {
  if (m_szName.Get()[0] == '\0') return false;
  // Only one object is tracked at a time, so the copy of the previous round is let go before the
  // next is made.
  if (m_pSpawned) {
    m_pSpawned->Release();
    m_pSpawned = nullptr;
  }
  SceneStaticMesh_c* object = SceneMeshCreate(m_szName.Get(), 0, nullptr);
  if (!object) {
    Warning("Landscape error: can't spawn mesh: '%s' [LandMeshBase_c::MeshSpawn]", m_szName.Get());
    return false;
  }
  object->BindDefaultCollisionMesh(false);
  m_pSpawned = object;
  return true;
}

BoundingBox_t LandMeshBase_c::GetGroundedBounds() const {
  BoundingBox_t box =
      m_pSpawned && m_pSpawned->GetInstance() ? m_pSpawned->GetInstance()->GetMeshBounds() : BoundingBox_t();
  // What lies below the mesh's origin is ignored: a box from -2 to 5 counts as 0 to 5, so a buried
  // part does not block a position. The grid path clips its box in the same way.
  box.min.y = std::max(box.min.y, 0.0f);
  return box;
}

void LandMeshBase_c::RetireSpawned() {
  if (!m_pSpawned) return;
  // The flag has to be set before Release, after which the object may be gone. Clearing the
  // pointer keeps the destructor from releasing it a second time.
  m_pSpawned->m_uFlags |= 1u;
  m_pSpawned->Release();
  m_pSpawned = nullptr;
}

bool LandMeshBase_c::GetRandomRegionPos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle,
                                        float* scale) {
  const bool ignore = (m_uFlags & kLandMeshNoCollisionTest) != 0;
  LandCellRect_t rect = LandRegionGetCurrentCellRect();
  for (int ring = 0; ring < kRegionRings; ++ring) {
    for (int attempt = 0; attempt < kRingTries; ++attempt) {
      const float x = LandRandomFloat(static_cast<float>(rect.x0), static_cast<float>(rect.x1));
      const float z = LandRandomFloat(static_cast<float>(rect.z0), static_cast<float>(rect.z1));
      const float a = DrawAngle(), s = DrawScale();
      BoundingBox_t box = CandidateBox(localBox, a, s, x, z);
      // Off the map before the land is read under it: the whole search fails.
      if (!BoxInsideMap(box)) return false;
      // An absolute drop ignores the land. Otherwise the height comes from the cell under the
      // centre of the turned box, which need not be the cell at (x, z).
      const float y = m_uDropMethod == LAND_DROP_ABSOLUTE
                          ? m_fCustomHeight + kLandHeightOffset
                          : GroundCell((box.min.x + box.max.x) * 0.5f, (box.min.z + box.max.z) * 0.5f);
      Lift(&box, y);
      // A box that sticks out of the rectangle or hits something costs one attempt, whereas a box
      // off the map has already ended the search.
      if (BoxInsideRect(rect, box) && (ignore || LandMeshBoxFree(box, m_uFlags, m_szName.Get()))) {
        *position = D3DXVECTOR4(x, y, z, 1.0f);
        *angle = a;
        *scale = s;
        return true;
      }
    }
    const int32_t lastX = std::max(g_LevelBuild.m_iWidth - 1, 0),
                  lastZ = std::max(g_LevelBuild.m_iHeight - 1, 0);
    // Each round widens the rectangle by 10 cells per side, held to the map: 50 .. 70 becomes 40
    // .. 80.
    const LandCellRect_t grown = {std::clamp(rect.x0 - 10, 0, lastX), std::clamp(rect.z0 - 10, 0, lastZ),
                                  std::clamp(rect.x1 + 10, 0, lastX), std::clamp(rect.z1 + 10, 0, lastZ)};
    // Once the clamping leaves the rectangle unchanged it cannot grow any more, and the search
    // gives up.
    if (grown == rect) return false;
    rect = grown;
  }
  return false;
}

void LandMesh_c::Setup(const ConArgs_c& args) {
  ReadArgs(args);
  // Here the anchor is an offset from the region's centre; Exec adds the centre when it runs.
  m_vAnchor = D3DXVECTOR4(args.GetFloat(24), 0.0f, args.GetFloat(25), 1.0f);
  m_fRadius = args.GetFloat(26);
}

bool LandMesh_c::GetRandomPos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle,
                              float* scale, const char* filterName) {
  bool ignore = (m_uFlags & kLandMeshNoCollisionTest) != 0;
  // A gameplay object searches once more ignoring collision; that search stops as any does (a
  // candidate off the map), so the restart is bounded.
  for (int search = 0; search < 2; ++search) {
    // The second search starts again at the original radius.
    float radius = m_fRadius;
    bool stopped = false;
    while (!stopped) {
      for (int attempt = 0; attempt < kRingTries; ++attempt) {
        // Candidates come from a square around the anchor, radius being half its side.
        const float x = m_vAnchor.x + LandRandomFloat(-radius, radius);
        const float z = m_vAnchor.z + LandRandomFloat(-radius, radius);
        const float a = DrawAngle(), s = DrawScale();
        BoundingBox_t box = CandidateBox(localBox, a, s, x, z);
        // A single candidate off the map ends this search, even if attempts remain.
        if (!BoxInsideMap(box)) {
          stopped = true;
          break;
        }
        // Subtracting the box's bottom rests the mesh on the ground: at scale 1, a bottom of 0.5
        // over ground at 1030 puts the origin at 1029.5.
        const float dy =
            m_uDropMethod == LAND_DROP_ABSOLUTE
                ? m_fCustomHeight + kLandHeightOffset
                : GroundCell((box.min.x + box.max.x) * 0.5f, (box.min.z + box.max.z) * 0.5f) - localBox.min.y;
        Lift(&box, dy);
        if (ignore || LandMeshBoxFree(box, m_uFlags, filterName)) {
          *position = D3DXVECTOR4(x, dy, z, 1.0f);
          *angle = a;
          *scale = s;
          return true;
        }
      }
      if (stopped) break;
      radius += kRingGrowth;
      // The wider square must lie wholly on the map. With the anchor at 50 on a map of width 100
      // and a radius of 20, the radii 20, 30 and 40 are tried; at 50 the right edge reaches 100
      // and the search stops.
      stopped = !(m_vAnchor.x - radius >= 0.0f && m_vAnchor.x + radius < MapX() &&
                  m_vAnchor.z - radius >= 0.0f && m_vAnchor.z + radius < MapZ());
    }
    if (!m_bGameplay) return false;
    if (search == 0)
      Warning(
          "Landscape warning: can't find position for game play object %s, ignore collision enabled "
          "[LandMesh_c::GetRandomPos]",
          m_szName.Get());
    ignore = true;
  }
  return false;
}

void LandMesh_c::Exec() {
  if (m_szName.Get()[0] == '\0') return;
  Mesh_c* mesh = MeshLock(m_szName.Get(), 0);
  // Changes the stored anchor itself, so Exec counts on running once per Setup; a second run would
  // add the centre again.
  m_vAnchor.x += static_cast<float>(g_LandRegion.m_iCentreX);
  m_vAnchor.z += static_cast<float>(g_LandRegion.m_iCentreZ);
  D3DXVECTOR4 position;
  float angle = 0.0f, scale = 1.0f;
  D3DXMATRIX placement;
  // Only a plain mesh that the grid accepts takes this path, which creates no scene object and so
  // has nothing to retire on failure.
  if (mesh && m_uKind == LAND_MESH_KIND_MESH && level::LandGridAccepts(mesh)) {
    BoundingBox_t box = mesh->GetBox();
    box.min.y = std::max(box.min.y, 0.0f);
    if (GetRandomPos(box, &position, &angle, &scale, m_szName.Get()) &&
        MeshPut(angle, scale, box, position, &placement)) {
      PaintFootprint(2, angle, scale, 0.0f, D3DXVECTOR3(position.x, position.y, position.z));
      level::LandGridAddObject(m_szName.Get(), placement, m_bGravity != 0);
    }
  } else if (MeshSpawn()) {
    const BoundingBox_t box = GetGroundedBounds();
    // The collision test is given the name of the mesh the object really holds, and the requested
    // name only when there is none.
    const char* filter = m_pSpawned->GetInstance() && m_pSpawned->GetInstance()->GetMesh()
                             ? m_pSpawned->GetInstance()->GetMesh()->GetName()
                             : m_szName.Get();
    if (GetRandomPos(box, &position, &angle, &scale, filter) &&
        MeshPut(angle, scale, box, position, &placement))
      PaintFootprint(2, angle, scale, 0.0f, D3DXVECTOR3(position.x, position.y, position.z));
    else
      RetireSpawned();
  }
  // Matches MeshLock on both paths, whether or not a place was found.
  if (mesh) mesh->Release();
}

void LandMeshSet_c::Setup(const ConArgs_c& args) {
  ReadArgs(args);
  m_iCount = args.GetInt(24);
  m_afFrequency[0] = args.GetFloat(25);
  m_afFrequency[1] = args.GetFloat(26);
  m_fLowerPercent = args.GetFloat(27);
  // Read but not reset, so a later set without properties of its own gets the same ones.
  const LandMeshSetProperties_t& pending = g_LandMeshPending.m_SetProperties;
  m_iMode = pending.m_iMode;
  m_fValueA = pending.m_fFirst;
  m_fValueB = pending.m_fSecond;
  m_fUpperPercent = pending.m_fLast;
}

bool LandMeshSet_c::GetNoisePos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle,
                                float* scale) {
  // Limits given the wrong way round mean no upper limit: lower 60 with upper 40 accepts 60 up to
  // 100.
  const float upper = m_fLowerPercent > m_fUpperPercent ? 100.0f : m_fUpperPercent;
  for (int attempt = 0; attempt < kSetTries; ++attempt) {
    // A failed region search uses up one of the 20 tries.
    if (!GetRandomRegionPos(localBox, position, angle, scale)) continue;
    // Turns the noise into a percentage, so noise of 0 is 50. The lower limit is included and the
    // upper is not.
    const float v =
        (PerlinNoise2(position->x * m_afFrequency[0], position->z * m_afFrequency[1]) + 0.5f) * 100.0f;
    if (m_fLowerPercent <= v && v < upper) return true;
  }
  return false;
}

bool LandMeshSet_c::GetSlopePos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle,
                                float* scale) {
  const float upper = m_fLowerPercent > m_fUpperPercent ? 100.0f : m_fUpperPercent;
  const int32_t lastX = std::max(g_LevelBuild.m_iWidth - 1, 0),
                lastZ = std::max(g_LevelBuild.m_iHeight - 1, 0);
  for (int attempt = 0; attempt < kSetTries; ++attempt) {
    if (!GetRandomRegionPos(localBox, position, angle, scale)) continue;
    const int32_t ix = std::clamp(FloatToInt(position->x), 0, lastX),
                  iz = std::clamp(FloatToInt(position->z), 0, lastZ);
    // The neighbours stay on the map: a position in the last column or row reads its own cells.
    const int32_t nx = std::min(ix + 1, lastX), nz = std::min(iz + 1, lastZ);
    LandPatchRef_t patch;
    const D3DXVECTOR3 a(static_cast<float>(ix), patch.GetCellHeight(ix, iz), static_cast<float>(iz));
    // The point keeps its step of 1 even where the height is read from the clamped neighbour.
    // Otherwise two corners would coincide in the last row and the plane would have no normal.
    const D3DXVECTOR3 b(static_cast<float>(ix), patch.GetCellHeight(ix, nz), static_cast<float>(iz + 1));
    const D3DXVECTOR3 c(static_cast<float>(ix + 1), patch.GetCellHeight(nx, iz), static_cast<float>(iz));
    D3DXPLANE plane;
    D3DXPlaneFromPoints(&plane, &a, &b, &c);
    D3DXPlaneNormalize(&plane, &plane);
    const float slope = std::fabs(std::acos(std::clamp(plane.b, -1.0f, 1.0f))) * 57.2957763671875f;
    // Flat land adds 50 times the second value, 45 degrees adds nothing and 90 degrees takes 50
    // times away. With 0 and 0.01, flat land gives 0.5, tested below as 50 percent, and anything
    // from 45 degrees up gives 0.
    const float v = std::clamp(m_fValueA + m_fValueB * ((1.0f - slope / 90.0f) - 0.5f) * 100.0f, 0.0f, 1.0f);
    const float w = v * 100.0f;
    // Unlike the noise test, the lower limit is excluded here: a result of 0 fails against a lower
    // limit of 0.
    if (m_fLowerPercent < w && w < upper) return true;
  }
  return false;
}

bool LandMeshSet_c::FindSetPos(const BoundingBox_t& localBox, D3DXVECTOR4* position, float* angle,
                               float* scale) {
  // Any mode other than 0 or 1 finds no position, so the set places nothing.
  if (m_iMode == 0) return GetNoisePos(localBox, position, angle, scale);
  if (m_iMode == 1) return GetSlopePos(localBox, position, angle, scale);
  return false;
}

void LandMeshSet_c::Exec() {
  if (m_szName.Get()[0] == '\0') return;
  LandMeshSetProperties_t& pending = g_LandMeshPending.m_SetProperties;
  // Puts this set's properties back into the pending ones, which may have changed since Setup.
  // They stay there after the run.
  pending.m_iMode = m_iMode;
  pending.m_fFirst = m_fValueA;
  pending.m_fSecond = m_fValueB;
  pending.m_fLast = m_fUpperPercent;
  Mesh_c* mesh = MeshLock(m_szName.Get(), 0);
  // Decided once for the whole set, since all copies share the one mesh.
  const bool grid = mesh && m_uKind == LAND_MESH_KIND_SET && level::LandGridAccepts(mesh);
  for (int32_t copy = 0; copy < m_iCount; ++copy) {
    D3DXVECTOR4 position;
    float angle = 0.0f, scale = 1.0f;
    D3DXMATRIX placement;
    if (grid) {
      BoundingBox_t box = mesh->GetBox();
      box.min.y = std::max(box.min.y, 0.0f);
      if (FindSetPos(box, &position, &angle, &scale) && MeshPut(angle, scale, box, position, &placement)) {
        PaintFootprint(2, angle, scale, 0.0f, D3DXVECTOR3(position.x, position.y, position.z));
        level::LandGridAddObject(m_szName.Get(), placement, m_bGravity != 0);
      }
      // A copy without a place is skipped and the rest are still tried.
      continue;
    }
    // A failed spawn ends the set: the name stays the same for each copy, so going on would only
    // repeat the warning.
    if (!MeshSpawn()) break;
    const BoundingBox_t box = GetGroundedBounds();
    if (FindSetPos(box, &position, &angle, &scale) && MeshPut(angle, scale, box, position, &placement))
      PaintFootprint(2, angle, scale, 0.0f, D3DXVECTOR3(position.x, position.y, position.z));
    else
      RetireSpawned();
  }
  if (mesh) mesh->Release();
}

void LandGravityMeshListAdd(SceneObject_c* object) {
  if (!object) return;
  // The list's own reference keeps the object alive until the list is cleared. An object added
  // twice is referenced twice and later released twice.
  object->AddRef();
  g_GravityMeshes.Push(object);
}

void LandSnapGravityMeshes() {
  for (SceneObject_c* object : g_GravityMeshes) {
    const D3DXMATRIX& at = object->GetTransform();
    LandPatchRef_t patch;
    const float ground = patch.GetHeight(at._41, at._43);
    // Moves by the difference only: an object at 1030 over land at 1027 goes down by 3. Running it
    // again over unchanged land moves nothing.
    object->Translate(D3DXVECTOR4(0.0f, ground - at._42, 0.0f, 0.0f));
  }
}

void LandGravityMeshListClear() {
  // The references go first, because Free only forgets the pointers.
  for (SceneObject_c* object : g_GravityMeshes) object->Release();
  g_GravityMeshes.Free();
}

int32_t LandGravityMeshListCount() { return g_GravityMeshes.Count(); }
