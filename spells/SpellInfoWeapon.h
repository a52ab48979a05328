// SpellInfoWeapon.h -- the information classes of the weapon attacks (page 5), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_WEAPON(X) \
  X(5, 1, weapon_bash, 0, 0x6, -1, rpgSpellInfo_weapon_bash_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_WEAPON(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageWeapon;
