// BehaviorAttackBySpell.cpp -- the spell attack and its word.
#include "ai/BehaviorAttackBySpell.h"

#include <algorithm>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "ai/PerceptionReads.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "core/Report.h"
#include "spells/hxSpell.h"

namespace ai {
namespace {
const D3DXVECTOR4 kNoOffset(0.0f, 0.0f, 0.0f, 0.0f);
}  // namespace

BehaviorAttackBySpell_c::BehaviorAttackBySpell_c(const char* spell, float distance, bool stayInPlace)
    : BehaviorFixedTarget_c("AttackBySpell"), m_fDistance(distance), m_bStayInPlace(stayInPlace) {
  m_pSpell = SpellFindByName(spell);
  if (!m_pSpell) Warning("BehaviorAttackBySpell_c: No such spell '%s'", spell);
}

BehaviorAttackBySpell_c::BehaviorAttackBySpell_c(const BehaviorAttackBySpell_c& other)
    : BehaviorFixedTarget_c(other),
      m_pSpell(other.m_pSpell),
      m_fDistance(other.m_fDistance),
      m_bStayInPlace(other.m_bStayInPlace),
      m_dCastWait(other.m_dCastWait),
      m_iStep(other.m_iStep) {
  HoldCharacter(m_pCastTarget, other.m_pCastTarget);
}

BehaviorAttackBySpell_c::~BehaviorAttackBySpell_c() { HoldCharacter(m_pCastTarget, nullptr); }

void BehaviorAttackBySpell_c::EndWait() {
  m_dCastWait = 0.0;
  HoldCharacter(m_pCastTarget, nullptr);
}

void BehaviorAttackBySpell_c::OnObjectRemoved(SceneObject_c* object) {
  BehaviorFixedTarget_c::OnObjectRemoved(object);
  if (object && object == m_pCastTarget) EndWait();
}

NPC_c* BehaviorAttackBySpell_c::Target(AIContext* context) const {
  if (m_pCastTarget) return m_pCastTarget;
  if (m_pFixedTarget) return m_pFixedTarget;
  if (NPC_c* selected = SelectedCharacter(context)) return selected;
  if (m_pSpell && m_pSpell->m_pInfo->m_iKind == SPELL_TYPE_BLESS) return BehaviorOwner(context);
  return context ? context->m_pEnemy : nullptr;
}

float BehaviorAttackBySpell_c::ReachLimit(NPC_c* owner, NPC_c* target) const {
  const rpgSpellInfo_c* info = m_pSpell->m_pInfo;
  return std::min(AttackReach(info->m_iPage, info->m_iIndex, owner, target), m_fDistance);
}

bool BehaviorAttackBySpell_c::Start(AIContext* context) {
  EndWait();
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = Target(context);
  if (!m_pSpell || !owner || !target || !CanCastNow(m_pSpell, owner)) return false;
  const rpgSpellInfo_c* info = m_pSpell->m_pInfo;
  const float reach = AttackReach(info->m_iPage, info->m_iIndex, owner, target);
  if (m_fDistance == 0.0f || m_fDistance > reach) m_fDistance = reach;
  // A hostile spell at an enemy: the caster cries out.
  if ((info->m_uFlags & kSpellInfoHostile) && IsEnemy(owner, target)) owner->PlayVoice(true);
  if (m_bStayInPlace) {
    m_iStep = SPELL_ATTACK_STEP_STRIKE;
  } else {
    m_iStep = SPELL_ATTACK_STEP_APPROACH;
    StandStill(owner);
  }
  return true;
}

bool BehaviorAttackBySpell_c::Stop(AIContext* context) {
  if (m_dCastWait > 0.0) return false;
  EndWait();
  StandStill(BehaviorOwner(context));
  return true;
}

bool BehaviorAttackBySpell_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = Target(context);
  if (!owner) return false;
  if (m_dCastWait > 0.0) {
    // Only turning while the cast is awaited.
    FaceCharacter(owner, target);
    return false;
  }
  if (!target || !m_pSpell || !CanCastNow(m_pSpell, owner)) {
    StandStill(owner);
    return false;
  }
  if (m_iStep == SPELL_ATTACK_STEP_APPROACH)
    Approach(owner, target);
  else if (m_iStep == SPELL_ATTACK_STEP_STRIKE)
    Strike(owner, target);
  return false;
}

namespace {
// The band the attacker keeps: 0.1 short of its limit, never below 0.
float NearOf(float limit) { return std::clamp(limit - 0.1f, 0.0f, std::max(limit, 0.0f)); }
}  // namespace

void BehaviorAttackBySpell_c::Approach(NPC_c* owner, NPC_c* target) {
  const float limit = ReachLimit(owner, target);
  if (m_bStayInPlace || ApproachForAttack(owner, target, kNoOffset, NearOf(limit), limit))
    m_iStep = SPELL_ATTACK_STEP_STRIKE;
}

void BehaviorAttackBySpell_c::Strike(NPC_c* owner, NPC_c* target) {
  if (!MoveIdle(owner)) return;
  const float limit = ReachLimit(owner, target);
  const D3DXVECTOR4& at = *owner->GetPosition();
  const D3DXVECTOR4& to = *target->GetPosition();
  const bool inPlace =
      m_bStayInPlace
          ? owner == target || TurnCharacterTowardsAtRate(owner, D3DXVECTOR4(to.x - at.x, 0.0f, to.z - at.z, 0.0f))
          : ApproachForAttack(owner, target, kNoOffset, NearOf(limit), limit);
  if (!inPlace) {
    m_iStep = SPELL_ATTACK_STEP_APPROACH;
    return;
  }
  if (!SelectCharacterSpell(owner, m_pSpell)) return;
  if (!CastSelectedSpell(owner, AimAhead(owner), target)) return;
  m_dCastWait = kSpellAttackCastWait;
  HoldCharacter(m_pCastTarget, target);
}

void BehaviorAttackBySpell_c::Tick(double dt, AIContext*) {
  if (m_dCastWait <= 0.0) return;
  m_dCastWait -= dt;
  if (m_dCastWait <= 0.0) EndWait();
}
}  // namespace ai

namespace {
using namespace ai::words;

// (spell [, distance [, walk [, stay in place]]]): each further argument of its own type; a
// distance that is no finite number is a wrong form.
int BehaviorAttackBySpell(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  const int count = Count(state);
  const bool ok = definition && count >= 1 && count <= 4 && IsString(state, 1) && (count < 2 || IsFinite(state, 2)) &&
                  (count < 3 || IsBoolean(state, 3)) && (count < 4 || IsBoolean(state, 4));
  if (!ok) return Fail(state, "Behavior_AttackBySpell: error");
  const float distance = count >= 2 ? Number(state, 2) : 0.0f;
  const bool walk = count >= 3 && Flag(state, 3);
  const bool stay = count >= 4 && Flag(state, 4);
  Define(definition, new ai::BehaviorAttackBySpell_c(lua_tostring(state, 1), distance, stay), walk ? 1 : 0);
  return Answer(state, true);
}
}  // namespace

const luaL_Reg g_BehaviorAttackBySpellWords[] = {
    {"AttackBySpell", BehaviorAttackBySpell},
    {nullptr, nullptr},
};
