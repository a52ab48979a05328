// rpgWeaponDamage.h -- the weapon form of a spell's damage: the damage of the items.csv records of
// the cast's weapon (and ammunition), each end raised by itself times the caster's weapon bonus in
// per cent / 100, into the physical channel. The ranged weapon attacks and the melee weapon strikes
// use it in place of the spell's own damage; the caster's effects do not boost it.
#pragma once

class rpgCharacter_c;
struct rpgDamageRange_t;

// The ranged form: false without a cast or a character, without a record of the cast's weapon
// name, or, for a weapon that fires ammunition, without a record of the cast's ammunition name of
// the class the weapon fires. Else the weapon's and the ammunition's raised damage and, with
// addsOwnDamage (the bow and the spear), the caster's own physical damage; true.
bool RpgRangedWeaponDamage(rpgCharacter_c* caster, rpgDamageRange_t& range, bool addsOwnDamage);
// The strike form: with addsOwnDamage (the plain and electro strikes) the caster's own physical
// damage, then the weapon's raised damage; a cast without a weapon record adds no weapon damage.
// False only without a cast or a character.
bool RpgStrikeWeaponDamage(rpgCharacter_c* caster, rpgDamageRange_t& range, bool addsOwnDamage);
