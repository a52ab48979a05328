// NPCWalkerStates.cpp -- the walking character's states, each run once a frame by the motion
// step: idling and its kinds, walking, turning, hit reactions, knock-backs, effect holds, custom
// animations, holds, attacks and talk gestures.
#include <cmath>

#include "characters/NPCWalker.h"
#include "scene/Pers.h"

namespace {
// Seconds without a hostile character before a battle idle calms to a normal one, and before a
// normal idle relaxes.
constexpr double kBattleIdleCalms = 15.0;
constexpr double kNormalIdleRelaxes = 45.0;
// The squared push speed below which a knocked-back character stands again.
constexpr float kKnockBackRest = 0.0001f;
// The share of the hit reaction a hold with a hit plays before it stands still.
constexpr float kHoldHitShare = 1.5039216f;
// The turn priority a turn that ends clears, and what the idle clears.
constexpr int32_t kIdleTurnPriority = 5;

bool HasStates(TesselAnimInstance_c& instance, uint32_t code) { return instance.Get(code) != nullptr; }
}  // namespace

// Returns true when something else has taken the frame, and the caller must then return at once.
// The order sets the precedence: freezing, death, a custom animation, then a turn. FadeStep has
// already run here, so the idle and the walk do not call it again, or the fade would advance twice
// a frame.
bool NPC_Walker_c::TakeInterrupts(double dt) {
  FadeStep(dt);
  if (IsFrozen()) {
    Stand();
    KeepPosition();
    return true;
  }
  if (CheckDeath()) {
    KeepPosition();
    return true;
  }
  if (m_iAnimRequest) {
    StartCustomAnim();
    KeepPosition();
    return true;
  }
  if (!TryStartTurn()) return false;
  KeepPosition();
  return true;
}

void NPC_Walker_c::StateIdle(double dt) {
  // A leftover priority of 1 to 5 is dropped once no turn runs and none was requested; a 6 stays.
  // MotionStep clears m_bTurnRequested only after the states have run, so a request made since the
  // last step is still seen here.
  if (!IsTurning() && m_iTurnPriority > 0 && !m_bTurnRequested && m_iTurnPriority <= kIdleTurnPriority)
    m_iTurnPriority = 0;
  if (TakeInterrupts(dt)) return;
  if (m_bHitReaction) return StartHitReaction();

  // The reset takes one idle frame of its own. An interrupt above returns first and leaves the
  // flag set, so the reset waits for the next idle frame that gets this far.
  if (m_bResetPose) {
    PlayAnimState(AnimCode("idle"), WeaponAnimTag(), 0);
    StopAnimState(AnimCode("idle"));
    m_bResetPose = 0;
    return;
  }
  ApplyPush();
  m_bDrivePose = 1;
  if (m_bMoving && !m_bStepLock) {
    const bool run = m_bRunning && HasStates(m_Instance, AnimCode("run "));
    PlayAnimState(AnimCode(run ? "run " : "walk"), WeaponAnimTag(), 0);
    SetAnimState(WALKER_STATE_WALK, WALKER_STATE_NONE);
    m_bTrailOn = 0;
    return;
  }
  if (!IsIdle(true)) {
    m_bAnimRestart = 0;
    m_dAlertTimer = 0.0;
    return;
  }
  const int32_t was = m_iIdleKind;
  // A sensed hostile lifts a relaxed idle to normal but does not make a normal one a battle idle.
  if (CountSensedHostiles() > 0) {
    m_dAlertTimer = 0.0;
    if (m_iIdleKind == WALKER_IDLE_RELAXED) m_iIdleKind = WALKER_IDLE_NORMAL;
  } else {
    m_dAlertTimer += dt;
    // The timer restarts at each change of kind below, so the two waits add up: a battle idle
    // calms after 15 seconds without hostiles and relaxes after 45 more, about 60 in all.
    if (m_iIdleKind == WALKER_IDLE_BATTLE && m_dAlertTimer > kBattleIdleCalms)
      m_iIdleKind = WALKER_IDLE_NORMAL;
    else if (m_iIdleKind == WALKER_IDLE_NORMAL && m_dAlertTimer > kNormalIdleRelaxes)
      m_iIdleKind = WALKER_IDLE_RELAXED;
  }
  if (m_iIdleKind != was) {
    m_dAlertTimer = 0.0;
    SetAttachmentsFaded(m_iIdleKind == WALKER_IDLE_RELAXED);
  }

  // The delay is tested again after the subtraction, so the frame that uses it up goes on to
  // choose an animation: 0.01 left with a step of 0.016 gives -0.006 and passes. While it waits,
  // m_bAnimRestart stays set for later.
  if (m_dIdleAnimDelay > 0.0) m_dIdleAnimDelay -= dt;
  if (m_dIdleAnimDelay > 0.0) return;
  switch (m_iIdleKind) {
    case WALKER_IDLE_BATTLE:
    case WALKER_IDLE_NORMAL: {
      const uint32_t code = AnimCode(m_iIdleKind == WALKER_IDLE_BATTLE ? "bidl" : "idle");
      if (m_bAnimRestart || !IsAnimStatePlaying(code, true)) PlayAnimState(code, WeaponAnimTag(), 0);
      break;
    }
    default:
      if (m_bAnimRestart || !IsAnimStatePlaying(AnimCode("fidl"), true)) {
        if (!m_bRelaxPlayed) {
          PlayAnimState(AnimCode("fidl"), AnimCode("htoh"), 0);
          m_bRelaxPlayed = 1;
        } else {
          // The relaxed idle plays once; then the character idles normally.
          m_iIdleKind = WALKER_IDLE_NORMAL;
          // The alert timer is not reset here, so time spent in the relaxed idle counts towards
          // the next 45 seconds.
          SetAttachmentsFaded(false);
          m_bRelaxPlayed = 0;
        }
      }
      break;
  }
  m_bAnimRestart = 0;
}

void NPC_Walker_c::StateWalk(double dt) {
  if (TakeInterrupts(dt)) return;
  if (m_bHitReaction) {
    EndMoving();
    return StartHitReaction();
  }
  if (!m_bNetworkManaged) {
    // The controller's motion carries the walker this frame.
    const D3DXVECTOR4& at = *GetPosition();
    const float t = static_cast<float>(dt);
    // The walk position may already hold a push, so the move asked for is its whole difference
    // from the current position, and push and motion are swept together. A motion of 2 along x
    // over 0.05 seconds adds 0.1.
    m_vWalkPos.x += m_vMotion.x * t, m_vWalkPos.y += m_vMotion.y * t, m_vWalkPos.z += m_vMotion.z * t;
    CharacterMoveStep(D3DXVECTOR4(m_vWalkPos.x - at.x, m_vWalkPos.y - at.y, m_vWalkPos.z - at.z, 0.0f));
    // The move may have stopped short. Without this copy MotionStep would find the two positions
    // different and put the walker where it had asked to go, past the collision.
    m_vWalkPos = *GetPosition();
    m_dSettleTimer -= dt;
    if (m_dSettleTimer < 0.0) {
      SettleOnGround();
      m_vWalkPos = *GetPosition();
      m_dSettleTimer = 1.0;
    }
    if (m_bPushPending) ApplyPush();
  } else {
    ApplyPush();
  }
  if (m_bAnimRestart) {
    const uint32_t gait = AnimCode(m_bRunning && HasStates(m_Instance, AnimCode("run ")) ? "run " : "walk");
    StopAnimState(gait);
    PlayAnimState(gait, WeaponAnimTag(), 0);
    m_bAnimRestart = 0;
  }
  m_bDrivePose = 1;
  if (m_bStepLock) {
    MoveCtlStop(&m_MoveCtl);
    StopHalf(0);
    SetIdle(WALKER_IDLE_NORMAL, false);
  } else if (!m_bMoving) {
    StopHalf(0);
    EndMoving();
    SetIdle(WALKER_IDLE_NORMAL, false);
  }
}

// The interrupts are tested here and not through TakeInterrupts, whose last step may itself start
// a turn.
void NPC_Walker_c::StateTurn(double dt, uint32_t code) {
  m_bDrivePose = 1;
  FadeStep(dt);
  if (IsFrozen() || GetHealth() <= 0.0f || m_iAnimRequest) {
    CharacterResetAction();
    KeepPosition();
    StopHalf(0);
    if (CheckDeath()) return;
    if (m_iAnimRequest) StartCustomAnim();
    return;
  }
  if (m_bHitReaction) {
    CharacterResetAction();
    StopHalf(0);
    return StartHitReaction();
  }
  ApplyPush();
  // The turn lasts as long as IsTurning says, not as long as the animation: one that ends early is
  // played again.
  if (!IsAnimStatePlaying(code, false)) PlayAnimState(code, 0, 0);
  if (IsTurning()) return;
  MoveCtlStop(&m_MoveCtl);
  CharacterResetAction();
  KeepPosition();
  StopHalf(0);
  // The turn is over: whatever priority it had is spent.
  m_iTurnPriority = 0;
  SetIdle(WALKER_IDLE_NORMAL, true);
}

void NPC_Walker_c::StateHitReaction(double dt) {
  m_bDrivePose = 1;
  FadeStep(dt);
  if (IsFrozen()) {
    Stand();
    return KeepPosition();
  }
  if (CheckDeath()) return KeepPosition();
  if (m_iAnimRequest) {
    StartCustomAnim();
    return KeepPosition();
  }
  if (!IsAnimStatePlaying(AnimCode("dmdg"), false)) {
    MoveCtlStop(&m_MoveCtl);
    SetIdle(WALKER_IDLE_BATTLE, true);
  } else {
    // A hit that arrives while the reaction plays is dropped, so it does not start the reaction
    // over.
    m_bHitReaction = 0;
    m_bKnockDown = 0;
  }
  ApplyPush();
}

void NPC_Walker_c::StateKnockedBack(double dt) {
  FadeStep(dt);
  if (m_iAnimRequest) {
    // MotionStep zeroes m_iAnimRequest after the states, so a request made during the knock-back
    // is kept aside until the character stands again. A later request replaces an earlier one.
    m_iPendingCustomAnim = m_iAnimRequest;
    m_iAnimRequest = 0;
  }
  m_bDrivePose = 1;
  if (IsFrozen()) {
    Stand();
    return KeepPosition();
  }
  if (GetHealth() <= 0.0f) {
    StartDying();
    SetAnimState(WALKER_STATE_DYING, WALKER_STATE_NONE);
    return KeepPosition();
  }
  if (!m_bNetworkManaged) {
    const D3DXVECTOR4& at = *GetPosition();
    const float t = static_cast<float>(dt);
    // Only the push across is applied here; MotionStep flies the upward part.
    const D3DXVECTOR4 target(at.x + m_vKnockback.x * t, at.y, at.z + m_vKnockback.z * t, 1.0f);
    D3DXVECTOR4 end = target;
    MoveWithCollision(target, &end, nullptr);
    SetPosition(D3DXVECTOR4(end.x, end.y, end.z, 1.0f));
  }
  ApplyPush();
  const D3DXVECTOR4& v = m_vKnockback;
  // Both conditions must be met to stand up: the animation over and the push nearly spent. The
  // limit is on the square, so it means 0.01 units a second: 0.02 squares to 0.0004 and keeps the
  // state, 0.005 passes.
  if (IsAnimStatePlaying(AnimCode("dmdg"), false) || !(v.x * v.x + v.y * v.y + v.z * v.z < kKnockBackRest))
    return;
  StopHalf(0);
  EndMoving();
  MoveCtlStop(&m_MoveCtl);
  SetIdle(WALKER_IDLE_BATTLE, true);
  if (m_iPendingCustomAnim) {
    m_iAnimRequest = m_iPendingCustomAnim;
    m_iPendingCustomAnim = 0;
    StartCustomAnim();
  }
}

void NPC_Walker_c::StateHeldByEffect(double dt) {
  FadeStep(dt);
  if (IsFrozen()) {
    Stand();
    return KeepPosition();
  }
  if (CheckDeath()) return KeepPosition();
  ApplyPush();
  m_bDrivePose = 1;
  if (m_iHeldAnimTag != 0) return;
  StopAnimState(AnimCode("cstm"));
  // The effect raised every block counter when it held the character: they fall with it, or
  // the released character could never move again.
  for (int32_t& counter : m_aBlockCounters)
    if (counter > 0) --counter;
  // The flag goes only with the last block on moving: a counter that fell from 2 to 1 still has
  // another holder.
  if (m_aBlockCounters[NPC_BLOCK_MOVE] == 0) m_uMoveStateFlags &= ~0x1u;
  SetIdle(WALKER_IDLE_BATTLE, true);
}

void NPC_Walker_c::StateCustomAnim(double dt) {
  KeepPosition();
  m_bDrivePose = 1;
  FadeStep(dt);
  const uint32_t custom = AnimCode("cstm");
  // A new request interrupts unless the request word forbids it.
  if (m_iAnimRequest && !(m_AnimRequestFlags & 0x2u)) {
    ++m_iCustomFinished, m_uLastCustomFinished = m_iAnimPlaying;
    TellRunningBehavior(BEHAVIOR_EVENT_CUSTOM_ANIMATION_FINISHED, {});
    m_iAnimPlaying = m_iAnimRequest;
    m_iAnimRequest = 0;
    OnAnimStateChanged(m_uLastCustomFinished, m_iAnimPlaying);
    PlayAnimState(custom, m_iAnimPlaying, 0);
    ++m_iCustomStarted;
    TellRunningBehavior(BEHAVIOR_EVENT_CUSTOM_ANIMATION_STARTED, {});
    return;
  }
  if (IsAnimStatePlaying(custom, true)) return;
  // With bit 0x4 the animation repeats without a finished event, and only a new request ends it
  // from within this state.
  if (m_AnimRequestFlags & 0x4u) {
    PlayAnimState(custom, m_iAnimPlaying, 0);
    return;
  }
  ++m_iCustomFinished, m_uLastCustomFinished = m_iAnimPlaying;
  TellRunningBehavior(BEHAVIOR_EVENT_CUSTOM_ANIMATION_FINISHED, {});
  m_iAnimPlaying = 0;
  OnAnimStateChanged(m_uLastCustomFinished, 0);
  m_fSpeedMultiplier = 1.0f;
  if (m_AnimRequestFlags & 0x8u) RootBone_Pusher_c::Enable(false);
  if (m_AnimRequestFlags & 0x1u)
    SetIdle(WALKER_IDLE_NORMAL, true);
  else
    SetAnimState(WALKER_STATE_CUSTOM_ANIM_DONE, WALKER_STATE_NONE);
}

// This state has no way out of its own: the walker stays in place, still fading, until other code
// sets another state.
void NPC_Walker_c::StateCustomAnimDone(double dt) {
  KeepPosition();
  FadeStep(dt);
}

void NPC_Walker_c::StateHold(double dt, bool animate) {
  FadeStep(dt);
  if (IsFrozen()) {
    Stand();
    return KeepPosition();
  }
  if (CheckDeath()) return KeepPosition();
  const D3DXVECTOR4& at = *GetPosition();
  // A changed walk position is cut back to what collision allows before MotionStep applies it.
  if (m_vWalkPos.x != at.x || m_vWalkPos.y != at.y || m_vWalkPos.z != at.z) {
    D3DXVECTOR4 end = m_vWalkPos;
    MoveWithCollision(m_vWalkPos, &end, nullptr);
    m_vWalkPos = end;
    ApplyPush();
  }
  m_bDrivePose = 1;
  if (!animate) return;
  const uint32_t damage = AnimCode("dmdg");
  if (!m_bHoldWithHit) {
    const uint32_t battle = AnimCode("bidl");
    if (!IsAnimStatePlaying(battle, false)) PlayAnimState(battle, WeaponAnimTag(), 0);
    return;
  }
  TesselAnimState_c* state = m_Instance.Get(damage);
  const Animation_c* animation = state ? state->GetCurrentAnimation() : nullptr;
  if (!animation) return;
  // The factor ends the reaction at about two thirds of its length: with 60 frames, frame 39 gives
  // 58.7 and plays on, frame 40 gives 60.2 and stands still.
  if (kHoldHitShare * static_cast<float>(state->GetCurrentFrame()) >=
      static_cast<float>(animation->GetFrameCount())) {
    Stand();
    SetAnimState(WALKER_STATE_HOLD_STILL);
  }
}

void NPC_Walker_c::SubStateAttack(double) {
  if (!IsAnimStatePlaying(m_iAttackAnim, false)) {
    OnActionAnimationOver();
    EndAttack();
    return;
  }
  TesselAnimState_c* state = m_Instance.Get(m_iAttackAnim);
  const TesselAnimSingle_t* single = state ? state->m_Singles.GetCurrentSingle() : nullptr;
  if (!single) return;
  const int32_t frame = state->GetCurrentFrame();
  // The test is at or past the mark because a long step can skip the exact frame, for example from
  // 11 to 14 with the mark at 12. The pending flag makes it happen once. If one step passes both
  // marks, the cast goes first.
  if (m_bCastPending && frame >= single->m_iActionFrame) {
    m_bCastPending = 0;
    // The cast waiting for the hit goes now (a forced one went with its start).
    PerformPendingCast();
    ++m_iAttackHits;
    OnAttackHit();
  }
  if (m_bEndMarkPending && frame >= single->m_iInterruptFrame) {
    m_bEndMarkPending = 0;
    OnCastAnimationOver();
  }
}

void NPC_Walker_c::SubStateTalk(double) {
  // A new gesture is picked whenever the last one ends, so talking goes on until the secondary
  // state is changed elsewhere.
  if (IsAnimStatePlaying(m_iTalkAnim, false)) return;
  m_iTalkAnim = PickTalkGesture();
  PlayAnimState(m_iTalkAnim, WeaponAnimTag(), 1);
}
