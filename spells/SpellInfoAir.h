// SpellInfoAir.h -- the information classes of the air spells (page 2), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_AIR(X) \
  X(2, 2, air_breathless_pain, 1, 0x46047, -1, rpgSpellInfo_air_breathless_pain_c, rpgSpellInfo_c) \
  X(2, 7, air_lighting_bolt, 2, 0x42006, -1, rpgSpellInfo_air_lighting_bolt_c, rpgSpellInfo_c) \
  X(2, 3, air_protection_from_earth, 9, 0x4015, -1, rpgSpellInfo_air_protection_from_earth_c, rpgSpellInfo_c) \
  X(2, 4, air_wind_grace, 9, 0x4015, -1, rpgSpellInfo_air_wind_grace_c, rpgSpellInfo_c) \
  X(2, 9, air_summon_elemental, 6, 0x42204, -1, rpgSpellInfo_air_summon_elemental_c, rpgSpellInfoSummon_c) \
  X(2, 10, air_hurricane, 1, 0x42006, -1, rpgSpellInfo_air_hurricane_c, rpgSpellInfo_c) \
  X(2, 5, air_gust_of_wind, 1, 0x42006, -1, rpgSpellInfo_air_gust_of_wind_c, rpgSpellInfo_c) \
  X(2, 12, air_wind_lance, 1, 0x42006, -1, rpgSpellInfo_air_wind_lance_c, rpgSpellInfo_c) \
  X(2, 6, air_knowledge, 9, 0x4015, -1, rpgSpellInfo_air_knowledge_c, rpgSpellInfoCoefA_c) \
  X(2, 0, air_no_action, 4, 0x4045, 1, rpgSpellInfo_air_no_action_c, rpgSpellInfoCoefA_c) \
  X(2, 8, air_hold, 4, 0x4045, 1, rpgSpellInfo_air_hold_c, rpgSpellInfoCoefA_c) \
  X(2, 1, air_mist_armor, 9, 0x4015, -1, rpgSpellInfo_air_mist_armor_c, rpgSpellInfo_c) \
  X(2, 11, air_simulation, 15, 0x0, -1, rpgSpellInfo_air_simulation_c, rpgSpellInfo_c) \
  X(2, 16, victor_air_protection_from_earth, 9, 0x4015, -1, rpgSpellInfo_victor_air_protection_from_earth_c, rpgSpellInfo_c) \
  X(2, 17, victor_air_hurricane, 1, 0x42006, -1, rpgSpellInfo_victor_air_hurricane_c, rpgSpellInfo_c) \
  X(2, 14, victor_air_gust_of_wind, 1, 0x42006, -1, rpgSpellInfo_victor_air_gust_of_wind_c, rpgSpellInfo_c) \
  X(2, 18, victor_air_wind_lance, 1, 0x42006, -1, rpgSpellInfo_victor_air_wind_lance_c, rpgSpellInfo_c) \
  X(2, 13, victor_air_knowledge, 9, 0x4015, -1, rpgSpellInfo_victor_air_knowledge_c, rpgSpellInfoCoefA_c) \
  X(2, 15, victor_air_no_action, 4, 0x4045, 1, rpgSpellInfo_victor_air_no_action_c, rpgSpellInfoCoefA_c)
// clang-format on

MORQUIST_SPELLS_AIR(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageAir;
