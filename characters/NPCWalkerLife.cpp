// NPCWalkerLife.cpp -- the walking character's dialogues, appearance, damage, death, raising and timeout.
#include <cmath>
#include <cstdio>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxTemplate.h"
#include "HXWorld/GameCameraControllers.h"
#include "characters/NPCWalker.h"
#include "characters/CharacterFootprint.h"
#include "characters/CharacterLinks.h"
#include "core/FileSystem.h"
#include "collision/ViewFrustum.h"
#include "core/PerlinNoise.h"
#include "core/String.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraView.h"
#include "scene/SceneWorld.h"

namespace {
// A ".dmb" shorter than this is a line or two: the player camera stays.
constexpr uint32_t kDialogCameraMinBytes = 320;
constexpr float kDialogCameraDistance = 10.0f;
constexpr float kDialogCameraSetting = 16.0f;
constexpr float kDialogCameraFov = 0.7853982f;
constexpr double kCameraBlendSeconds = 1.0;
// The render flags of a character that lies dead: off the minimap and drawn as still.
constexpr uint32_t kCorpseRenderFlags = 0x1040u;
// A fade below this counts as gone.
constexpr float kFadedOut = 0.01f;

// The damage types of a damage record, in its order.
enum DamageType_t : int32_t {
  DAMAGE_PHYSICAL = 0,
  DAMAGE_MAGIC = 1,
  DAMAGE_AIR = 2,
  DAMAGE_EARTH = 3,
  DAMAGE_FIRE = 4,
  DAMAGE_WATER = 5,
  DAMAGE_POISON = 6,
};

// The character of the network id in the client's object table, unless it is being removed.
NPC_c* FindLiveCharacter(int32_t id) {
  if (id == -1 || !g_CharacterBrainLinks.m_pfnFindCharacter) return nullptr;
  NPC_c* found = g_CharacterBrainLinks.m_pfnFindCharacter(id);
  if (!found || (found->m_uFlags & SCENE_OBJECT_REMOVED) || found->m_bRemoved) return nullptr;
  return found;
}

// The "dialogcamera", made once: a camera following its character from 10.0 away.
Camera_c* LockDialogCamera() {
  if (Camera_c* camera = CameraLock("dialogcamera")) return camera;
  auto* controller = new hxCamCtl_LookAtPlayer_c(nullptr);
  // The dialogue view turns away from what hides its character as the player's view does.
  if (Camera_c* player = CameraFind("playercamera"))
    if (auto* look = dynamic_cast<CamCtl_LookAtPlayer_c*>(player->GetController()))
      controller->SetCallback(look->m_pfnObstruction);
  controller->SetDistanceLimits(kDialogCameraDistance, kDialogCameraDistance);
  controller->m_fResetDistance = kDialogCameraSetting;
  auto* camera = new Camera_c("dialogcamera");
  camera->SetFov(kDialogCameraFov, 0.0);
  camera->SetClipPlanes(0.6f, 70.0f);
  camera->SetController(controller);
  if (!CameraAdd(camera)) return nullptr;
  return CameraLock("dialogcamera");
}

// Whether the character's box lies wholly outside a plane of the view volume of the camera in use.
bool OutOfView(NPC_c* character) {
  Camera_c* camera = CameraGetCurrent();
  if (!camera) return true;
  D3DXMATRIX view, projection, viewProjection;
  camera->ComputeViewMatrix(&view);
  D3DXMatrixPerspectiveFovLH(&projection, camera->GetFov(), CameraScreenAspect(), camera->m_fNear,
                             camera->m_fFar);
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  ViewFrustum_t frustum;
  frustum.Reset();
  frustum.Build(viewProjection);
  BoundingBox_t box;
  const BoundingBox_t* own = character->m_pBox;
  if (own && own->min.x <= own->max.x && own->min.y <= own->max.y && own->min.z <= own->max.z) {
    box = *own;
  } else {
    // A character without a body (or an empty box) is its point.
    const D3DXVECTOR4 at = character->GetScenePosition();
    box.min = box.max = D3DXVECTOR4(at.x, at.y, at.z, 1.0f);
  }
  return BoxOutsideFrustum(frustum, box);
}

// Removes the character's effects of the slot from the world.
void RemoveSlotEffects(SceneObject_c* character, const char* slot) {
  const int32_t index = FxSlotGetIndex(slot, true);
  if (index < 0) return;
  for (SceneFx_c* effect = SceneFxNext(nullptr); effect;) {
    SceneFx_c* next = SceneFxNext(effect);
    if (effect->GetAttacher() == character && effect->GetSlot() == index) SceneRemoveObject(effect);
    effect = next;
  }
}
}  // namespace

void NPC_Walker_c::OnDialogBegin(const char* dialog) {
  NPC_c::OnDialogBegin(dialog);
  SetAnimState(m_MainState, WALKER_SUBSTATE_TALK);
  char file[256 + 4];
  std::snprintf(file, sizeof file, "%.255s.dmb", dialog ? dialog : "");
  if (File_c* found = FileFind(file); found && found->m_uSize < kDialogCameraMinBytes) return;

  Camera_c* camera = LockDialogCamera();
  auto* controller = camera ? dynamic_cast<CamCtl_LookAtPlayer_c*>(camera->GetController()) : nullptr;
  if (controller) {
    controller->SetPlayer(this);
    float point[3] = {};
    controller->GetTargetPoint(point);
    const D3DXVECTOR4 target(point[0], point[1], point[2], 1.0f);
    Camera_c* current = CameraGetCurrent();
    const D3DXVECTOR4 from = current ? current->GetPosition() : camera->GetPosition();
    D3DXVECTOR4 towards(target.x - from.x, target.y - from.y, target.z - from.z, 0.0f);
    float length = std::sqrt(towards.x * towards.x + towards.y * towards.y + towards.z * towards.z);
    // A camera already at the target keeps its direction.
    if (!(length > 1e-6f)) {
      towards = current ? current->GetDirection() : camera->GetDirection();
      length = std::sqrt(towards.x * towards.x + towards.y * towards.y + towards.z * towards.z);
    }
    if (length > 1e-6f) {
      const D3DXVECTOR4 unit(towards.x / length, towards.y / length, towards.z / length, 1.0f);
      const float d = kDialogCameraDistance;
      camera->SetPosition(
          D3DXVECTOR4(target.x - unit.x * d, target.y - unit.y * d, target.z - unit.z * d, 1.0f), 0.0);
      camera->SetDirection(unit, 0.0);
    }
    controller->Activate();
  }
  CameraUnlock(camera);
  if (camera) CameraSwitchTo("dialogcamera", kCameraBlendSeconds);

  if (g_CharacterLinks.m_pfnGamePause &&
      g_CharacterLinks.m_pfnGamePause(true, "NPC_Walker_c::Event_DialogBegin") &&
      g_CharacterLinks.m_pfnSetInputBlock)
    g_CharacterLinks.m_pfnSetInputBlock(true);
}

void NPC_Walker_c::OnDialogEnd(const char* dialog) {
  NPC_c::OnDialogEnd(dialog);
  if (IsAnimStatePlaying(AnimCode("dmdg"), false))
    SetAnimState(WALKER_STATE_HIT_REACTION, WALKER_STATE_NONE);
  else
    SetIdle(WALKER_IDLE_NORMAL, true);
  CameraSwitchTo("playercamera", kCameraBlendSeconds);
  // The block lowers only while raised: the input block keeps that rule itself.
  if (g_CharacterLinks.m_pfnGamePause &&
      g_CharacterLinks.m_pfnGamePause(false, "NPC_Walker_c::Event_DialogEnd") &&
      g_CharacterLinks.m_pfnSetInputBlock)
    g_CharacterLinks.m_pfnSetInputBlock(false);
}

void NPC_Walker_c::MarkOnGrid() {
  if (OutOfView(this)) {
    String32_c function;
    function.Format("%s_appear", MarksName());
    if (g_CharacterLinks.m_pfnCallCharacterScript) g_CharacterLinks.m_pfnCallCharacterScript(function, this);
    if (g_CharacterLinks.m_pfnStartDefaultBrain) g_CharacterLinks.m_pfnStartDefaultBrain(function, this);
    // A custom animation asked for before it appeared starts now.
    if (m_iAnimRequest != 0) StartCustomAnim();
  }
  NPC_c::MarkOnGrid();
}

void NPC_Walker_c::TakeDamage(const CharacterDamage_t& damage, NPC_c* attacker) {
  int32_t largest = -1;
  float amount = 0.0f;
  for (int32_t i = 0; i < kCharacterDamageParts; ++i)
    if (largest < 0 || damage.m_aParts[i].m_fAmount > amount)
      largest = i, amount = damage.m_aParts[i].m_fAmount;
  if (amount > 0.0f) m_iLastDamageType = largest;
  NPC_c::TakeDamage(damage, attacker);
}

void NPC_Walker_c::SpawnDeathEffects() {
  const D3DXVECTOR4 at = GetScenePosition();
  switch (m_iLastDamageType) {
    case DAMAGE_PHYSICAL: {
      const float a = 6.2831855f * PerlinNoise3(at.x, at.y, at.z);
      SceneFxNew("FX_DIE_BASH_0",
                 D3DXVECTOR4(at.x + 0.25f * std::cos(a), at.y, at.z + 0.25f * std::sin(a), 1.0f), 0.0,
                 nullptr, 0);
      break;
    }
    case DAMAGE_FIRE:
      SceneFxNew("FX_DIE_FIRE_0", at, 0.0, nullptr, 0);
      SceneFxNew("FX_DIE_FIRE_1", at, 0.0, nullptr, 0);
      break;
    case DAMAGE_POISON:
      SceneFxNew("FX_DIE_POISON_0", at, 0.0, nullptr, 0);
      SceneFxNew("FX_DIE_POISON_1", at, 0.0, nullptr, 0);
      break;
    default:
      break;
  }
}

void NPC_Walker_c::Die(NPC_c* killer) {
  AddRef();
  SpawnDeathEffects();
  NPC_c::Die(killer);
  RemoveSlotEffects(this, "COMMON");
  SetRenderFlags(m_uRenderFlags | kCorpseRenderFlags);
  Release();
}

void NPC_Walker_c::BecomeCorpse() {
  m_vMotion = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  SetRenderFlags(m_uRenderFlags | kCorpseRenderFlags);
  HoldCorpseBlocks();
  m_bMoving = 0;
  m_uMoveStateFlags |= 1u;
  MoveCtlRelease(&m_MoveCtl);
  SetAnimState(WALKER_STATE_CORPSE, WALKER_STATE_NONE);
}

void NPC_Walker_c::StateDying(double dt) {
  m_bStepLock = 1;
  FadeStep(dt);
  ApplyPush();
  m_bDrivePose = 1;
  const uint32_t die = AnimCode("die ");
  const int32_t length = GetStatePlayLength(die);
  // A pers without 'die ' lies down at once.
  if (length <= 0 || GetStateFrame(die) >= length - 1) BecomeCorpse();
}

void NPC_Walker_c::Resurrect(NPC_c* resurrector) {
  m_bDead = 0;
  m_iResurrectorId = resurrector ? IdOf(resurrector) : -1;
  m_iAnimationState = NPC_ANIMATION_WALK;
  ReleaseCorpseBlocks();
  if (m_aBlockCounters[NPC_BLOCK_MOVE] == 0) m_uMoveStateFlags &= ~1u;
  MoveCtlStop(&m_MoveCtl);
  PlayAnimState(AnimCode("idle"), WeaponAnimTag(), 0);
  SetIdle(WALKER_IDLE_NORMAL, true);
  SetRenderFlags(m_uRenderFlags & ~kCorpseRenderFlags);
  MoveCtlStop(&m_MoveCtl);
  if (m_pRpgData) m_pRpgData->SetRaised(true);
  m_bBrainRestart = 1;
  if (resurrector && resurrector != this) {
    m_iParentId = IdOf(resurrector);
    resurrector->OnSummonAdded(this);
  }
}

void NPC_Walker_c::OnTimeout() {
  m_bTimedOut = 1;
  m_iAnimationState = NPC_ANIMATION_TIMEOUT;
  if (NPC_c* summoner = FindLiveCharacter(m_iParentId); summoner && summoner != this)
    summoner->OnSummonDied(this);
  if (m_bHasTimeoutBrain && FindBrain("timeout")) {
    if (m_pRpgData) m_pRpgData->SetLifeTime(0.0f);
    RestartBrain();
    if (m_pRpgData) m_pRpgData->Reset();
    PushBrainByName("timeout");
  } else {
    FadeTo(0.0f, 0.5f);
  }
  if (m_uFlags & SCENE_OBJECT_NOTIFY_NOW) {
    SetAnimState(WALKER_STATE_TIMEOUT, WALKER_STATE_NONE);
    return;
  }
  // Out of view: no one sees it go. It may be in its own update, so it goes with the deferred release.
  RemoveFromWorldDeferred();
}

void NPC_Walker_c::StateTimeout(double dt) {
  FadeStep(dt);
  if (m_bHasTimeoutBrain && FindBrain("timeout")) {
    // The brain plays the end: a custom animation it asks for starts where the character stands.
    if (m_iAnimRequest != 0) StartCustomAnim();
    KeepPosition();
    return;
  }
  if (SceneSpotlitObject_c::m_fOpacity < kFadedOut && IsInWorld()) RemoveFromWorldDeferred();
}
