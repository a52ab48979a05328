// hxSpellStrikes.cpp -- the weapon and shield tests of the melee strikes.
#include "spells/hxSpellStrikes.h"

#include "spells/SpellWeaponTests.h"

bool StrikeWeaponFits(const hxSpell_c* spell, const NPC_c* caster) {
  return spell && CasterWeaponFits(caster, spell->m_pInfo->m_Record.m_uRequiredItemClasses, true);
}

bool hxSpell_SkillFighter_BashAndKnockBack_c::IsUsableOn(NPC_c* caster, NPC_c* target) const {
  return CasterHoldsShield(caster);
}
