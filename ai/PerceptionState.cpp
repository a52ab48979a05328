// PerceptionState.cpp -- the state and spell questions about the owner and its target.
#include "ai/PerceptionState.h"

#include <cstring>

#include "ai/PerceptionReads.h"
#include "ai/SenseLineOfSight.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "spells/hxSpell.h"
#include "spells/rpgSpellInfo.h"

namespace ai {
// Answers yes-or-no questions about the owner and its target, as 1 or 0 from Evaluate or as a bool
// from Test for the lagged terms. Spell names are resolved once, in the constructors, and the
// evaluations use the stored page and index or information pointer. Target questions read the
// context's selected character, while level, slot and mass-spell questions start from the owner.
// The mass-spell terms depend on SelectTarget having had the actors gathered before Test counts
// them.
template <StateQuestion_t Question>
float PerceptionState_T<Question>::Evaluate(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  if (!target) return 0.0f;
  switch (Question) {
    case STATE_IS_SELF:
      // Identity is decided by id, not by pointer; a context without an owner answers 0.
      return context->m_pOwner && NPC_c::IdOf(target) == NPC_c::IdOf(context->m_pOwner) ? 1.0f : 0.0f;
    case STATE_IS_ALIVE:
      return HealthOf(target) > 0.0f ? 1.0f : 0.0f;
    case STATE_IS_PARTY_MEMBER:
      return IsInParty(target) ? 1.0f : 0.0f;
  }
  return 0.0f;
}
// The template's Evaluate is defined only in this file, so other files link against these
// instantiations. A new question needs a case above and a line here.
template class PerceptionState_T<STATE_IS_SELF>;
template class PerceptionState_T<STATE_IS_ALIVE>;
template class PerceptionState_T<STATE_IS_PARTY_MEMBER>;

bool PerceptionLevelInRange_c::Serialize(Serializeable_c* stream) {
  if (!stream) return false;
  // The transfer goes through copies, so a read that fails on the second value cannot leave a new
  // minimum beside an old maximum.
  float minimum = m_fMinimum;
  float maximum = m_fMaximum;
  if (!stream->TransferValue(minimum) || !stream->TransferValue(maximum)) {
    stream->SetError();
    return false;
  }
  if (stream->IsReading()) {
    m_fMinimum = minimum;
    m_fMaximum = maximum;
  }
  return true;
}

float PerceptionLevelInRange_c::Evaluate(AIContext* context) {
  const rpgCharacterInfo_c* rules = RpgOf(SenseOwnerOf(context));
  if (!rules) return 0.0f;
  const float level = rules->GetLevel();
  // Both ends are included: a range of 5 to 10 holds at level 10. A minimum above the maximum
  // never holds.
  return m_fMinimum <= level && level <= m_fMaximum ? 1.0f : 0.0f;
}

PerceptionIsUnderSpell_c::PerceptionIsUnderSpell_c(float weight, const char* spell) : Perception_c(weight) {
  const hxSpell_c* found = spell ? SpellFindByName(spell) : nullptr;
  // Leaves page and index at -1, which Evaluate reads as 0.
  if (!found || !found->m_pInfo) return;
  m_iPage = found->m_pInfo->m_iPage;
  m_iIndex = found->m_pInfo->m_iIndex;
}

float PerceptionIsUnderSpell_c::Evaluate(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  // The cast key packs the page above the index: a spell not found must never build it.
  if (!target || m_iPage < 0 || m_iIndex < 0 || m_iPage > 0x7FFF || m_iIndex > 0xFFFF) return 0.0f;
  // Page 2 and index 5 make 131077. The limits above keep the index out of the page's bits and the
  // shifted page out of the sign bit.
  return target->CarriesCast((m_iPage << 16) | m_iIndex) ? 1.0f : 0.0f;
}

float PerceptionCharacterItem_c::Evaluate(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  if (!target) return 0.0f;
  for (const CharacterInventoryEntry_t& entry : target->m_aInventory) {
    // Entries with a negative value are passed over whatever item they hold.
    if (entry.m_iValue < 0) continue;
    const auto* item = dynamic_cast<const hxItem_c*>(entry.m_pItem);
    if (item && item->m_pClass && std::strcmp(item->m_pClass->m_szName.Get(), m_szItem.Get()) == 0)
      return 1.0f;
  }
  return 0.0f;
}

template <bool NeedsSight>
PerceptionCanCastMass_T<NeedsSight>::PerceptionCanCastMass_T(float weight, const char* spell, int32_t minimum)
    : PerceptionBinary_c(weight, kStateTimeConstant),
      m_pSpell(spell ? SpellInfoFindByName(spell) : nullptr),
      m_iMinimum(minimum) {
  // The term is still built after the warning; its Test is then false every time.
  if (!m_pSpell) Warning("PerceptionCanCastMass_c: No such spell '%s'", spell ? spell : "");
}

template <bool NeedsSight>
void PerceptionCanCastMass_T<NeedsSight>::SelectTarget(AIContext* context) {
  // With a target already selected nothing is gathered here, and Test counts whatever actors the
  // context holds.
  if (context && !(context->m_Computed2 & SENSE2_CUSTOM)) context->SenseGatherActors();
}

template <bool NeedsSight>
bool PerceptionCanCastMass_T<NeedsSight>::Test(AIContext* context) {
  NPC_c* owner = SenseOwnerOf(context);
  rpgCharacterInfo_c* rules = RpgOf(owner);
  // Non-null rules imply an owner and so a context, which is why the loop below uses the context
  // without a test of its own.
  if (!m_pSpell || !rules || !RpgCanCastNow(m_pSpell, rules, GameTimeOfDay())) return false;
  int32_t count = 0;
  // Bounded by the array's capacity as well as by the reported count.
  for (int32_t i = 0; i < context->m_iActorCount && i < kSenseActors; ++i) {
    NPC_c* actor = context->m_apActors[i];
    // The line of sight is asked last, so it is tested only for enemies and only in the form that
    // needs it.
    if (actor && IsEnemy(owner, actor) && (!NeedsSight || SenseLineOfSight(context, actor))) ++count;
  }
  // A minimum of 0 or less holds with no enemy counted, provided the spell can be cast.
  return count >= m_iMinimum;
}
template class PerceptionCanCastMass_T<true>;
template class PerceptionCanCastMass_T<false>;

bool PerceptionHasSpellInSlot_c::Test(AIContext* context) {
  const rpgCharacterInfo_c* rules = RpgOf(SenseOwnerOf(context));
  if (!rules || m_iKind < SPELL_TYPE_CONTACT || m_iKind > SPELL_TYPE_OTHER) return false;
  // The selection is looked up on every test, so the answer follows the owner's changes of spell;
  // a selection without information answers false.
  const rpgSpellInfo_c* info = SpellGetInfo(rules->m_iSelectedPage, rules->m_iSelectedSpell);
  return info && info->m_iKind == m_iKind;
}

void PerceptionUnsummonSelfDamage_c::SelectTarget(AIContext* context) {
  // Called for its effect on the context alone, since this term's own value stays 0.
  if (context) context->SenseFindTargets();
}
}  // namespace ai
