// SpellInfoTel.h -- the information classes of the Tel school (page 13), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_TEL(X) \
  X(13, 0, tel_elemental_resistance, 9, 0x4015, -1, rpgSpellInfo_tel_elemental_resistance_c, rpgSpellInfo_c) \
  X(13, 7, tel_ray_of_despair, 4, 0x4045, -1, rpgSpellInfo_tel_ray_of_despair_c, rpgSpellInfo_c) \
  X(13, 6, tel_divine_knowledge, 9, 0x4015, -1, rpgSpellInfo_tel_divine_knowledge_c, rpgSpellInfo_c) \
  X(13, 8, tel_inspire, 9, 0x4015, -1, rpgSpellInfo_tel_inspire_c, rpgSpellInfo_c) \
  X(13, 4, tel_flare, 2, 0x46047, -1, rpgSpellInfo_tel_flare_c, rpgSpellInfo_c) \
  X(13, 14, tel_shout_of_destruction, 3, 0x20097, -1, rpgSpellInfo_tel_shout_of_destruction_c, rpgSpellInfo_c) \
  X(13, 2, tel_claim_the_past, 1, 0x42006, -1, rpgSpellInfo_tel_claim_the_past_c, rpgSpellInfo_c) \
  X(13, 3, tel_mistic_armor, 9, 0x4015, -1, rpgSpellInfo_tel_mistic_armor_c, rpgSpellInfo_c) \
  X(13, 12, tel_soul_eater, 1, 0x42006, -1, rpgSpellInfo_tel_soul_eater_c, rpgSpellInfo_c) \
  X(13, 9, tel_displace, 9, 0x4015, -1, rpgSpellInfo_tel_displace_c, rpgSpellInfo_c) \
  X(13, 1, tel_tear_of_eva, 14, 0x2014, -1, rpgSpellInfo_tel_tear_of_eva_c, rpgSpellInfo_c) \
  X(13, 10, tel_evas_praying, 14, 0x2014, -1, rpgSpellInfo_tel_evas_praying_c, rpgSpellInfo_c) \
  X(13, 11, tel_mass_heal, 9, 0x20014, -1, rpgSpellInfo_tel_mass_heal_c, rpgSpellInfo_c) \
  X(13, 13, tel_resurrect, 7, 0x2104, -1, rpgSpellInfo_tel_resurrect_c, rpgSpellInfo_c) \
  X(13, 15, tel_fatal_touch, 0, 0x6, -1, rpgSpellInfo_tel_fatal_touch_c, rpgSpellInfo_c) \
  X(13, 5, tel_mass_teleport, 1, 0x42006, -1, rpgSpellInfo_tel_mass_teleport_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_TEL(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageTel;
