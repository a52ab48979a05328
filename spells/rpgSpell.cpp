// rpgSpell.cpp -- the base behaviour of a server spell: the answers that change nothing, the
// parameter and chance helpers and the damage range of the damage spells.
#include "spells/rpgSpell.h"

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "spells/CharacterPasses.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpellInfo.h"

rpgSpell_c::~rpgSpell_c() { delete m_pInfo; }

bool rpgSpell_c::CanApply(rpgCast_c* cast, rpgCharacter_c* target) {
  if (!m_pInfo || !(m_pInfo->m_uFlags & kSpellInfoCastable)) return true;
  return target != nullptr;
}

rpgAttachedCast_c* rpgSpell_c::CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c* character) {
  // A plain effect made for the cast's world; the attaching begins it and binds the character.
  return cast ? new rpgAttachedCast_c(cast->m_pWorld) : nullptr;
}

float rpgSpell_c::GetParam(char letter, float level, int32_t timeOfDay) const {
  return m_pInfo ? m_pInfo->GetParam(letter, level, timeOfDay) : 0.0f;
}

bool rpgSpell_c::RollChance(float chance) {
  return RandomLcgFloatRange(g_CharacterRandom.State(), 0.0f, 1.0f) <= chance * 0.01f;
}

bool rpgSpell_c::ComputeInstantDamage(rpgCharacter_c* caster, int32_t timeOfDay, float level,
                                      rpgDamageRange_t& range) {
  if (m_pInfo) {
    for (int32_t type = 0; type < kRpgDamageTypes; ++type) {
      if (!(m_pInfo->m_Record.GetInstantDamage(type, level) > 0.0f)) continue;
      const float damage = m_pInfo->GetInstantDamage(type, level, timeOfDay);
      range.m_pMin->m_aChannels[type].m_fValue += damage;
      range.m_pMax->m_aChannels[type].m_fValue += damage;
    }
  }
  // Every effect on the caster may raise what its casts deal, until one keeps the rest out.
  AttachedCastPass(
      caster, [&](rpgSpell_c* spell, rpgCast_c* effect) { return spell->BoostCastDamage(effect, range); });
  return true;
}
