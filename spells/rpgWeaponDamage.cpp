// rpgWeaponDamage.cpp -- the damage of the cast's weapon and ammunition records.
#include "spells/rpgWeaponDamage.h"

#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemTable.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"

namespace {
// The record's damage range raised by the bonus in per cent, added to the ends.
void AddRaised(const rpgItemClass_t* record, float bonus, float* min, float* max) {
  // Converted to float before the percentage, so fractions survive: a record of 10 to 25 at a
  // bonus of 50 adds 15 and 37.5.
  const float low = static_cast<float>(record->m_iPhysicalDamageMin);
  const float high = static_cast<float>(record->m_iPhysicalDamageMax);
  *min += low + low * bonus / 100.0f;
  *max += high + high * bonus / 100.0f;
}

float WeaponBonus(rpgCharacter_c* caster) {
  // The bonus comes from the item equipped at the time of the call, while the callers find the
  // damage record by the cast's weapon name.
  return static_cast<float>(caster->GetWeaponBonus(caster->FindItemWithEquipBit(kRpgEquipWeapon)));
}

void AddOwnDamage(rpgCharacter_c* caster, float* min, float* max) {
  *min += caster->m_afCharacteristics[RPG_PHYSICAL_DAMAGE_MIN];
  *max += caster->m_afCharacteristics[RPG_PHYSICAL_DAMAGE_MAX];
}

void AddPhysical(rpgDamageRange_t& range, float min, float max) {
  // Adds to the channel's present value, so a second call for the same range counts twice.
  range.m_pMin->m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue += min;
  range.m_pMax->m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue += max;
}
}  // namespace

// Sums into locals and touches the range only after the last check, so a false return leaves it as
// it was.
bool RpgRangedWeaponDamage(rpgCharacter_c* caster, rpgDamageRange_t& range, bool addsOwnDamage) {
  rpgCast_c* cast = range.m_pCast;
  if (!cast || !caster) return false;
  const rpgItemClass_t* weapon = rpgItemClassFind(cast->GetWeaponName());
  if (!weapon) return false;
  const float bonus = WeaponBonus(caster);
  float min = 0.0f, max = 0.0f;
  AddRaised(weapon, bonus, &min, &max);
  if (const uint32_t fires = weapon->m_uAmmunitionClass) {
    const rpgItemClass_t* ammunition = rpgItemClassFind(cast->GetAmmunitionName());
    // Ammunition of another class does not fit the weapon.
    if (!ammunition || ammunition->m_uClass != fires) return false;
    // The weapon's bonus raises the ammunition too: a weapon of 10 to 20 with ammunition of 2 to 4
    // at a bonus of 50 gives 18 to 36.
    AddRaised(ammunition, bonus, &min, &max);
  }
  if (addsOwnDamage) AddOwnDamage(caster, &min, &max);
  AddPhysical(range, min, max);
  return true;
}

bool RpgStrikeWeaponDamage(rpgCharacter_c* caster, rpgDamageRange_t& range, bool addsOwnDamage) {
  rpgCast_c* cast = range.m_pCast;
  if (!cast || !caster) return false;
  float min = 0.0f, max = 0.0f;
  if (addsOwnDamage) AddOwnDamage(caster, &min, &max);
  // Unlike in the ranged form, a missing record is merely skipped, and the bonus is then not
  // looked up either.
  if (const rpgItemClass_t* weapon = rpgItemClassFind(cast->GetWeaponName()))
    AddRaised(weapon, WeaponBonus(caster), &min, &max);
  AddPhysical(range, min, max);
  return true;
}
