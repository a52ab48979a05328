// LandBuilding.cpp -- buildings of a level and their building scripts.
#include "level/LandBuilding.h"

#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "core/ConsoleCommand.h"
#include "core/CurrentWorld.h"
#include "core/FloatToInt.h"
#include "core/NamedRandomGenerators.h"
#include "core/Path.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "level/LandEffectHooks.h"
#include "level/LevelBuild.h"
#include "level/LevelSounds.h"
#include "scene/ColWorld.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSound.h"
#include "sound/FMSample.h"

LandBuildContext_t g_LandBuild;

namespace {
constexpr int kRingTries = 20;
constexpr float kRingGrowth = 10.0f;
constexpr float kDegreesToRadians = 0.017453292f;
// Searches that ignore collision and still find nothing (every candidate off the map) give up
// after this many attempts rather than loop.
constexpr int kLastResortAttempts = 16;

float Draw(float low, float high) { return RandomLcgFloatRange(g_LandRandom.State(), low, high); }

// The absolute angle cut to a tenth of a degree, in [0, 360).
float NormalizeAngle(float angle) {
  const float q = std::trunc(std::fabs(angle) * 10.0f) / 10.0f;
  return q - 360.0f * std::trunc(q / 360.0f);
}

bool BoxOnMap(const BoundingBox_t& box) {
  return box.min.x >= 0.0f && box.min.z >= 0.0f && box.max.x < static_cast<float>(g_LevelBuild.m_iWidth) &&
         box.max.z < static_cast<float>(g_LevelBuild.m_iHeight);
}

// Whether the placed box touches anything but the land.
bool BoxFree(const BoundingBox_t& box, uint32_t meshFlags) {
  ColFilter_t filter;
  QueryFilterInit(&filter);
  const SceneObjectClass_c* land = g_SceneObjectClasses.FindClass("landobject");
  filter.classMask = ~(land ? land->m_uMask : 0u);
  filter.partMask = 0xFFFFFFDFu;
  filter.includeMask = (meshFlags & 8) ? 0x100u : 0xFFFF801Fu;
  return !ColTestBox(nullptr, &filter, &box, nullptr);
}

// The box the building takes at the build context's matrix.
BoundingBox_t PlacedBox() {
  BoundingBox_t placed;
  BoxTransform(&placed, &g_LandBuild.m_Box, &g_LandBuild.m_Matrix);
  return placed;
}

// The building's yaw, scale and matrix at the context's offset.
void DrawAngleAndScale(const LandBuilding_c& building) {
  g_LandBuild.m_fYaw =
      NormalizeAngle(building.m_fAngle + Draw(-building.m_fAngleSpread, building.m_fAngleSpread));
  g_LandBuild.m_fScale = building.m_fScale + Draw(-building.m_fScaleSpread, building.m_fScaleSpread);
  g_LandBuild.m_Matrix =
      MatrixFromAngleScalePos(g_LandBuild.m_fYaw, g_LandBuild.m_fScale, g_LandBuild.m_vOffset);
}

// Onto the ground under the placed box's centre, by the drop method.
void Drop(const LandBuilding_c& building, BoundingBox_t* placed) {
  const float ground = [&] {
    LandPatchRef_t patch;
    return patch.GetCellHeight(FloatToInt((placed->min.x + placed->max.x) * 0.5f),
                               FloatToInt((placed->min.z + placed->max.z) * 0.5f));
  }();
  const float bottom = g_LandBuild.m_Box.min.y;
  float dy = ground - bottom;
  if (building.m_uDropMethod == kLandDropSink) {
    const float height = g_LandBuild.m_bCeiling ? g_LandBuild.m_fCeiling : placed->max.y - placed->min.y;
    dy = building.m_fHeightOffset + (ground - bottom - height);
  } else if (building.m_uDropMethod == kLandDropAbsolute) {
    dy = building.m_fHeightOffset + 1024.0f;
  }
  g_LandBuild.m_vOffset.y += dy;
  placed->min.y += dy;
  placed->max.y += dy;
  g_LandBuild.m_Matrix._42 += dy;
}

void InheritFromBuilding(SceneObject_c* object) {
  const LandBuilding_c* building = g_LandBuild.m_pBuilding;
  if (building && (building->m_uFlags & kLandMeshUnmarked))
    object->m_uFlags &= ~kLandBuilderMark;
  else
    object->m_uFlags |= kLandBuilderMark;
}

// A script's numbers place things in the world: one that is not finite refuses the command.
bool FiniteArguments(const ConArgs_c& args, const char* command) {
  for (int i = 0; i < args.Count(); ++i)
    if (args.GetKind(i) == CONARG_NUMBER && !std::isfinite(args.GetFloat(i))) {
      Warning("Landscape error: argument %d of %s is not a finite number", i + 1, command);
      return false;
    }
  return true;
}

// Commands act only on a placed building, and never while only its bounds are measured.
bool Placed() { return g_LandBuild.m_bPlaced && !g_LandBuild.m_bBoundsOnly; }

class ConCmd_build_global_boundingbox_c : public ConsoleCommand_c {
 public:
  ConCmd_build_global_boundingbox_c() : ConsoleCommand_c("build_global_boundingbox", "nnnnnn") {
    m_pHelp = "build global bounding box";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    if (!FiniteArguments(args, "build_global_boundingbox")) return;
    g_LandBuild.m_Box =
        BoundingBox_t(D3DXVECTOR4(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2), 1.0f),
                      D3DXVECTOR4(args.GetFloat(3), args.GetFloat(4), args.GetFloat(5), 1.0f));
    g_LandBuild.m_bPlaced = false;
    g_LandBuild.m_pObject = nullptr;
    // The last building's info stays in the world; this building makes its own.
    g_LandBuild.m_pInfo = nullptr;
    g_LandBuild.m_bCeiling = false;
    g_LandBuild.m_fCeiling = 0.0f;
  }
};

class ConCmd_build_find_position_c : public ConsoleCommand_c {
 public:
  ConCmd_build_find_position_c() : ConsoleCommand_c("build_find_position") { m_pHelp = "find position"; }
  void Execute(const ConArgs_c&, bool&) override {
    if (g_LandBuild.m_bBoundsOnly) return;
    g_LandBuild.m_pObject = nullptr;
    g_LandBuild.m_bPlaced = false;
    if (!g_LandBuild.m_pBuilding) FatalError("find_position: no current effect");
    g_LandBuild.m_bPlaced = g_LandBuild.m_pBuilding->FindRandomPos();
    if (!g_LandBuild.m_bPlaced) {
      if (g_LandBuild.m_pInfo) WorldDeleteObject(g_LandBuild.m_pInfo);
      g_LandBuild.m_pInfo = nullptr;
      return;
    }
    if (!g_LandBuild.m_pInfo) {
      g_LandBuild.m_pInfo = new TesselBuildingInfo_c(g_LandBuild.m_Box);
      WorldAddObject(g_LandBuild.m_pInfo);
    }
    g_LandBuild.m_pInfo->SetTransform(g_LandBuild.m_Matrix);
    WorldUpdateObject(g_LandBuild.m_pInfo);
  }
};

// "build_start_soundemitter" (sound, volume, pitch, the nearest full-volume distance, the
// farthest, the audible one): an emitter of the sound in the world, which play starts.
class ConCmd_build_start_soundemitter_c : public ConsoleCommand_c {
 public:
  ConCmd_build_start_soundemitter_c() : ConsoleCommand_c("build_start_soundemitter", "snnnnn") {
    m_pHelp = "adds sound emitter";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    if (!Placed()) return;
    if (!FiniteArguments(args, "build_start_soundemitter")) return;
    const char* name = args.GetString(0);
    SoundInfoAcquireSamplesByName(name);
    SceneSound_c* emitter = SceneSoundCreateByName(name);
    if (!emitter) {
      Warning("Landscape error: sound not found in '%s' [build_start_soundemitter]", name);
      return;
    }
    g_LandBuild.m_pObject = emitter;
    InheritFromBuilding(emitter);
    WorldAddObject(emitter);
    emitter->SetVolume(args.GetFloat(1), 0.0);
    emitter->SetPitch(args.GetFloat(2));
    emitter->SetDistances(args.GetFloat(3), args.GetFloat(4), args.GetFloat(5));
    LandDescArrayPush(emitter);
  }
};

// "build_properties" (x, y, z, scale, yaw, pitch, roll): the open object at that place in the
// building, and the block closed.
class ConCmd_build_properties_c : public ConsoleCommand_c {
 public:
  ConCmd_build_properties_c() : ConsoleCommand_c("build_properties", "nnnnnnn") {
    m_pHelp = "sets build object properties (coord, scale)";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    if (g_LandBuild.m_bBoundsOnly) return;
    if (!FiniteArguments(args, "build_properties")) return;
    D3DXMATRIX scaling, turn, move, local, world;
    const float scale = args.GetFloat(3);
    D3DXMatrixScaling(&scaling, scale, scale, scale);
    D3DXMatrixRotationYawPitchRoll(&turn, args.GetFloat(4), args.GetFloat(5), args.GetFloat(6));
    D3DXMatrixTranslation(&move, args.GetFloat(0), args.GetFloat(1), args.GetFloat(2));
    D3DXMatrixMultiply(&local, &scaling, &turn);
    D3DXMatrixMultiply(&local, &local, &move);
    if (!g_LandBuild.m_bPlaced) {
      // Before the search: the building's own place, once it has an info to hold it.
      if (!g_LandBuild.m_pInfo) return;
      g_LandBuild.m_Matrix = local;
      g_LandBuild.m_vOffset = D3DXVECTOR4(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2), 1.0f);
      g_LandBuild.m_fYaw = args.GetFloat(4);
      g_LandBuild.m_fScale = scale;
      return;
    }
    SceneObject_c* object = g_LandBuild.m_pObject;
    if (!object) return;
    D3DXMatrixMultiply(&world, &local, &g_LandBuild.m_Matrix);
    object->SetTransform(world);
    WorldUpdateObject(object);
    g_LandBuild.m_pObject = nullptr;
    g_LandBuild.m_uObjectFlags = 0;
  }
};
}  // namespace

void LandBuilding_c::Setup(const ConArgs_c& args) {
  m_szScript = args.GetString(0);
  m_uFlags = static_cast<uint32_t>(args.GetInt(1));
  m_uDropMethod = static_cast<uint32_t>(args.GetInt(2));
  m_fAngle = args.GetFloat(20);
  m_fAngleSpread = args.GetFloat(21);
  m_fScale = args.GetFloat(22);
  m_fScaleSpread = args.GetFloat(23);
  m_vAnchor = D3DXVECTOR4(args.GetFloat(24), 0.0f, args.GetFloat(25), 1.0f);
  m_fRadius = args.GetFloat(26);
}

void LandBuilding_c::Exec() {
  m_bGrounded = 1;
  m_uFlatten = 1;
  LandBuilding_c* outer = g_LandBuild.m_pBuilding;
  g_LandBuild.m_pBuilding = this;
  ConsoleCommandCall("exec", m_szScript.Get());
  g_LandBuild.m_pBuilding = outer;
}

bool LandBuilding_c::FindRandomPos() {
  bool ignore = (m_uFlags & kLandMeshIgnoreCollision) != 0;
  float radius = m_fRadius;
  for (int attempt = 0; attempt < kLastResortAttempts; ++attempt) {
    bool out = false;
    while (true) {
      for (int tries = 0; tries < kRingTries; ++tries) {
        g_LandBuild.m_vOffset =
            D3DXVECTOR4(m_vAnchor.x + Draw(-radius, radius), m_vAnchor.y + Draw(0.0f, 0.0f),
                        m_vAnchor.z + Draw(-radius, radius), 1.0f);
        if (m_bGrounded) g_LandBuild.m_vOffset.y = 0.0f;
        DrawAngleAndScale(*this);
        BoundingBox_t placed = PlacedBox();
        if (m_bGrounded) Drop(*this, &placed);
        if (!BoxOnMap(placed)) {
          out = true;
          continue;
        }
        if (ignore || BoxFree(placed, m_uFlags)) return true;
        if (!g_LandBuild.m_bCollisionRetry) return false;
      }
      radius += kRingGrowth;
      const D3DXVECTOR4& at = g_LandBuild.m_vOffset;
      if (out || at.x - radius < 0.0f || at.z - radius < 0.0f ||
          at.x + radius >= static_cast<float>(g_LevelBuild.m_iWidth) ||
          at.z + radius >= static_cast<float>(g_LevelBuild.m_iHeight))
        break;
    }
    if (!m_bGameplay) return false;
    Warning(
        "Landscape warning: can't find position for gameplay object %s, ignore collision enabled "
        "[LandBuilding_c::FindRandomPos]",
        m_szScript.Get());
    if (!ignore) radius = m_fRadius;
    ignore = true;
  }
  return false;
}

LandEffect_c* LandNewBuilding() { return new LandBuilding_c; }

void LandBuildingSetFlags(LandEffect_c* last, int32_t flags) {
  if (auto* building = dynamic_cast<LandBuilding_c*>(last)) building->m_aiFlags[1] = flags;
}

void LandBuildingSetPlaceTagPrefix(LandEffect_c* last, const char* prefix) {
  if (auto* building = dynamic_cast<LandBuilding_c*>(last)) building->m_szPlaceTagPrefix = prefix;
}

void LandBuildContextReset() {
  g_LandBuild.m_bBoundsOnly = false;
  g_LandBuild.m_bPlaced = false;
  g_LandBuild.m_pBuilding = nullptr;
  g_LandBuild.m_pObject = nullptr;
  g_LandBuild.m_pInfo = nullptr;
  g_LandBuild.m_uObjectFlags = 0;
}

void LandBuildingRegisterCommands() {
  static ConCmd_build_global_boundingbox_c boundingBox;
  static ConCmd_build_find_position_c findPosition;
  static ConCmd_build_start_soundemitter_c soundEmitter;
  static ConCmd_build_properties_c properties;
  ConsoleCommand_c* const commands[] = {&boundingBox, &findPosition, &soundEmitter, &properties};
  for (ConsoleCommand_c* command : commands)
    if (!ConsoleFindCommand(command->GetName())) ConsoleCommand_c::Register(command, true);
}
