// BehaviorCombat.cpp -- the close-combat behaviours and the words that make them.
#include "ai/BehaviorCombat.h"

#include <algorithm>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "ai/PerceptionReads.h"
#include "characters/CharacterLinks.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveController.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "characters/SenseCache.h"
#include "core/ModuleQrnConfig.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"

namespace ai {
namespace {
// Runs two close-combat behaviours as a small state machine, approach then strike, and registers
// the script words that build them. Start loads the pause and sets the approach step; each Update
// spends the pause first, then works the current step. A strike that finds the target out of reach
// goes back to approaching and reloads the pause. Stop refuses while m_bSwinging is set. Bash
// halts the character and borrows the weapon spell, giving the old selection back at the stop,
// while Attack uses the spell already selected and lets a walk under way go on.
const D3DXVECTOR4 kNoOffset(0.0f, 0.0f, 0.0f, 0.0f);
// The spell record's flag of a spell that stays on its target.
constexpr uint32_t kSpellStaysOnTarget = 0x1;

float ReachOf(NPC_c* owner, NPC_c* target) { return AttackReach(-1, -1, owner, target); }
float DistanceOf(NPC_c* owner, NPC_c* target) { return Distance3(*owner->GetPosition(), *target->GetPosition()); }

// Counts the pause down; true while it still runs (the character goes on as it was). The moment
// it runs out, the end is called.
template <typename End_t>
bool Pausing(double delay, double* left, double dt, End_t end) {
  // A value below zero marks the pause as over, so the end runs once per load. With a delay of 0.5
  // and steps of 0.2 the rest goes 0.3, 0.1, -0.1: the third call runs the end and returns false,
  // and the caller goes on with its step in that same update. A rest of exactly 0 still counts as
  // pausing.
  if (delay == 0.0 || *left < 0.0) return false;
  *left -= dt;
  if (*left >= 0.0) return true;
  end();
  return false;
}
}  // namespace

bool BehaviorBash_c::Start(AIContext* context) {
  m_iStep = COMBAT_STEP_APPROACH;
  m_dDelayLeft = m_dDelay;
  NPC_c* owner = BehaviorOwner(context);
  // With no delay Pausing returns before it would call its end, so the halt it would have made is
  // made here.
  if (m_dDelay == 0.0 && owner) MoveCtlStop(&owner->m_MoveCtl);
  return true;
}

bool BehaviorBash_c::Stop(AIContext* context) {
  // Refusing comes before anything is touched: the borrowed weapon spell stays selected and the
  // remembered one stays stored for a later stop.
  if (m_bSwinging) return false;
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  if (m_aiSavedSpell[0] != -1 || m_aiSavedSpell[1] != -1) {
    SelectCharacterSpell(owner, m_aiSavedSpell[0], m_aiSavedSpell[1]);
    // Back to -1 so that the next run remembers its own selection; Strike saves only while both
    // are -1.
    m_aiSavedSpell[0] = m_aiSavedSpell[1] = -1;
  }
  MoveCtlStop(&owner->m_MoveCtl);
  return true;
}

bool BehaviorBash_c::Update(double dt, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  // The pause comes before the target is looked up, so a lost target ends the behaviour only once
  // the pause has run out.
  if (Pausing(m_dDelay, &m_dDelayLeft, dt, [owner] { MoveCtlStop(&owner->m_MoveCtl); })) return false;
  NPC_c* target = Target(context);
  if (!target) {
    MoveCtlStop(&owner->m_MoveCtl);
    return true;
  }
  if (m_iStep == COMBAT_STEP_APPROACH)
    Approach(owner, target);
  else if (m_iStep == COMBAT_STEP_STRIKE)
    Strike(owner, target);
  return false;
}

void BehaviorBash_c::Approach(NPC_c* owner, NPC_c* target) {
  if (DistanceOf(owner, target) <= ReachOf(owner, target)) {
    MoveCtlStop(&owner->m_MoveCtl);
    m_iStep = COMBAT_STEP_STRIKE;
  } else if (MoveIdle(owner)) {
    // The follow order is given only to an idle character, so one already on its way is not
    // ordered again at each update.
    MoveCtlFollow(&owner->m_MoveCtl, target, 0.0f, kNoOffset);
  }
}

void BehaviorBash_c::Strike(NPC_c* owner, NPC_c* target) {
  if (!MoveIdle(owner)) return;
  if (DistanceOf(owner, target) > ReachOf(owner, target)) {
    m_iStep = COMBAT_STEP_APPROACH;
    // The pause runs again before the chase resumes: with a delay of 0.5 the character lets half a
    // second pass before it follows.
    m_dDelayLeft = m_dDelay;
    return;
  }
  // The turn may take several updates; until the character faces the target, no spell is saved,
  // selected or cast.
  if (!FaceCharacter(owner, target)) return;
  // Only a spell the table holds is remembered, to be selected again at the stop.
  if (m_aiSavedSpell[0] == -1 && m_aiSavedSpell[1] == -1 && SelectedSpell(owner)) {
    // This must come before the weapon spell is selected, which replaces the selection. Later
    // blows find the pair filled and leave it alone, so the weapon spell does not overwrite the
    // remembered one.
    m_aiSavedSpell[0] = owner->m_aiSelectedSpell[0];
    m_aiSavedSpell[1] = owner->m_aiSelectedSpell[1];
  }
  // Without a weapon spell in the table there is no blow (the spell selected stays unused).
  if (!SelectCharacterSpell(owner, kWeaponSpellPage, WeaponSpellIndex(owner))) return;
  // The step stays on strike whatever the cast answers, so another blow is tried at a later update
  // once the character is idle.
  CastSelectedSpell(owner, AimAhead(owner), target);
}

bool BehaviorAttack_c::SpellUnfit(NPC_c* owner, NPC_c* target) {
  hxSpell_c* spell = SelectedSpell(owner);
  // No spell selected is not unfit: Strike gives a non-player its weapon spell. A selected spell
  // without a target is unfit.
  if (!spell) return false;
  if (!target) return true;
  const rpgSpellInfo_c* info = spell->m_pInfo;
  // The rules' target test, as the cast itself asks it.
  if (g_CharacterLinks.m_pfnRpgIsValidTarget &&
      !g_CharacterLinks.m_pfnRpgIsValidTarget(owner, info->m_iPage, info->m_iIndex, target))
    return true;
  // A staying spell that the target already carries ends the attack instead of being cast again;
  // an effect group of -1 is exempt from this.
  return (info->m_uFlags & kSpellStaysOnTarget) && info->m_iEffectGroup != -1 &&
         target->HasSpell(info->m_iPage, info->m_iIndex);
}

bool BehaviorAttack_c::Start(AIContext* context) {
  m_dDelayLeft = m_dDelay;
  m_iStep = COMBAT_STEP_APPROACH;
  if (m_dDelay == 0.0) ForgetApproachKeepMoving(BehaviorOwner(context));
  return true;
}

bool BehaviorAttack_c::Stop(AIContext* context) {
  if (m_bSwinging) return false;
  ForgetApproachKeepMoving(BehaviorOwner(context));
  return true;
}

bool BehaviorAttack_c::Update(double dt, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = Target(context);
  // This is asked before the pause, so a spell that no longer fits ends the attack even while the
  // pause runs. The swing flag is cleared because Stop would otherwise refuse.
  if (!owner || SpellUnfit(owner, target)) {
    m_bSwinging = false;
    return true;
  }
  if (Pausing(m_dDelay, &m_dDelayLeft, dt, [owner] { ForgetApproachKeepMoving(owner); })) return false;
  if (!target) {
    m_bSwinging = false;
    return true;
  }
  if (m_iStep == COMBAT_STEP_APPROACH) return Approach(owner, target);
  if (m_iStep == COMBAT_STEP_STRIKE) return Strike(owner, target);
  return true;
}

namespace {
// The band the attacker keeps: 0.1 short of its reach, never below 0.
float NearOf(float reach) { return std::clamp(reach - 0.1f, 0.0f, std::max(reach, 0.0f)); }
}  // namespace

bool BehaviorAttack_c::Approach(NPC_c* owner, NPC_c* target) {
  // NearOf turns a reach of 2.0 into a band from 1.9 to 2.0, and a reach of 0.05 into one from 0
  // to 0.05. For a negative reach its upper bound is raised to 0, since std::clamp needs a low
  // bound no greater than the high one.
  const float reach = ReachOf(owner, target);
  if (ApproachForAttack(owner, target, kNoOffset, NearOf(reach), reach)) m_iStep = COMBAT_STEP_STRIKE;
  return false;
}

bool BehaviorAttack_c::Strike(NPC_c* owner, NPC_c* target) {
  if (!MoveIdle(owner)) return false;
  const bool player = CharacterIsPlayer(owner);
  // A player with nothing selected is left that way; only other characters fall back on the weapon
  // spell.
  if (!player && !SelectedSpell(owner)) SelectCharacterSpell(owner, kWeaponSpellPage, WeaponSpellIndex(owner));
  const float reach = ReachOf(owner, target);
  // The distance is tested again at each blow, because the target may have moved since the
  // approach ended.
  if (!ApproachForAttack(owner, target, kNoOffset, NearOf(reach), reach)) {
    m_iStep = COMBAT_STEP_APPROACH;
    m_dDelayLeft = m_dDelay;
    return false;
  }
  const bool ok = CastSelectedSpell(owner, AimAhead(owner), target);
  // A failed cast alone does not end the attack; it is tried again at a later update. Only a
  // player found short of ammunition, with this setting on, gets past the tests below and
  // finishes.
  if (player && !ok && g_EngineSettings.m_bClPauseOutofammo) {
    int32_t kind = 0;
    uint32_t flags = 0;
    const int32_t page = owner->m_aiSelectedSpell[0], index = owner->m_aiSelectedSpell[1];
    // The kind is meaningful only after the table call succeeds, so the ammunition check below
    // depends on this flag.
    const bool known = SelectedSpell(owner) && g_CharacterLinks.m_pfnSpellTableGet &&
                       g_CharacterLinks.m_pfnSpellTableGet(page, index, &kind, &flags);
    if (known && owner->m_pRpgData && !owner->m_pRpgData->CheckAmmo(kind, 1.0f)) {
      // The attack ends even when the owner is no Player_c; the cast only decides whether the
      // player is told.
      if (auto* hero = dynamic_cast<Player_c*>(owner)) hero->OnOutOfAmmo();
      return true;
    }
  }
  return false;
}
}  // namespace ai

namespace {
using namespace ai::words;

// [delay [, walk]]: a delay that is no number keeps 0.5; the walk flag counts only as the second of
// exactly two arguments.
template <typename Behavior_t>
int CloseCombatWord(lua_State* state, const char* error) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, error);
  const int count = Count(state);
  // No argument, or a first one that is no finite number, gives 0.5. The two arguments are read
  // separately, so ("x", true) still walks, with a delay of 0.5.
  const double delay = count >= 1 && IsFinite(state, 1) ? Number(state, 1) : 0.5;
  const bool walk = count == 2 && IsBoolean(state, 2) && Flag(state, 2);
  // The behaviour is created only after the definition is known to exist, so a failed call
  // allocates none. A missing walk flag passes 0, the same as an explicit false.
  Define(definition, new Behavior_t(delay), walk ? 1 : 0);
  return Answer(state, true);
}

int BehaviorBash(lua_State* state) { return CloseCombatWord<ai::BehaviorBash_c>(state, "Behavior_Bash error"); }
int BehaviorAttack(lua_State* state) {
  return CloseCombatWord<ai::BehaviorAttack_c>(state, "Behavior_Attack error");
}
}  // namespace

// The pair of nulls ends the list, as Lua's registration expects; new words go above it.
const luaL_Reg g_BehaviorCombatWords[] = {
    {"Bash", BehaviorBash},
    {"Attack", BehaviorAttack},
    {nullptr, nullptr},
};
