// SpellInfoBear.h -- the information classes of the bear school (page 8), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoTransformation.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_BEAR(X) \
  X(8, 1, bear_strength, 15, 0x800, -1, rpgSpellInfo_bear_strength_c, rpgSpellInfo_c) \
  X(8, 2, bear_toughness, 15, 0x800, -1, rpgSpellInfo_bear_toughness_c, rpgSpellInfo_c) \
  X(8, 6, bear_hard_fur, 15, 0x800, -1, rpgSpellInfo_bear_hard_fur_c, rpgSpellInfo_c) \
  X(8, 4, bear_battle_roar, 9, 0x4015, -1, rpgSpellInfo_bear_battle_roar_c, rpgSpellInfo_c) \
  X(8, 5, bear_metabolism, 9, 0x4015, -1, rpgSpellInfo_bear_metabolism_c, rpgSpellInfo_c) \
  X(8, 8, bear_summon_bear, 6, 0x42204, -1, rpgSpellInfo_bear_summon_bear_c, rpgSpellInfoSummon_c) \
  X(8, 3, bear_fatal_strikes, 0, 0x6, -1, rpgSpellInfo_bear_fatal_strikes_c, rpgSpellInfo_c) \
  X(8, 0, bear_power_smash, 0, 0x6, -1, rpgSpellInfo_bear_power_smash_c, rpgSpellInfo_c) \
  X(8, 7, bear_crushing_blow, 0, 0x6, -1, rpgSpellInfo_bear_crushing_blow_c, rpgSpellInfo_c) \
  X(8, 9, bear_dire_bear_transformation, 9, 0x4005, -1, rpgSpellInfo_bear_dire_bear_transformation_c, rpgSpellInfoBearForm_c) \
  X(8, 11, bear_forced_tremor, 0, 0x6, -1, rpgSpellInfo_bear_forced_tremor_c, rpgSpellInfo_c) \
  X(8, 10, victor_totem_crushing_blow, 0, 0x6, -1, rpgSpellInfo_victor_totem_crushing_blow_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_BEAR(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageBear;
