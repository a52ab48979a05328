// SpellInfoCat.h -- the information classes of the cat school (page 7), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_CAT(X) \
  X(7, 3, cat_grace, 15, 0x800, -1, rpgSpellInfo_cat_grace_c, rpgSpellInfo_c) \
  X(7, 4, cat_six_sense, 15, 0x800, -1, rpgSpellInfo_cat_six_sense_c, rpgSpellInfo_c) \
  X(7, 8, cat_sprinting, 9, 0x4015, -1, rpgSpellInfo_cat_sprinting_c, rpgSpellInfo_c) \
  X(7, 7, cat_summon_beast, 6, 0x42204, -1, rpgSpellInfo_cat_summon_beast_c, rpgSpellInfoSummon_c) \
  X(7, 0, cat_dire_claw, 0, 0x6, -1, rpgSpellInfo_cat_dire_claw_c, rpgSpellInfo_c) \
  X(7, 5, cat_pounce, 0, 0x6, -1, rpgSpellInfo_cat_pounce_c, rpgSpellInfo_c) \
  X(7, 9, cat_hurricane_spin, 0, 0x6, -1, rpgSpellInfo_cat_hurricane_spin_c, rpgSpellInfo_c) \
  X(7, 2, cat_dagger_mastery, 15, 0x8, -1, rpgSpellInfo_cat_dagger_mastery_c, rpgSpellInfo_c) \
  X(7, 6, cat_claweled_arms, 9, 0x4015, -1, rpgSpellInfo_cat_claweled_arms_c, rpgSpellInfo_c) \
  X(7, 1, cat_charm, 15, 0x800, -1, rpgSpellInfo_cat_charm_c, rpgSpellInfo_c) \
  X(7, 12, cat_heal, 14, 0x2014, -1, rpgSpellInfo_cat_heal_c, rpgSpellInfo_c) \
  X(7, 10, cat_fake, 5, 0x811, -1, rpgSpellInfo_cat_fake_c, rpgSpellInfo_c) \
  X(7, 11, victor_totem_hurricane_spin, 0, 0x6, -1, rpgSpellInfo_victor_totem_hurricane_spin_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_CAT(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageCat;
