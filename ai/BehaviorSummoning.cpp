// BehaviorSummoning.cpp -- the summoning behaviours and the words that make them.
#include "ai/BehaviorSummoning.h"

#include <algorithm>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "ai/CharacterGeometry.h"
#include "characters/CharacterRequests.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/FloatToInt.h"
#include "core/Report.h"
#include "spells/hxSpell.h"

namespace ai {
// Runs the behaviours that cast a summoning spell, and holds the Lua words that define them.
// GetWeight asks only for a free summon slot, Start also wants a target and the spell in the
// owner's book, and Update turns the owner to the target and casts until no slot is left. The
// dead-body kind shares all of this and replaces only the choice of target, its default search and
// the cast.
BehaviorSummon_c::BehaviorSummon_c(const char* spell, int32_t limit, bool onDeadBody)
    : Behavior_c("Summon"), m_iSummonLimit(limit) {
  // A spell of the wrong kind is kept after its warning. Only an unknown name leaves the pointer
  // null, and then the slot count is 0, so the weight is 0.0 and Start refuses.
  m_pSpell = SpellFindByName(spell);
  if (!m_pSpell)
    Warning(onDeadBody ? "BehaviorSummonOnDeadBody_c: No such spell %s" : "BehaviorSummon_c: No such spell '%s'",
            spell);
  else if (!onDeadBody && m_pSpell->m_pInfo->m_iKind != SPELL_TYPE_SUMMON)
    Warning("BehaviorSummon_c: Spell '%s' isn't SPELL_TYPE_SUMMON", spell);
  else if (onDeadBody && m_pSpell->m_pInfo->m_iKind != SPELL_TYPE_SUMMON_ON_DEAD_BODIES)
    Warning("BehaviorSummonOnDeadBody_c: Spell %s isn't SPELL_TYPE_SUMMON_ON_DEAD_BODIES", spell);
}

int64_t BehaviorSummon_c::FreeSummonSlots(NPC_c* owner) const {
  if (!m_pSpell || !owner) return 0;
  int64_t most = m_pSpell->m_pInfo->GetSummonCount(SpellLevel(owner, m_pSpell));
  // A spell count of 3, a limit of 2 and 1 summon present give 2 - 1 = 1. The result is negative
  // when the owner has more summons than the cap, so callers compare it instead of testing for
  // non-zero.
  if (m_iSummonLimit != -1 && most > m_iSummonLimit) most = m_iSummonLimit;
  return most - static_cast<int64_t>(owner->m_iSummonCount);
}

NPC_c* BehaviorSummon_c::Target(AIContext* context) const { return context ? context->m_pEnemy : nullptr; }

void BehaviorSummon_c::Cast(NPC_c* owner, NPC_c* target) {
  CastSelectedSpell(owner, CharacterMidpoint(owner, target), nullptr);
}

bool BehaviorSummon_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  return m_pSpell && Target(context) && SpellInBook(owner, m_pSpell) && FreeSummonSlots(owner) > 0;
}

// Slots are counted afresh on each update, so one cast does not end the run; full slots or a lost
// target do. A cast that cannot be made yet is tried again on the next update.
bool BehaviorSummon_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = Target(context);
  if (!owner || !m_pSpell || !target || FreeSummonSlots(owner) < 1) return true;
  if (!FaceCharacter(owner, target)) return false;
  if (CanCastNow(m_pSpell, owner) && SelectCharacterSpell(owner, m_pSpell)) Cast(owner, target);
  return false;
}

void BehaviorSummon_c::SelectDefaultTarget(AIContext* context) {
  if (context) context->SenseFindTargets();
}

float BehaviorSummon_c::GetWeight(AIContext* context) {
  return FreeSummonSlots(BehaviorOwner(context)) > 0 ? 1.0f : 0.0f;
}

NPC_c* BehaviorSummonOnDeadBody_c::Target(AIContext* context) const {
  if (NPC_c* selected = SelectedCharacter(context)) return selected;
  return context ? context->m_pDeadBody : nullptr;
}

void BehaviorSummonOnDeadBody_c::Cast(NPC_c* owner, NPC_c* target) {
  const D3DXVECTOR4& at = *target->GetPosition();
  CastSelectedSpell(owner, D3DXVECTOR4(at.x, at.y, at.z, 1.0f), target);
}

// A selected character makes the scan needless because Target prefers it, and actors already
// gathered are not gathered twice.
void BehaviorSummonOnDeadBody_c::SelectDefaultTarget(AIContext* context) {
  if (context && !SelectedCharacter(context) && !(context->m_Computed & SENSE_ACTORS)) context->SenseGatherActors();
}
}  // namespace ai

namespace {
using namespace ai::words;

// The limit is truncated toward zero; what does not fit an integer gives its most negative value.
int32_t Limit(lua_State* state, int index) { return FloatToInt(Number(state, index)); }

// The arguments are checked before the behaviour is allocated, so a refused call creates nothing.
// One argument gives the limit -1; a second argument of 2.7 gives 2.
int BehaviorSummon(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  const int count = Count(state);
  if (!definition || count < 1 || count > 2 || !IsString(state, 1) || (count == 2 && !IsNumber(state, 2)))
    return Fail(state, "Behavior_Summon error");
  Define(definition, new ai::BehaviorSummon_c(lua_tostring(state, 1), count == 2 ? Limit(state, 2) : -1), -1);
  return Answer(state, true);
}

int BehaviorSummonOnDeadBody(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || Count(state) != 2 || !IsString(state, 1) || !IsNumber(state, 2))
    return Fail(state, "Behavior_SummonOnDeadBody error");
  Define(definition, new ai::BehaviorSummonOnDeadBody_c(lua_tostring(state, 1), Limit(state, 2)), -1);
  return Answer(state, true);
}
}  // namespace

const luaL_Reg g_BehaviorSummoningWords[] = {
    {"Summon", BehaviorSummon},
    {"SummonOnDeadBody", BehaviorSummonOnDeadBody},
    {nullptr, nullptr},
};
