// rpgSecondaryEffects.cpp -- the stun, knockdown, freeze and bleeding sub-casts.
#include "spells/rpgSecondaryEffects.h"

#include "core/FloatToInt.h"
#include "core/RandomGenerator.h"
#include "core/RandomLcg.h"
#include "rpg/SpellPages.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellInfoClasses.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"

namespace {
// The effect spell at the index whose information is of the class, or null.
template <class Info>
rpgSpell_c* EffectSpell(int32_t index, Info** info) {
  // Also fills the caller's information pointer, with null when the spell is missing or of another
  // class.
  rpgSpell_c* spell = ServerSpellGet(SPELL_PAGE_UNOFFICIAL, index);
  *info = spell ? dynamic_cast<Info*>(spell->m_pInfo) : nullptr;
  // The spell is returned only together with usable information, so callers need to test just the
  // spell.
  return *info ? spell : nullptr;
}

// Uses the target's position for both points. Cast and target must not be null; the callers have
// tested them.
bool SubCastAt(rpgCast_c* cast, rpgSpell_c* spell, rpgCharacter_c* target) {
  const D3DXVECTOR4 at = target->GetPosition();
  return cast->ProduceSubCast(spell, target, at, at);
}
}  // namespace

// The chance is in percent: 25 passes on draws up to 0.25. The caller picks the generator.
bool RpgChance(RandomGenerator_c& generator, float chance) {
  return RandomLcgFloatRange(generator.State(), 0.0f, 1.0f) <= chance * 0.01f;
}

bool RpgCastTimedEffect(rpgCast_c* cast, rpgCharacter_c* target, int32_t index, float duration) {
  rpgSpellInfoInjected_c* info = nullptr;
  rpgSpell_c* spell = cast && target ? EffectSpell(index, &info) : nullptr;
  if (!spell) return false;
  // The information is shared by all casts of the spell, so it is written right before the
  // sub-cast that uses it.
  info->m_dInjectedDuration = duration;
  return SubCastAt(cast, spell, target);
}

// False when cast, target or spell is missing, and nothing is written then.
bool RpgCastFreeze(rpgCast_c* cast, rpgCharacter_c* target, float duration, float amount) {
  rpgSpellInfoInjectedMagnitude_c* info = nullptr;
  rpgSpell_c* spell = cast && target ? EffectSpell(kRpgEffectFreeze, &info) : nullptr;
  if (!spell) return false;
  info->m_dInjectedDuration = duration;
  info->m_fInjectedMagnitude = amount;
  return SubCastAt(cast, spell, target);
}

bool RpgCastBleeding(rpgCast_c* cast, rpgCharacter_c* target, float duration, float amount) {
  rpgSpellInfoInjectedDamage_c* info = nullptr;
  rpgSpell_c* spell = cast && target ? EffectSpell(kRpgEffectBleeding, &info) : nullptr;
  if (!spell) return false;
  info->m_dInjectedDuration = duration;
  // The amount is stored as a whole number.
  info->m_iInjectedAmount = FloatToInt(amount);
  return SubCastAt(cast, spell, target);
}
