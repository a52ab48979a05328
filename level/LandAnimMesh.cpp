// LandAnimMesh.cpp -- animated meshes, direction signs and levers placed by a level script.
#include "level/LandAnimMesh.h"

#include <algorithm>
#include <cmath>

#include "core/ConsoleCommand.h"
#include "core/CurrentWorld.h"
#include "core/MathUtil.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/String.h"
#include "level/LandEffectArgs.h"
#include "level/LevelBuild.h"
#include "level/LevelIdTables.h"
#include "level/LevelSounds.h"
#include "level/ScatterSounds.h"
#include "level/WorldObjectBox.h"
#include "net/GameClient.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/PlaceTags.h"
#include "objects/hxDirSign.h"
#include "objects/hxLever.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneScatters.h"
#include "scene/SceneSound.h"
#include "sound/FMSample.h"

namespace {
// Animated meshes, signs and levers are built on the plain placed mesh by replacing a few of its
// steps. Setup lets the base class read its arguments first, then reads the extra ones from index
// 27, or 28 for a set. MeshSpawn makes the object and leaves it in m_pSpawned, which the later
// steps work on. The two sign classes also extend Exec, because a sign can only be turned once it
// has its place. A lever is the one object that is also given a table id and reported to the
// server.
constexpr float kFramesPerSecond = 30.0f;
constexpr uint32_t kScatterPlayback = 2;

// The object's place as a point.
D3DXVECTOR4 PlaceOf(const SceneObject_c* object) {
  const D3DXMATRIX& at = object->GetTransform();
  return D3DXVECTOR4(at._41, at._42, at._43, 1.0f);
}

// Turns a placed sign towards a point of its tag; the message names the class that asks.
void PointSign(SceneObject_c* sign, const String_T<256>& tag, const char* missing) {
  // The lookup uses a lower-cased copy, so a script may write the tag in any case, while the
  // effect keeps its own spelling. An unknown tag only warns and leaves the sign as it was placed.
  String_T<256> name;
  name = tag.Get();
  name.ToLower();
  const PlaceTag_t* found = PlaceTagGetRandom(name.Get(), &g_PlaceTags);
  if (!found) {
    Warning(missing, name.Get());
    return;
  }
  const D3DXVECTOR4 at = PlaceOf(sign);
  // The new matrix holds just the turn and the old position, so the angle and scale the sign was
  // placed with are replaced.
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, LandSignYaw(at, found->m_Current));
  turn._41 = at.x;
  turn._42 = at.y;
  turn._43 = at.z;
  sign->SetTransform(turn);
  WorldUpdateObject(sign);
}

// A new sign for the effect: the message names the class that spawns it.
hxDirSign_c* SpawnSign(LandMeshBase_c* effect, const String_T<256>& tag, const char* failure) {
  if (effect->m_szName.Get()[0] == '\0') return nullptr;
  // A repeated spawn gives up the previous object first, since overwriting the pointer would lose
  // the reference held through it.
  if (effect->m_pSpawned) {
    effect->m_pSpawned->Release();
    effect->m_pSpawned = nullptr;
  }
  hxDirSign_c* sign = hxDirSign_c::Create(effect->m_szName.Get(), tag.Get());
  if (!sign) {
    Warning(failure, effect->m_szName.Get());
    return nullptr;
  }
  sign->BindDefaultCollisionMesh(false);
  // The effect and the caller share this one pointer. The return value only spares the animated
  // sign a cast before it starts its animation.
  effect->m_pSpawned = sign;
  return sign;
}
}  // namespace

float LandSignYaw(const D3DXVECTOR4& sign, const D3DXVECTOR4& target) {
  // A target straight along +x gives atan2 = 0 and a yaw of pi; one along +z gives pi/2. In both
  // cases the sign's own -x axis ends up pointing at the target. Height plays no part.
  return 3.1415927f - std::atan2(target.z - sign.z, target.x - sign.x);
}

float LandAnimRate(float speed, float spread) {
  // The cut comes after the spread: speed 0.5 with spread 0.1 gives 12 to 18 frames a second,
  // while 0.9 with a draw of +0.2 is held at 30.
  return FloatClamp(speed + LandRandomFloat(-spread, spread), 0.0f, 1.0f) * kFramesPerSecond;
}

NetMsgLeverCreate_t LandLeverCreateMessage(const BoundingBox_t& box, uint32_t id, const char* tag) {
  // Value-initialised, so fields not set below go out as zero.
  NetMsgLeverCreate_t message = {};
  message.m_uId = NET_MSG_LEVER_CREATE;
  WorldObjectBoxCopy(box, message.m_afBoxMin, message.m_afBoxMax);
  message.m_iLever = static_cast<int32_t>(id);
  StringCopyCut(message.m_Event.m_szName, tag);
  message.m_Event.m_iArgument = -1;
  return message;
}

void LandAnimMesh_c::ReadAnimArgs(const ConArgs_c& args, int first) {
  // A missing name becomes the empty string, which StartAnimation takes as no animation.
  m_szAnimation = args.Count() > first ? args.GetString(first) : "";
  m_fSpeed = args.GetFloat(first + 1);
  m_fSpeedSpread = args.GetFloat(first + 2);
  // Setup comes through here, so a scatter flag has to be set after Setup to last.
  m_bScatter = 0;
}

void LandAnimMesh_c::Setup(const ConArgs_c& args) {
  LandMesh_c::Setup(args);
  ReadAnimArgs(args, 27);
}

void LandAnimMesh_c::StartAnimation(SceneAnimMesh_c* object) {
  // An empty name passes a null animation on to the object. The rate is still computed then, so
  // the random draw is made with or without an animation.
  Animation_c* animation = m_szAnimation.Get()[0] ? AnimationCreate(m_szAnimation.Get()) : nullptr;
  // A refused animation is destroyed by the object: only the one it took is marked.
  const bool taken = object->SetAnimation(animation, LandAnimRate(m_fSpeed, m_fSpeedSpread), false);
  if (m_bScatter && taken) animation->SetPlaybackMode(animation->GetPlaybackMode() | kScatterPlayback);
}

bool LandAnimMesh_c::MeshSpawn() {
  if (m_szName.Get()[0] == '\0') return false;
  if (m_pSpawned) {
    m_pSpawned->Release();
    m_pSpawned = nullptr;
  }
  // Both kinds of object go through the same steps from here on; the flag matters again only for
  // the playback mode and the sound.
  SceneAnimMesh_c* object = m_bScatter ? SceneScattersCreate(m_szName.Get(), m_fScatter, 0)
                                       : SceneAnimMeshCreate(m_szName.Get(), 0, nullptr);
  if (!object) {
    Warning("Landscape error: can't spawn mesh: '%s' [LandAnimMesh_c::MeshSpawn]", m_szName.Get());
    return false;
  }
  object->BindDefaultCollisionMesh(false);
  m_pSpawned = object;
  StartAnimation(object);
  if (!m_bScatter) return true;
  String256_c base;
  // The sound record is looked up by the mesh's base name, not its full path. A scatter without a
  // record or sound still counts as spawned, so nothing below can make the method fail.
  PathGetBaseName(m_szName.Get(), base);
  const ScatterSoundRecord_t* record = ScatterSoundFind(base.Get());
  if (record && record->m_pSound) {
    SoundInfoAcquireSamples(record->m_pSound);
    if (SceneSound_c* emitter = SceneSoundCreate(record->m_pSound)) {
      WorldAddObject(emitter);
      // Attached to the scatter object, so the sound belongs to wherever that object is put.
      emitter->AttachTo(object);
      LandDescArrayPush(emitter);
    }
  }
  return true;
}

void LandAnimMeshSet_c::Setup(const ConArgs_c& args) {
  LandMeshSet_c::Setup(args);
  ReadAnimArgs(args, 28);
}

void LandDirSign_c::Setup(const ConArgs_c& args) {
  LandMesh_c::Setup(args);
  m_szPlaceTag = args.Count() > 27 ? args.GetString(27) : "";
}

void LandDirSign_c::Exec() {
  // The base Exec comes first because the yaw is measured from where the sign finally stands. If
  // it left no object, there is nothing to turn.
  LandMesh_c::Exec();
  if (m_pSpawned)
    PointSign(m_pSpawned, m_szPlaceTag,
              "Landscape error: no place tag %s for direction sign [LandDirSign_c::Exec]");
}

bool LandDirSign_c::MeshSpawn() {
  return SpawnSign(this, m_szPlaceTag,
                   "Landscape error: can't spawn direction sign mesh: '%s' [LandDirSign_c::MeshSpawn]") !=
         nullptr;
}

void LandAnimDirSign_c::Setup(const ConArgs_c& args) {
  LandMesh_c::Setup(args);
  ReadAnimArgs(args, 27);
  m_szPlaceTag = args.Count() > 30 ? args.GetString(30) : "";
}

void LandAnimDirSign_c::Exec() {
  LandMesh_c::Exec();
  if (m_pSpawned)
    PointSign(m_pSpawned, m_szPlaceTag,
              "Landscape error: No place tag %s for direction sign [LandAnimDirSign_c::Exec]");
}

bool LandAnimDirSign_c::MeshSpawn() {
  hxDirSign_c* sign =
      SpawnSign(this, m_szPlaceTag,
                "Landscape error: can't spawn direction sign mesh: '%s' [LandAnimDirSign_c::MeshSpawn]");
  // SpawnSign has already warned, or the name was empty, so the failure is only passed on.
  if (!sign) return false;
  StartAnimation(sign);
  return true;
}

void LandLever_c::Setup(const ConArgs_c& args) {
  LandMesh_c::Setup(args);
  m_szPlaceTag = args.Count() > 27 ? args.GetString(27) : "";
}

bool LandLever_c::MeshSpawn() {
  if (m_szName.Get()[0] == '\0') return false;
  if (m_pSpawned) {
    m_pSpawned->Release();
    m_pSpawned = nullptr;
  }
  hxLever_c* lever = hxLever::Spawn(m_szName.Get(), false);
  if (!lever) return false;
  m_pSpawned = lever;
  // The id is stored in both the effect and the lever, and the same number goes into the server
  // message, so all three must stay equal.
  m_uId = IdTable1kRegister(OBJECT_IDS_LEVERS, lever);
  lever->m_iId = static_cast<int32_t>(m_uId);
  // A static-only build or a run without a game client still has a complete local lever; only the
  // announcement is skipped.
  if (g_LevelBuild.m_bStaticOnly || !g_pGameClient) return true;
  const NetMsgLeverCreate_t message = LandLeverCreateMessage(lever->GetBox(), m_uId, m_szPlaceTag.Get());
  g_pGameClient->SendMessage(&message);
  return true;
}
