// NPCWalkerTeleport.cpp -- a walker's teleport: it fades out where it stands, moves while unseen
// and fades in at the destination.
#include "characters/ApproachOrders.h"
#include "characters/CharacterFootprint.h"
#include "characters/MoveTargets.h"
#include "characters/NPCWalker.h"

namespace {
// The fade out goes this low, not to 0: a fade that ends at 0 is a removal's.
constexpr float kTeleportFadedOut = 0.01f;
// How long each fade takes: the fade in is the teleport's own; the fade out takes as long.
constexpr double kTeleportFadeSeconds = 0.5;
}  // namespace

void NPC_Walker_c::Teleport(const D3DXVECTOR4& position, bool force) {
  if (!(GetHealth() > 0.0f) || !(CanMove(true) || force)) return;
  DropTargets();
  ClearTrail();
  m_vPush = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  StopHalf(0);
  m_vTeleportTarget = ClampToWorld(this, position);
  SceneStaticMesh_c::FadeTo(kTeleportFadedOut, kTeleportFadeSeconds);
  SetAnimState(WALKER_STATE_TELEPORT_OUT);
  CharacterBrainNotice_t notice;
  notice.m_pRecord = &m_vTeleportTarget;
  NotifyRunningBrain(BRAIN_EVENT_42, notice);
}

bool NPC_Walker_c::TeleportInterrupted() {
  if (IsFrozen()) {
    Stand();
    return true;
  }
  if (GetHealth() > 0.0f && !m_iAnimRequest && !m_bHitReaction) return false;
  // Death, a custom animation or a hit takes over, and the character shows again at once.
  SceneStaticMesh_c::FadeTo(1.0f, 0.0);
  if (CheckDeath()) return true;
  if (m_iAnimRequest)
    StartCustomAnim();
  else
    StartHitReaction();
  return true;
}

void NPC_Walker_c::StateTeleportOut(double dt) {
  KeepPosition();
  m_bDrivePose = 1;
  if (TeleportInterrupted()) return;
  FadeStep(dt);
  if (m_dFadeTimeLeft > 0.0) return;
  ClearFootprint();
  SetPosition(m_vTeleportTarget);
  MoveCtlStop(&m_MoveCtl);
  SceneStaticMesh_c::FadeTo(1.0f, kTeleportFadeSeconds);
  SetAnimState(WALKER_STATE_TELEPORT_IN);
}

void NPC_Walker_c::StateTeleportIn(double dt) {
  if (TeleportInterrupted()) return KeepPosition();
  if (m_bNetworkManaged) {
    SetPosition(m_vNetPosition);
    SyncNetState();
  }
  KeepPosition();
  FadeStep(dt);
  if (m_dFadeTimeLeft > 0.0 || IsAnimStatePlaying(m_iAttackAnim, false)) return;
  MoveCtlStop(&m_MoveCtl);
  ClearApproach(this, false);
  NavGridMarkCharacter(this, 1);
  OnMoveFinished();
  SetIdle(WALKER_IDLE_NORMAL, true);
}
