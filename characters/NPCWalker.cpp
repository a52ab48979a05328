// NPCWalker.cpp -- the walking character's state machine: setting states, idling, the shared
// guards of the states, attacks, holds, stuns, knock-backs and the talk gestures.
#include "characters/NPCWalker.h"

#include <algorithm>
#include <cmath>

#include "HXParticles/SceneFx.h"
#include "characters/CharacterHighlight.h"
#include "characters/CharacterLinks.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "scene/Pers.h"
#include "scene/SceneVisibleSet.h"

namespace {
// The seconds a new walker waits at most before its first idle animation.
constexpr float kFirstIdleDelayMax = 12.0f;
// The voice cooldown that a sensed hostile character sets: an idle then is a battle idle.
constexpr float kHostileVoiceCooldown = 30.0f;
// The scene object's flag of a walker, and its render flags cleared and set.
constexpr uint32_t kWalkerObjectFlag = 0x10000u;
// The constructor clears the first mask and then sets the second; the bits outside both keep what
// NPC_c gave them.
constexpr uint32_t kRenderCleared = 0x400u;
constexpr uint32_t kRenderSet = 0x6040u;
// The rate every attack animation is made for, in frames a second.
constexpr float kAttackFrameRate = 30.0f;
// The movement controller's flag of a blocked character.
constexpr uint32_t kMoveBlocked = 0x1u;

}  // namespace

NPC_Walker_c::NPC_Walker_c(uint32_t networkId, const char* name, MeshInstance_c* instance)
    : NPC_c(networkId, name, instance) {
  // The queue of trails holds no reference until the walker queues its trail.
  TrailOwner_c::m_uRefCount = 0;
  m_uFlags |= kWalkerObjectFlag;
  // This must come before the delay is drawn, because SetIdle zeroes m_dIdleAnimDelay when it
  // enters the idle state. The random delay keeps walkers made together from starting their idle
  // animations in step.
  SetIdle(WALKER_IDLE_NORMAL, true);
  m_dIdleAnimDelay = RandomLcgFloatRange(g_CommonRandom.State(), 0.0f, kFirstIdleDelayMax);
  m_uRenderFlags = (m_uRenderFlags & ~kRenderCleared) | kRenderSet;
}

NPC_Walker_c::~NPC_Walker_c() {
  ClearTrail();
  FreeRetiredTrail();
}

void NPC_Walker_c::Update(double dt) {
  NPC_c::Update(dt);
  if (m_bNetworkManaged) return;
  // A walker in view had its animated update step it; one out of view steps here.
  const uint32_t frame = VisibleSetGetFrame();
  // The previous frame counts as in view too, since this update may run before the animated one of
  // the same frame. In frame 42 a walker last animated in 41 or 42 is skipped here, and one last
  // animated in 40 takes its step. Without the test a visible walker would step twice.
  if (m_uLastAnimatedFrame == frame || m_uLastAnimatedFrame + 1u == frame) return;
  MotionStep(dt);
}

void NPC_Walker_c::AnimatedUpdate(double dt) {
  // Recorded even when dt is 0, so that Update still sees the walker as in view and leaves the
  // motion to this method.
  m_uLastAnimatedFrame = VisibleSetGetFrame();
  if (dt > 0.0) MotionStep(dt);
  UpdateHoverColour();
  UpdateMarkEffects();
  UpdateMarkColour();
  UpdateTrail(dt);
  // The worn weapon follows the bone it rides on.
  if (m_pWornWeapon) UpdateAttached();
}

void NPC_Walker_c::OnStatePlayed(uint32_t state, uint32_t, uint8_t) {
  SceneObject_c* weapon = EquippedWeapon();
  TesselAnimState_c* played = m_Instance.Get(state);
  const TesselAnimSingle_t* single = played ? played->m_Singles.GetCurrentSingle() : nullptr;
  // Without a weapon or a current single there is nothing to attach, and the weapon stays where it
  // was. A single that names no attach point of its own sends the weapon to its home point.
  if (!weapon || !single) return;
  AttachWornWeapon(weapon, single->HasAttach() ? single->m_iAttach : WeaponHomePoint(weapon));
}

namespace {
// The mark colours by side.
constexpr uint32_t kMarkEnemy = 0xFFE61818u;
constexpr uint32_t kMarkParty = 0xFF007D00u;
constexpr uint32_t kMarkPlayerClass = 0xFF00007Du;
constexpr uint32_t kMarkOther = 0xFFFFFFFFu;
// The rules' class of animals, which are never marked.
constexpr int32_t kAnimalClass = 1;

bool IsEnemyOf(NPC_c* character, NPC_c* other) {
  return other && g_CharacterLinks.m_pfnRpgIsEnemy &&
         g_CharacterLinks.m_pfnRpgIsEnemy(other->m_iAlignment, character->m_iAlignment);
}
}  // namespace

void NPC_Walker_c::UpdateHoverColour() {
  // Only an enemy of the active party character is written here; for others the colour keeps its
  // last value.
  if (IsLiving() && IsEnemyOf(this, PartyGetActiveCharacter())) m_uHoverColour = g_uControlsHoverColour;
}

void NPC_Walker_c::UpdateMarkEffects() {
  // The slot indices are looked up once, on the first call, and shared by all walkers. Index 0 and
  // anything beyond the slot array are passed over below.
  static const int32_t kSlots[] = {FxSlotGetIndex("EXCLAMATION", true), FxSlotGetIndex("RPG_MARKS", true)};
  const bool shown = SceneSpotlitObject_c::m_fOpacity == 1.0f;
  for (const int32_t slot : kSlots) {
    if (slot <= 0 || slot >= kEffectSlots) continue;
    auto* effect = dynamic_cast<SceneFx_c*>(m_apEffectSlots[slot]);
    // An effect already in the wanted state is skipped, so SetVisible is called only on a change.
    // The marks show at full opacity alone: at 0.99 during a fade they are hidden.
    if (!effect || ((effect->m_uFlags & SCENE_OBJECT_HIDDEN) == 0) == shown) continue;
    effect->SetVisible(shown);
  }
}

void NPC_Walker_c::UpdateMarkColour() {
  const CharacterRpgData_i* data = m_pRpgData;
  uint32_t colour = 0;
  // The dead, the animals, the fully faded and characters without a highlight keep colour 0, which
  // is no mark.
  if (data && data->HasMarkHighlight() && SceneSpotlitObject_c::m_fOpacity > 0.0f &&
      data->GetRpgClass() != kAnimalClass && GetHealth() > 0.0f) {
    // The first match wins: override 0, override 1, enemy, party member, player class, then the
    // rest. An override of 0 means none, so black with zero alpha cannot be asked for.
    if (uint32_t first = data->GetMarkColourOverride(0))
      colour = first;
    else if (uint32_t second = data->GetMarkColourOverride(1))
      colour = second;
    else if (IsEnemyOf(this, PartyGetActiveCharacter()))
      colour = kMarkEnemy;
    else if (PartyIndexOf(this) >= 0)
      colour = kMarkParty;
    else if (m_bPlayer)
      colour = kMarkPlayerClass;
    else
      colour = kMarkOther;
  }
  switch (g_EngineSettings.m_iClZhighlight) {
    case 0:
      m_uMarkColour = 0;
      break;
    case 1:
      // Enemies only, of the party's first member; without a party the mark stays as it was.
      if (PartyCount() > 0) m_uMarkColour = IsEnemyOf(this, PartyMember(0)) ? colour : 0;
      break;
    default:
      m_uMarkColour = colour;
      break;
  }
}

void NPC_Walker_c::SetPosition(const D3DXVECTOR4& position) {
  // The walker moves from its own copy of the position, so both must be set together; otherwise
  // the next step would start from the old place.
  m_vWalkPos = position;
  NPC_c::SetPosition(position);
}

void NPC_Walker_c::SetAnimState(int32_t main, int32_t sub) {
  // Leaving either of these states gives back the three blocks that StartHitReaction or KnockBack
  // raised on entry. Setting the same main state again lowers nothing.
  if (main != m_MainState &&
      (m_MainState == WALKER_STATE_HIT_REACTION || m_MainState == WALKER_STATE_KNOCKED_BACK))
    LowerThreeBlocks();
  // The new state is compared with the current and the previous one. After walk then idle, a
  // second idle still differs from the stored walk and sets the flag again; a third one finds idle
  // in both and does not.
  if (main != m_PrevMainState || main != m_MainState) m_bStateChanged = 1;
  m_PrevMainState = m_MainState;
  m_MainState = main;
  // The kept sub state leaves its history untouched too, so an attack can go on while the main
  // state changes.
  if (sub == kWalkerKeepSubState) return;
  if (sub != m_PrevSubState || sub != m_SubState) m_bStateChanged = 1;
  m_PrevSubState = m_SubState;
  m_SubState = sub;
}

void NPC_Walker_c::SetIdle(int32_t kind, bool resetSub) {
  // The comparison is exact on purpose of the stored value: Update holds the cooldown at 30 while
  // a hostile is sensed, and once it counts down, say to 29.9, the idle is normal again.
  if (kind == WALKER_IDLE_NORMAL && m_pRpgData && m_pRpgData->GetVoiceCooldown() == kHostileVoiceCooldown)
    kind = WALKER_IDLE_BATTLE;
  // A walker that idles already keeps its kind and timers. Equip and Unequip therefore change
  // m_iIdleKind directly instead of calling this method.
  if (IsIdle(resetSub)) return;
  m_dAlertTimer = 0.0;
  m_dIdleAnimDelay = 0.0;
  SetAnimState(WALKER_STATE_IDLE, resetSub ? WALKER_STATE_NONE : kWalkerKeepSubState);
  if (kind == m_iIdleKind) return;
  m_iIdleKind = kind;
  m_dAlertTimer = 0.0;
  // Only the relaxed idle fades the attachments; a change to another kind brings them back.
  SetAttachmentsFaded(kind == WALKER_IDLE_RELAXED);
}

bool NPC_Walker_c::IsIdle(bool requireNoSub) const {
  return m_MainState == WALKER_STATE_IDLE && (!requireNoSub || m_SubState == WALKER_STATE_NONE);
}

// Main and sub states share this one switch, so their values must not overlap. A state without a
// case, such as none or the empty sub state, does nothing.
void NPC_Walker_c::RunState(int32_t state, double dt) {
  switch (state) {
    case WALKER_STATE_IDLE:
      StateIdle(dt);
      break;
    case WALKER_STATE_WALK:
      StateWalk(dt);
      break;
    case WALKER_STATE_TURN_LEFT:
      StateTurn(dt, AnimCode("rotl"));
      break;
    case WALKER_STATE_TURN_RIGHT:
      StateTurn(dt, AnimCode("rotr"));
      break;
    case WALKER_STATE_HIT_REACTION:
      StateHitReaction(dt);
      break;
    case WALKER_STATE_KNOCKED_BACK:
      StateKnockedBack(dt);
      break;
    case WALKER_STATE_HELD_BY_EFFECT:
      StateHeldByEffect(dt);
      break;
    case WALKER_STATE_CUSTOM_ANIM:
      StateCustomAnim(dt);
      break;
    case WALKER_STATE_CUSTOM_ANIM_DONE:
      StateCustomAnimDone(dt);
      break;
    case WALKER_STATE_HOLD_STILL:
      StateHold(dt, false);
      break;
    case WALKER_STATE_HOLD:
      StateHold(dt, true);
      break;
    case WALKER_STATE_TIMEOUT:
      StateTimeout(dt);
      break;
    case WALKER_STATE_CORPSE:
      StateCorpse(dt);
      break;
    case WALKER_STATE_DYING:
      StateDying(dt);
      break;
    case WALKER_STATE_TELEPORT_OUT:
      StateTeleportOut(dt);
      break;
    case WALKER_STATE_TELEPORT_IN:
      StateTeleportIn(dt);
      break;
    case WALKER_SUBSTATE_ATTACK:
      SubStateAttack(dt);
      break;
    case WALKER_SUBSTATE_TALK:
      SubStateTalk(dt);
      break;
    default:
      break;
  }
}

// The shared steps.

void NPC_Walker_c::Stand() {
  // The walker's motion is the controller's: standing is no motion, eased by the turn of the
  // actor's own blend.
  m_vMotion = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
}

void NPC_Walker_c::ApplyPush() {
  if (!m_bPushPending || m_bNetworkManaged) {
    KeepPosition();
    return;
  }
  // PushBy has already added its vector to m_vWalkPos, so this move starts from the pushed
  // position and stores where collision leaves it.
  D3DXVECTOR4 end = m_vWalkPos;
  MoveWithCollision(m_vWalkPos, &end, nullptr);
  m_vWalkPos = end;
}

void NPC_Walker_c::FadeStep(double dt) {
  // The timer is read before the update so that the end is reported once, in the step that runs it
  // out, and only for a fade to nothing. A fade that ends visible reports nothing.
  const bool running = m_dFadeTimeLeft > 0.0;
  UpdateFade(dt);
  if (running && !(m_dFadeTimeLeft > 0.0) && SceneSpotlitObject_c::m_fOpacity == 0.0f) OnAnimationDone();
}

// Only a life time of exactly 0 freezes; a walker without role-playing data never is.
bool NPC_Walker_c::IsFrozen() const { return m_pRpgData && m_pRpgData->GetLifeTime() == 0.0f; }

bool NPC_Walker_c::CheckDeath() {
  // StartDying runs before the state is set, so the death animation is already asked for when the
  // dying state gets its first step.
  if (GetHealth() > 0.0f) return false;
  StartDying();
  SetAnimState(WALKER_STATE_DYING, WALKER_STATE_NONE);
  return true;
}

void NPC_Walker_c::StartCustomAnim() {
  m_fSpeedMultiplier = m_fAnimParam;
  // Kept before the overwrite, because OnAnimStateChanged needs both the animation left and the
  // one entered.
  const uint32_t left = m_iAnimPlaying;
  m_iAnimPlaying = m_iAnimRequest;
  OnAnimStateChanged(left, m_iAnimPlaying);
  // KnockBack tests the same flag to switch the root bone's pushing off again when it cuts the
  // animation short, so the flags must stay unchanged while the animation plays.
  if (m_AnimRequestFlags & 0x8u) RootBone_Pusher_c::Enable(true);
  PlayAnimState(AnimCode("cstm"), m_iAnimPlaying, 0);
  ++m_iCustomStarted;
  // The request is used up here; left set, it could start the same animation again.
  m_iAnimRequest = 0;
  SetAnimState(WALKER_STATE_CUSTOM_ANIM, WALKER_SUBSTATE_EMPTY);
}

void NPC_Walker_c::StartHitReaction() {
  // This comes first because it ends in SetIdle, which would replace the hit reaction if it ran
  // after the state was set.
  EndAttack();
  m_bHitReaction = 0;
  Stand();
  PlayAnimState(AnimCode("dmdg"), m_bKnockDown ? AnimCode("crit") : AnimCode("htoh"), 0);
  RaiseThreeBlocks();
  // Cleared only after it has chosen between the critical and the ordinary damage animation, so
  // the next hit starts from the ordinary one.
  m_bKnockDown = 0;
  SetAnimState(WALKER_STATE_HIT_REACTION, WALKER_STATE_NONE);
  ApplyPush();
}

void NPC_Walker_c::StartDying() {
  Stand();
  if (m_bHasDyingBrain) PushBrainByName("dying");
  // Both halves are stopped before the death animation starts, so no upper or lower body animation
  // plays on over it.
  StopHalf(0);
  StopHalf(1);
  PlayAnimState(AnimCode("die "), m_bKnockDown ? AnimCode("crit") : AnimCode("htoh"), 0);
}

void NPC_Walker_c::CharacterResetAction() {
  m_bTurnRequested = 0;
  m_vTurnDirection = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
}

float NPC_Walker_c::TurnRate() const {
  const Pers_c* pers = GetPers();
  // Without physics a default PersPhysic_t supplies the rate. The speed factor set in Update
  // scales it, so a character moving faster also turns faster.
  const PersPhysic_t* physic = pers ? const_cast<Pers_c*>(pers)->GetPhysic() : nullptr;
  const float game =
      physic ? physic->GetRotationGameSpeedRadians() : PersPhysic_t().GetRotationGameSpeedRadians();
  return game * GetSpeedFactor();
}

bool NPC_Walker_c::TryStartTurn() {
  if (!m_bTurnRequested) return false;
  const float x = m_vTurnDirection.x, z = m_vTurnDirection.z;
  // A direction with no horizontal length cannot be faced, so the request is dropped rather than
  // tried again each step.
  if (!(x * x + z * z > 1e-6f)) {
    CharacterResetAction();
    return false;
  }
  D3DXVECTOR4 facing;
  GetDirection(&facing);
  const float length = std::sqrt(facing.x * facing.x + facing.z * facing.z);
  // A facing without horizontal length counts as +z, which avoids a division by zero.
  const float d0 = length > 0.0f ? facing.x / length : 0.0f, d2 = length > 0.0f ? facing.z / length : 1.0f;
  // f is the part of the direction along the facing and s the signed part across it. Facing +z and
  // asked for +x, f is 0 and s is -1, so the angle is -90 degrees and the turn goes left.
  const float f = x * d0 + z * d2, s = z * d0 - x * d2;
  if (!(f * f + s * s > 1e-6f)) {
    CharacterResetAction();
    return false;
  }
  const float angle = std::atan2(s, f);
  if (!(std::fabs(angle) > 1e-6f)) {
    CharacterResetAction();
    return false;
  }
  // A pers that does not turn (or turns at no rate) faces the direction at once.
  const float rate = TurnRate();
  // A quarter turn at pi radians a second takes 0.5 seconds.
  const double seconds = rate > 0.0f && std::isfinite(rate) ? std::fabs(angle) / rate : 0.0;
  TurnTo(D3DXVECTOR4(x, 0.0f, z, 0.0f), seconds);
  const bool right = angle >= 0.0f;
  if (!PlayAnimState(AnimCode(right ? "rotr" : "rotl"), 0, 0))
    Warning(right ? "No animation rotate right in '%s'" : "No animation rotate left in '%s'", GetPersName());
  // The state is entered even when the pers has no turning animation; the turn itself was started
  // by TurnTo and does not depend on one.
  SetAnimState(right ? WALKER_STATE_TURN_RIGHT : WALKER_STATE_TURN_LEFT, WALKER_STATE_NONE);
  return true;
}

// The blocks are counters because hits, holds and stuns can overlap. Each raise needs its own
// lowering, which SetAnimState makes on leaving the hit reaction or the knock-back.
void NPC_Walker_c::RaiseThreeBlocks() {
  ++m_aBlockCounters[NPC_BLOCK_CAST];
  ++m_aBlockCounters[NPC_BLOCK_MOVE];
  ++m_aBlockCounters[NPC_BLOCK_TURN];
  m_bMoving = 0;
  m_uMoveStateFlags |= kMoveBlocked;
}

void NPC_Walker_c::LowerThreeBlocks() {
  for (int32_t block : {NPC_BLOCK_CAST, NPC_BLOCK_MOVE, NPC_BLOCK_TURN})
    if (m_aBlockCounters[block] > 0) --m_aBlockCounters[block];
  // The controller's flag goes only with the last movement block. With a hold still on, the
  // counter falls from 2 to 1 and the walker stays blocked.
  if (m_aBlockCounters[NPC_BLOCK_MOVE] == 0) m_uMoveStateFlags &= ~kMoveBlocked;
}

// Attacks.

void NPC_Walker_c::PlayAttack(uint32_t code1, uint32_t code2, int32_t page, int32_t index) {
  if (!(GetHealth() > 0.0f)) return;
  // The last attack animation is stopped along with the three idles, so the new one does not share
  // the body with them.
  for (uint32_t code : {AnimCode("idle"), AnimCode("bidl"), AnimCode("fidl"), m_iAttackAnim})
    StopAnimState(code);
  int32_t kind = 0;
  uint32_t flags = 0;
  // No spell, no table or a failed lookup ends here, after the idles were stopped but before a
  // cast is marked pending or the sub state changes.
  if (page == -1 || index == -1 || !g_CharacterLinks.m_pfnSpellTableGet ||
      !g_CharacterLinks.m_pfnSpellTableGet(page, index, &kind, &flags))
    return;
  uint32_t tag = 0;
  float castTime = 0.0f;
  if (g_CharacterLinks.m_pfnSpellSwingInfo) {
    CharacterSpellSwing_t swing;
    if (g_CharacterLinks.m_pfnSpellSwingInfo(this, page, index, &swing))
      tag = swing.m_uAnimTag, castTime = swing.m_fCastTime;
  }
  // The spell's own tag has priority; the weapon's serves when the swing gives none.
  if (!tag) tag = WeaponAnimTag();
  if (PlayAnimState(code1, tag, 1))
    m_iAttackAnim = code1;
  else if (PlayAnimState(code2, tag, 1))
    m_iAttackAnim = code2;
  else {
    // The general attack is the last resort and is recorded whether or not it plays, so later
    // checks ask about this animation and not an earlier one.
    m_iAttackAnim = AnimCode("atck");
    PlayAnimState(m_iAttackAnim, tag, 1);
  }
  // The animation is made for 30 frames a second; a shorter cast plays it faster, never slower,
  // and a cast of no time plays it as made.
  if (TesselAnimState_c* state = m_Instance.Get(m_iAttackAnim))
    state->m_fRate = AttackAnimBoost(castTime) * kAttackFrameRate;
  m_bCastPending = 1;
  m_bEndMarkPending = 1;
  // Only the sub state changes, so the attack runs alongside whatever main state the walker is in,
  // walking included.
  SetAnimState(m_MainState, WALKER_SUBSTATE_ATTACK);
}

// Reads the animation named by m_iAttackAnim, so PlayAttack sets that first. An animation of 45
// frames lasts 1.5 seconds: a cast of 0.5 gives 3, a rate of 90 frames a second, while a cast of 3
// gives 0.5 and is raised to 1.
float NPC_Walker_c::AttackAnimBoost(float delay) {
  if (!(delay > 0.0f) || !std::isfinite(delay)) return 1.0f;
  TesselAnimState_c* state = m_Instance.Get(m_iAttackAnim);
  const Animation_c* animation = state ? state->GetCurrentAnimation() : nullptr;
  if (!animation) return 1.0f;
  return std::max(1.0f, static_cast<float>(animation->GetFrameCount()) / kAttackFrameRate / delay);
}

bool NPC_Walker_c::RequestAttack(uint32_t code1, uint32_t code2, int32_t page, int32_t index) {
  // The result tells whether the walker was ready. The check must precede EndAttack, which would
  // otherwise cut off a swing that may not be interrupted yet.
  if (!ReadyForAttack()) return false;
  EndAttack();
  PlayAttack(code1, code2, page, index);
  return true;
}

bool NPC_Walker_c::StartCastAnimation(int32_t page, int32_t index, int32_t kind) {
  return RequestAttack(CastAnimationOfKind(kind), CastAnimationOfStage(1), page, index);
}

// Unlike StartCastAnimation, this does not ask whether the walker is ready: a running attack is
// ended at once.
void NPC_Walker_c::PlayCastAnimation(int32_t page, int32_t index, int32_t kind) {
  EndAttack();
  PlayAttack(CastAnimationOfKind(kind), CastAnimationOfStage(1), page, index);
}

bool NPC_Walker_c::ReadyForAttack() {
  if (m_uMoveStateFlags & (0x8u | 0x10u)) return false;
  if (m_SubState == WALKER_SUBSTATE_ATTACK) {
    TesselAnimState_c* state = m_Instance.Get(m_iAttackAnim);
    if (!state || !IsAnimStatePlaying(m_iAttackAnim, false)) return true;
    const TesselAnimSingle_t* single = state->m_Singles.GetCurrentSingle();
    // A running attack gives way only after its interrupt frame: with 20, frame 20 still refuses
    // and 21 accepts. A state that is gone or no longer plays does not hold the next attack back.
    return !single || state->GetCurrentFrame() > single->m_iInterruptFrame;
  }
  return HasNoPush();
}

void NPC_Walker_c::EndAttack() {
  if (m_SubState != WALKER_SUBSTATE_ATTACK) return;
  // An attack that ends before its hit frame makes no cast.
  ClearPendingCast();
  // The behaviour is told of the end only if the animation still plays, and before it is stopped.
  if (IsAnimStatePlaying(m_iAttackAnim, false)) {
    OnActionAnimationOver();
    StopAnimState(m_iAttackAnim);
  }
  SetAttachmentsFaded(false);
  // Resetting the sub state is what ends the attack here; the walker then waits in the battle
  // idle.
  SetIdle(WALKER_IDLE_BATTLE, true);
}

bool NPC_Walker_c::IsMeleeSwing(int32_t page, int32_t index) const {
  if (!(m_uFlags & SCENE_OBJECT_NOTIFY_NOW) || !g_CharacterLinks.m_pfnSpellSwingInfo) return false;
  CharacterSpellSwing_t swing;
  if (!g_CharacterLinks.m_pfnSpellSwingInfo(const_cast<NPC_Walker_c*>(this), page, index, &swing))
    return false;
  // Kinds 0 and 2 to 9 never leave a trail; kind 1 can, if the swing neither forbids it nor has
  // projectiles.
  const bool rangedKind = swing.m_iKind == 0 || (swing.m_iKind >= 2 && swing.m_iKind <= 9);
  return swing.m_bNoTrail == 0 && !rangedKind && swing.m_iProjectiles == 0;
}

void NPC_Walker_c::StartCastEffects(int32_t page, int32_t index) {
  m_bTrailOn = IsMeleeSwing(page, index) ? 1 : 0;
}

void NPC_Walker_c::OnActionAnimationOver() {
  // The trail is switched off before the behaviour hears of the end, so an attack it starts in
  // reply can switch it on again.
  m_bTrailOn = 0;
  ++m_iActionOvers;
  TellRunningBehavior(BEHAVIOR_EVENT_ACTION_ANIMATION_OVER, {});
  SetAttachmentsFaded(false);
}

uint32_t NPC_Walker_c::WeaponAnimTag() const {
  // The sign is tested as well as bit 0 because -1 has that bit set and would pass for a weapon
  // slot. The first such item with a tag decides; without one the bare-handed tag is used.
  for (const CharacterInventoryEntry_t& entry : m_aInventory)
    if (entry.m_pItem && entry.m_iValue >= 0 && (entry.m_iValue & 1) && g_CharacterLinks.m_pfnItemAnimTag)
      if (uint32_t tag = g_CharacterLinks.m_pfnItemAnimTag(entry.m_pItem)) return tag;
  return AnimCode("htoh");
}

uint32_t NPC_Walker_c::PickTalkGesture() {
  if (!(m_AnimCaps & NPC_ANIM_CAN_GESTURE)) return AnimCode("idle");
  struct Band_t {
    float m_fUpTo;
    uint32_t m_uCap;
    uint32_t m_uCode;
  };
  static const Band_t kBands[] = {{0.4f, NPC_ANIM_CAN_TALK, AnimCode("talk")},
                                  {0.6f, NPC_ANIM_CAN_YES, AnimCode("yes ")},
                                  {0.8f, NPC_ANIM_CAN_NO, AnimCode("no  ")},
                                  {2.0f, NPC_ANIM_CAN_DUNNO, AnimCode("duno")}};
  // A band whose gesture the pers lacks draws again; a pers with one gesture only repeats it.
  uint32_t declared = 0, only = 0;
  // With exactly one gesture declared, the draw below could refuse it as a repeat, so it is
  // returned directly.
  for (const Band_t& band : kBands)
    if (m_AnimCaps & band.m_uCap) ++declared, only = band.m_uCode;
  if (declared == 1) return only;
  for (int attempt = 0; attempt < 64; ++attempt) {
    // A draw of 0.5 passes the first band and falls in the second, giving "yes ". The last band
    // reaches to 2 so that every draw up to 1 finds one.
    const float r = RandomUnit();
    const Band_t* band = &kBands[3];
    for (const Band_t& each : kBands)
      if (r <= each.m_fUpTo) {
        band = &each;
        break;
      }
    if (!(m_AnimCaps & band->m_uCap)) continue;
    // Only "talk" may follow itself; another gesture equal to the last is drawn again.
    if (band->m_uCode != m_iTalkAnim || m_iTalkAnim == AnimCode("talk")) return band->m_uCode;
  }
  // After 64 failed draws the last gesture is repeated. The limit also ends the loop for a pers
  // that has the general flag but none of the four gestures.
  return m_iTalkAnim;
}

void NPC_Walker_c::OnWalkModeChanged(bool walking) {
  // Other states need no swap, as neither of the two gaits is theirs to play.
  if (m_MainState != WALKER_STATE_WALK) return;
  StopAnimState(AnimCode(walking ? "run " : "walk"));
  PlayAnimState(AnimCode(walking ? "walk" : "run "), WeaponAnimTag(), 0);
}

namespace {
// The equipment slots with bit 0 set hold the weapon.
bool IsWeaponSlot(int32_t slot) { return slot >= 0 && (slot & 1); }
}  // namespace

void NPC_Walker_c::Equip(int32_t index, int32_t slot) {
  NPC_c::Equip(index, slot);
  // Checked after the base call, so an index out of range or an entry left empty changes neither
  // the animation nor the idle.
  if (index < 0 || index >= kCharacterInventory || !m_aInventory[index].m_pItem) return;
  if (IsWeaponSlot(slot)) m_bAnimRestart = 1;
  if (IsIdle(true) && m_iIdleKind != WALKER_IDLE_NORMAL) {
    m_iIdleKind = WALKER_IDLE_NORMAL;
    m_dAlertTimer = 0.0;
    SetAttachmentsFaded(false);
  }
}

void NPC_Walker_c::Unequip(int32_t index) {
  // Read before the base call, so the answer rests on the slot the item was worn in and not on
  // what the call leaves there.
  const bool weapon = index >= 0 && index < kCharacterInventory && m_aInventory[index].m_pItem &&
                      IsWeaponSlot(m_aInventory[index].m_iValue);
  NPC_c::Unequip(index);
  if (weapon) m_bAnimRestart = 1;
  if (index >= 0 && index < kCharacterInventory && m_aInventory[index].m_pItem && IsIdle(true) &&
      m_iIdleKind != WALKER_IDLE_NORMAL) {
    m_iIdleKind = WALKER_IDLE_NORMAL;
    m_dAlertTimer = 0.0;
    SetAttachmentsFaded(false);
  }
}

void NPC_Walker_c::ClearActivity() {
  ClearTrail();
  NPC_c::ClearActivity();
}

uint8_t NPC_Walker_c::SetStopped(bool begin, bool stopAnimation) {
  if (!begin) {
    // Stops are counted, so one begun twice must be ended twice; an extra end leaves the count at
    // 0.
    if (m_iStops > 0) --m_iStops;
    return 0;
  }
  // Taken before MoveCtlStop so that the caller gets the flag as it was on entry.
  const uint8_t moving = (m_uMoveStateFlags & 1u) ? 1 : 0;
  ++m_iStops;
  MoveCtlStop(&m_MoveCtl);
  if (stopAnimation && !IsIdle(false)) SetIdle(m_iIdleKind, true);
  return moving;
}

void NPC_Walker_c::PushBy(const D3DXVECTOR4& vector) {
  // Pushes add up in the walk position until a step applies them, so two in one frame both count.
  m_vWalkPos.x += vector.x, m_vWalkPos.y += vector.y, m_vWalkPos.z += vector.z;
  m_bPushPending = 1;
}

// Holds, stuns and knock-backs.

bool NPC_Walker_c::KnockBack(const D3DXVECTOR4& velocity) {
  if (m_bPlayer) return false;
  EndMoving();
  // A dying walker or a corpse reports success but gets no velocity, so its death animation is not
  // replaced.
  if (m_MainState == WALKER_STATE_DYING || m_MainState == WALKER_STATE_CORPSE) return true;
  if (m_MainState != WALKER_STATE_KNOCKED_BACK) {
    if (m_MainState == WALKER_STATE_CUSTOM_ANIM) {
      // The custom animation is closed as if finished: its code is stored before the playing one
      // is zeroed, then the speed multiplier returns to 1.
      ++m_iCustomFinished, m_uLastCustomFinished = m_iAnimPlaying;
      m_iAnimPlaying = 0;
      OnAnimStateChanged(m_uLastCustomFinished, 0);
      m_fSpeedMultiplier = 1.0f;
      if (m_AnimRequestFlags & 0x8u) RootBone_Pusher_c::Enable(false);
    }
    if (m_MainState == WALKER_STATE_TELEPORT_IN || m_MainState == WALKER_STATE_TELEPORT_OUT) {
      // A teleport wins over the knock-back: the walker is made fully visible at once, its move is
      // finished and the push is refused.
      SceneStaticMesh_c::FadeTo(1.0f, 0.0);
      OnMoveFinished();
      return false;
    }
    // Raised before the state is set. Coming from a hit reaction, SetAnimState then lowers that
    // state's own blocks, and the counters go from 1 to 2 and back to 1 without the movement flag
    // dropping in between.
    RaiseThreeBlocks();
    SetAnimState(WALKER_STATE_KNOCKED_BACK);
  }
  // A second knock-back in the same state only replaces the velocity and restarts the animation;
  // the blocks are not raised twice.
  m_vKnockback = velocity;
  ClearFootprint();
  PlayAnimState(AnimCode("dmdg"), 0, 0);
  return true;
}

bool NPC_Walker_c::Hold(bool on, bool withHit) {
  switch (m_MainState) {
    case WALKER_STATE_CORPSE:
    case WALKER_STATE_DYING:
    case WALKER_STATE_CUSTOM_ANIM:
    case WALKER_STATE_TELEPORT_IN:
    case WALKER_STATE_TELEPORT_OUT:
      m_iHoldCount = 0;
      return false;
    default:
      break;
  }
  const uint32_t damage = AnimCode("dmdg");
  if (on) {
    // Only the first of overlapping holds changes the state and raises the movement block; later
    // ones just count. Casting and turning are not blocked by a hold.
    if (++m_iHoldCount == 1) {
      if (withHit && !IsAnimStatePlaying(damage, false)) {
        StopHalf(0);
        StopHalf(1);
        PlayAnimState(damage, WeaponAnimTag(), 1);
        PlayAnimState(damage, WeaponAnimTag(), 0);
      }
      SetAnimState(WALKER_STATE_HOLD);
      ++m_aBlockCounters[NPC_BLOCK_MOVE];
      m_bMoving = 0;
      m_uMoveStateFlags |= kMoveBlocked;
      m_bHoldWithHit = withHit ? 1 : 0;
    }
    return true;
  }
  // Two holds need two releases: the first leaves the count at 1 and the walker held. A release
  // without a hold does nothing.
  if (m_iHoldCount > 0 && --m_iHoldCount == 0) {
    if (m_aBlockCounters[NPC_BLOCK_MOVE] > 0 && --m_aBlockCounters[NPC_BLOCK_MOVE] == 0)
      m_uMoveStateFlags &= ~kMoveBlocked;
    if (IsAnimStatePlaying(damage, false))
      SetAnimState(WALKER_STATE_HIT_REACTION);
    else
      SetIdle(WALKER_IDLE_NORMAL, true);
  }
  return true;
}

namespace {
// Never falls below 0, so an effect removed twice cannot cancel one added later.
void EffectCount(int32_t* count, bool on) {
  if (on)
    ++*count;
  else if (*count > 0)
    --*count;
}
}  // namespace

void NPC_Walker_c::StunEffect(bool on) {
  // The count from before the change shows the edges: only 0 to 1 starts the stun and only 1 to 0
  // clears its tag. A second stun over the first returns without raising the blocks again.
  const int32_t was = m_iStunCount;
  EffectCount(&m_iStunCount, on);
  if (on && was == 0) {
    m_iHeldAnimTag = AnimCode("stun");
  } else if (!on && was == 1 && m_iStunCount == 0) {
    m_iHeldAnimTag = 0;
    return;
  } else {
    return;
  }
  if (m_MainState != WALKER_STATE_HELD_BY_EFFECT) {
    PlayAnimState(AnimCode("cstm"), m_iHeldAnimTag, 0);
    SetAnimState(WALKER_STATE_HELD_BY_EFFECT);
  }
  // A stun raises every block counter, unlike a hold, which raises only the one for movement.
  for (int32_t& counter : m_aBlockCounters) ++counter;
  m_bMoving = 0;
  m_uMoveStateFlags |= kMoveBlocked;
}

void NPC_Walker_c::KnockdownEffect(bool on) {
  const int32_t was = m_iKnockdownCount;
  EffectCount(&m_iKnockdownCount, on);
  if (on && was == 0) {
    // Stun and knockdown share this tag, so the later one to start names it. If the walker is
    // already held by an effect, the state is not entered again and no animation starts here.
    m_iHeldAnimTag = AnimCode("knck");
    if (m_MainState != WALKER_STATE_HELD_BY_EFFECT) {
      PlayAnimState(AnimCode("cstm"), m_iHeldAnimTag, 0);
      SetAnimState(WALKER_STATE_HELD_BY_EFFECT);
    }
    for (int32_t& counter : m_aBlockCounters) ++counter;
    m_bMoving = 0;
    m_uMoveStateFlags |= kMoveBlocked;
  } else if (!on && was == 1 && m_iKnockdownCount == 0) {
    m_iHeldAnimTag = 0;
  }
}
