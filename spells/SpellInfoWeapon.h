// SpellInfoWeapon.h -- the information classes of the weapon attacks (page 5), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// A shot from a weapon that takes ammunition: each attack uses one round.
class rpgSpellInfo_Weapon_Shooting_c : public rpgSpellInfo_c {
 public:
  float GetRangedWeaponFactor() const override { return 1.0f; }
};

// A throw that uses up one item of the thrown weapon.
class rpgSpellInfo_Weapon_Missile_c : public rpgSpellInfo_c {
 public:
  float GetThrownWeaponFactor() const override { return 1.0f; }
};

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_WEAPON(X) \
  X(5, 1, weapon_bash, 0, 0x6, -1, rpgSpellInfo_Weapon_Bash_c, rpgSpellInfo_c) \
  X(5, 0, weapon_bow, 1, 0x42006, -1, rpgSpellInfo_Weapon_Bow_c, rpgSpellInfo_Weapon_Shooting_c) \
  X(5, 2, weapon_crossbow, 1, 0x42006, -1, rpgSpellInfo_Weapon_Crossbow_c, rpgSpellInfo_Weapon_Shooting_c) \
  X(5, 3, weapon_gunlight, 1, 0x42006, -1, rpgSpellInfo_Weapon_GunLight_c, rpgSpellInfo_Weapon_Shooting_c) \
  X(5, 4, weapon_gunheavy, 1, 0x42006, -1, rpgSpellInfo_Weapon_GunHeavy_c, rpgSpellInfo_Weapon_Shooting_c) \
  X(5, 5, weapon_auto, 1, 0x42006, -1, rpgSpellInfo_Weapon_Auto_c, rpgSpellInfo_Weapon_Shooting_c) \
  X(5, 6, weapon_bombard, 1, 0x42006, -1, rpgSpellInfo_Weapon_Bombard_c, rpgSpellInfo_Weapon_Shooting_c) \
  X(5, 7, weapon_firethrower, 1, 0x42006, -1, rpgSpellInfo_Weapon_Firethrower_c, rpgSpellInfo_Weapon_Shooting_c) \
  X(5, 8, weapon_spear, 1, 0x42006, -1, rpgSpellInfo_Weapon_Spear_c, rpgSpellInfo_Weapon_Missile_c) \
  X(5, 9, weapon_grenade, 1, 0x42006, -1, rpgSpellInfo_Weapon_Grenade_c, rpgSpellInfo_Weapon_Missile_c) \
  X(5, 10, weapon_mechanic, 0, 0x6, -1, rpgSpellInfo_weapon_mechanic_c, rpgSpellInfo_c) \
  X(5, 11, weapon_electro, 0, 0x6, -1, rpgSpellInfo_weapon_electro_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_WEAPON(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageWeapon;
