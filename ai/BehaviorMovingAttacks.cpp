// BehaviorMovingAttacks.cpp -- the attacks on the move and their words.
#include "ai/BehaviorMovingAttacks.h"

#include <cmath>

#include "ai/Behavior.h"
#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveController.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/Report.h"
#include "spells/hxSpell.h"

namespace ai {
namespace {
// Runs two kinds of attack on the move and registers the script words that create them. The charge
// fixes its destination once in Start; each Update then tries its spell while the target is in
// reach, and Stop puts the former spell selection back. The hit-and-move pair works by m_iStep:
// Start sets the approach, Update hands each call to one step handler, and only the OnMotionEventB
// overrides enter the retreat, giving the move that belongs to it. All of them steer the owner's
// m_MoveCtl, so the stored step and the last move order have to change together.
const D3DXVECTOR4 kNoOffset(0.0f, 0.0f, 0.0f, 0.0f);

// How far the attacker reaches the target with its selected spell, else its weapon's.
float ReachOf(NPC_c* owner, NPC_c* target) { return AttackReach(-1, -1, owner, target); }
// Measured between the two positions in 3D, so a difference in height uses up reach as well.
float DistanceOf(NPC_c* owner, NPC_c* target) { return Distance3(*owner->GetPosition(), *target->GetPosition()); }
}  // namespace

BehaviorCastOnRun_c::BehaviorCastOnRun_c(const char* spell, float runBeyond)
    : BehaviorFixedTarget_c("BashOnRun"), m_fRunBeyond(runBeyond) {
  // Looked up once; clones copy the pointer. With a null spell the charge still runs, because
  // Update tests m_pSpell before anything else about casting.
  m_pSpell = SpellFindByName(spell);
  if (!m_pSpell) Warning("BehaviorCastOnRun::BehaviorCastOnRun(): invalid spell name '%s'", spell);
}

// An owner at (0, 0, 0), a target at (3, 0, 4) and runBeyond 10 give a length of 5 and a scale of
// 2, so the goal is (9, 0, 12). Height is extended along the line in the same way.
D3DXVECTOR4 BehaviorCastOnRun_c::RunGoal(NPC_c* owner, NPC_c* target, float runBeyond) {
  const D3DXVECTOR4& at = *owner->GetPosition();
  const D3DXVECTOR4& to = *target->GetPosition();
  const D3DXVECTOR4 d(to.x - at.x, to.y - at.y, to.z - at.z, 0.0f);
  // Points 0.01 apart or less count as coinciding. Written as "not greater", the test below also
  // sends a NaN length to the early return, ahead of the division.
  const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
  // On the target there is no line through it: the run ends where it stands.
  if (!(squared > 0.0001f)) return D3DXVECTOR4(to.x, to.y, to.z, 1.0f);
  const float scale = runBeyond / std::sqrt(squared);
  return D3DXVECTOR4(to.x + d.x * scale, to.y + d.y * scale, to.z + d.z * scale, 1.0f);
}

bool BehaviorCastOnRun_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = FixedSelectedOrEnemy(context);
  if (!owner || !target) return false;
  MoveCtlStop(&owner->m_MoveCtl);
  // The goal comes from the positions at this moment and Update never renews it: a target that
  // steps aside is not chased, only cast at while in reach.
  MoveCtlGoTo(&owner->m_MoveCtl, RunGoal(owner, target, m_fRunBeyond));
  return true;
}

bool BehaviorCastOnRun_c::Stop(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // A -1 in either half means nothing was saved, and the current selection is left alone.
  if (m_aiSavedSpell[0] != -1 && m_aiSavedSpell[1] != -1) SelectCharacterSpell(owner, m_aiSavedSpell[0], m_aiSavedSpell[1]);
  // Cleared together with the flag so that the next run of this object saves its own selection
  // afresh.
  m_aiSavedSpell[0] = m_aiSavedSpell[1] = -1;
  m_bSpellSaved = false;
  if (owner) MoveCtlStop(&owner->m_MoveCtl);
  return true;
}

bool BehaviorCastOnRun_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  NPC_c* target = FixedSelectedOrEnemy(context);
  if (!target) {
    MoveCtlStop(&owner->m_MoveCtl);
    return true;
  }
  // A refusal here does not end the run: the character keeps moving and the next update asks
  // again, so one run may cast several times.
  if (m_pSpell && ReachOf(owner, target) >= DistanceOf(owner, target) && CanCastNow(m_pSpell, owner)) {
    // The selection before the run's first cast is remembered once, and only a spell the table
    // holds.
    if (!m_bSpellSaved) {
      // Set even when no valid spell was selected. Otherwise a later update would take the run's
      // own spell for the former selection, and Stop would bring that back.
      m_bSpellSaved = true;
      if (SelectedSpell(owner)) {
        m_aiSavedSpell[0] = owner->m_aiSelectedSpell[0];
        m_aiSavedSpell[1] = owner->m_aiSelectedSpell[1];
      }
    }
    // CastSelectedSpell works on the selection, so a failed selection must skip the cast or
    // another spell would go off.
    if (SelectCharacterSpell(owner, m_pSpell)) CastSelectedSpell(owner, AimAhead(owner), target);
  }
  // No time is counted: the controller going idle is what ends the charge.
  return MoveIdle(owner);
}

bool BehaviorHitAndMove_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // There is no fallback to the nearest enemy here; without a selected character the start is
  // refused.
  NPC_c* target = SelectedCharacter(context);
  if (!owner || !target) return false;
  // Distance 0 and no offset lead right up to the target; Approach stops the walk as soon as the
  // reach suffices.
  MoveCtlFollow(&owner->m_MoveCtl, target, 0.0f, kNoOffset);
  m_iStep = HIT_STEP_APPROACH;
  return true;
}

bool BehaviorHitAndMove_c::Stop(AIContext* context) {
  if (NPC_c* owner = BehaviorOwner(context)) MoveCtlStop(&owner->m_MoveCtl);
  return true;
}

bool BehaviorHitAndMove_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // The behaviour also finishes when the context lacks the SENSE2_CUSTOM bit, before any target is
  // looked at.
  if (!owner || !context || !(context->m_Computed2 & SENSE2_CUSTOM)) return true;
  NPC_c* target = SelectedCharacter(context);
  if (!target) {
    MoveCtlStop(&owner->m_MoveCtl);
    return true;
  }
  // One handler runs per update, so a step changed inside it takes effect on the next one.
  // HIT_STEP_NONE matches no branch.
  if (m_iStep == HIT_STEP_APPROACH)
    Approach(owner, target);
  else if (m_iStep == HIT_STEP_STRIKE)
    Strike(owner, target);
  else if (m_iStep == HIT_STEP_RETREAT)
    Retreat(owner, target);
  return false;
}

void BehaviorHitAndMove_c::Approach(NPC_c* owner, NPC_c* target) {
  // Equality counts as in reach here and in Strike, which leaves only when the distance is
  // greater. At reach 2.0 and distance 2.0 the steps therefore do not flip back and forth.
  if (ReachOf(owner, target) >= DistanceOf(owner, target)) {
    MoveCtlStop(&owner->m_MoveCtl);
    m_iStep = HIT_STEP_STRIKE;
  } else if (MoveIdle(owner)) {
    // Ordered again only once the controller is idle, so a follow still under way is not restarted
    // on every update.
    MoveCtlFollow(&owner->m_MoveCtl, target, 0.0f, kNoOffset);
  }
}

// Never moves on to the retreat by itself: the step stays here through repeated casts until
// OnMotionEventB changes it.
void BehaviorHitAndMove_c::Strike(NPC_c* owner, NPC_c* target) {
  if (DistanceOf(owner, target) > ReachOf(owner, target)) {
    m_iStep = HIT_STEP_APPROACH;
    return;
  }
  // Until the owner faces the target the step is kept and no blow is tried.
  if (!FaceCharacter(owner, target)) return;
  // The weapon's delay paces the blows: the cast is refused while it runs.
  if (SelectCharacterSpell(owner, kWeaponSpellPage, WeaponSpellIndex(owner)))
    CastSelectedSpell(owner, AimAhead(owner), target);
}

void BehaviorHitAndMove_c::Retreat(NPC_c* owner, NPC_c* target) {
  // The move ordered by OnMotionEventB has to finish first; following at once would cancel the
  // distance just being gained.
  if (!MoveIdle(owner)) return;
  MoveCtlFollow(&owner->m_MoveCtl, target, 0.0f, kNoOffset);
  m_iStep = HIT_STEP_APPROACH;
}

// Null when the target is no NPC_c; both overrides then leave the step and the controller as they
// are.
NPC_c* BehaviorHitAndMove_c::StruckTarget() const { return dynamic_cast<NPC_c*>(GetTarget()); }

void BehaviorHitRun_c::OnMotionEventB(AIContext* context, const CharacterBrainNotice_t&) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = StruckTarget();
  if (!owner || !target) return;
  MoveController_t* ctl = &owner->m_MoveCtl;
  // The controller's counted reference is given up by hand. The pointer is cleared before Release,
  // so it never refers to an object that the release may destroy.
  if (SceneObject_c* followed = ctl->m_pFollowTarget) {
    ctl->m_pFollowTarget = nullptr;
    followed->Release();
  }
  MoveCtlGoAway(ctl, *target->GetPosition(), m_fDistance);
  // Without this step Approach would find the target still in reach on the next update and stop
  // the owner's departure.
  m_iStep = HIT_STEP_RETREAT;
}

void BehaviorHitStrafe_c::OnMotionEventB(AIContext* context, const CharacterBrainNotice_t&) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = StruckTarget();
  if (!owner || !target) return;
  // The direction's w is 1: only its horizontal parts scale.
  const D3DXVECTOR4 way = RandomHorizontalDirection();
  // A follow with an offset, not a fixed goal. A direction of (0.6, 0.8) and a distance of 6 give
  // the offset (3.6, 0, 4.8).
  MoveCtlFollow(&owner->m_MoveCtl, target, 0.0f, D3DXVECTOR4(way.x * m_fDistance, 0.0f, way.z * m_fDistance, 0.0f));
  m_iStep = HIT_STEP_RETREAT;
}
}  // namespace ai

namespace {
using namespace ai::words;

// (spell, run beyond) or, for the weapon's blow, (run beyond) alone; a length that is no finite
// number is a wrong form.
int RunWord(lua_State* state, const char* spell, const char* error) {
  ai::DefinitionState_t* definition = Open(state);
  const int length = spell ? 1 : 2;  // where the run's length stands
  // The length stands last, so its index is also the exact argument count required: 2 for
  // CastOnRun, 1 for BashOnRun.
  if (!definition || Count(state) != length || (!spell && !IsString(state, 1)) || !IsFinite(state, length))
    return Fail(state, error);
  // These words offer no walk choice and pass -1, where HitWord passes 0 or 1.
  Define(definition, new ai::BehaviorCastOnRun_c(spell ? spell : lua_tostring(state, 1), Number(state, length)), -1);
  return Answer(state, true);
}
int BehaviorCastOnRun(lua_State* state) { return RunWord(state, nullptr, "Behavior_CastOnRun: error"); }
int BehaviorBashOnRun(lua_State* state) { return RunWord(state, "weapon_bash", "Behavior_BashOnRun: error"); }

// [distance [, walk]]: any other form is reported and the defaults (6.0, running) are made.
template <typename Behavior_t>
int HitWord(lua_State* state, const char* invalid, const char* error) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, error);
  const int count = Count(state);
  float distance = 6.0f;
  bool walk = false;
  // The count is tested before each argument is read. HitStrafe(4, true) makes distance 4 and
  // walking; a lone string fails the test, is reported and still makes the default behaviour.
  if (count <= 2 && (count < 1 || IsFinite(state, 1)) && (count < 2 || IsBoolean(state, 2))) {
    if (count >= 1) distance = Number(state, 1);
    walk = count == 2 && Flag(state, 2);
  } else {
    Report(state, invalid);
  }
  Define(definition, new Behavior_t(distance), walk ? 1 : 0);
  return Answer(state, true);
}
int BehaviorHitRun(lua_State* state) {
  return HitWord<ai::BehaviorHitRun_c>(state, "Behavior_HitRun: invalid params", "Behavior_HitRun: error");
}
int BehaviorHitStrafe(lua_State* state) {
  return HitWord<ai::BehaviorHitStrafe_c>(state, "Behavior_HitStrafe: invalid params", "Behavior_HitStrafe: error");
}
}  // namespace

// New words go before the null pair, which marks the end of a luaL_Reg table.
const luaL_Reg g_BehaviorMovingAttackWords[] = {
    {"CastOnRun", BehaviorCastOnRun},
    {"BashOnRun", BehaviorBashOnRun},
    {"HitRun", BehaviorHitRun},
    {"HitStrafe", BehaviorHitStrafe},
    {nullptr, nullptr},
};
