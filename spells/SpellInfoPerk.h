// SpellInfoPerk.h -- the information classes of the perks (page 12), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_PERK(X) \
  X(12, 0, perk_str_1, 15, 0x800, -1, rpgSpellInfo_perk_str_1_c, rpgSpellInfo_c) \
  X(12, 1, perk_str_2, 15, 0x800, -1, rpgSpellInfo_perk_str_2_c, rpgSpellInfo_c) \
  X(12, 2, perk_str_3, 15, 0x800, -1, rpgSpellInfo_perk_str_3_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_PERK(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPagePerk;
