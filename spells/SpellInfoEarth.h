// SpellInfoEarth.h -- the information classes of the earth school (page 3), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_EARTH(X) \
  X(3, 8, earth_stone_spire, 2, 0x42007, -1, rpgSpellInfo_earth_stone_spire_c, rpgSpellInfo_c) \
  X(3, 11, earth_stone_rain, 2, 0x12096, -1, rpgSpellInfo_Earth_StoneRain_c, rpgSpellInfo_c) \
  X(3, 5, earth_protection_from_air, 9, 0x4015, -1, rpgSpellInfo_earth_protection_from_air_c, rpgSpellInfo_c) \
  X(3, 4, earth_endurance_of_earth, 9, 0x4015, -1, rpgSpellInfo_earth_endurance_of_earth_c, rpgSpellInfo_c) \
  X(3, 10, earth_summon_granite_golem, 6, 0x42204, -1, rpgSpellInfo_earth_summon_granite_golem_c, rpgSpellInfoSummon_c) \
  X(3, 6, earth_bludgeoning_rage, 1, 0x42006, -1, rpgSpellInfo_earth_bludgeoning_rage_c, rpgSpellInfo_c) \
  X(3, 12, earth_earthquake, 3, 0x20097, -1, rpgSpellInfo_earth_earthquake_c, rpgSpellInfo_c) \
  X(3, 7, earth_knowledge, 9, 0x4015, -1, rpgSpellInfo_earth_knowledge_c, rpgSpellInfoCoefA_c) \
  X(3, 9, earth_adamantine_body, 9, 0x4015, -1, rpgSpellInfo_earth_adamantine_body_c, rpgSpellInfoCoefA_c) \
  X(3, 1, earth_stone_hands, 9, 0x4015, -1, rpgSpellInfo_earth_stone_hands_c, rpgSpellInfo_c) \
  X(3, 3, earth_entangle, 4, 0x4045, 1, rpgSpellInfo_earth_entangle_c, rpgSpellInfoCoefA_c) \
  X(3, 0, earth_might_of_earth, 15, 0x0, -1, rpgSpellInfo_earth_might_of_earth_c, rpgSpellInfo_c) \
  X(3, 2, earth_wood_skin, 9, 0x4015, -1, rpgSpellInfo_earth_wood_skin_c, rpgSpellInfo_c) \
  X(3, 17, victor_earth_stone_spire, 2, 0x42007, -1, rpgSpellInfo_victor_earth_stone_spire_c, rpgSpellInfo_c) \
  X(3, 15, victor_earth_protection_from_air, 9, 0x4015, -1, rpgSpellInfo_victor_earth_protection_from_air_c, rpgSpellInfo_c) \
  X(3, 14, victor_earth_bludgeoning_rage, 1, 0x42006, -1, rpgSpellInfo_victor_earth_bludgeoning_rage_c, rpgSpellInfo_c) \
  X(3, 18, victor_earth_earthquake, 3, 0x20097, -1, rpgSpellInfo_victor_earth_earthquake_c, rpgSpellInfo_c) \
  X(3, 13, victor_earth_knowledge, 9, 0x4015, -1, rpgSpellInfo_victor_earth_knowledge_c, rpgSpellInfoCoefA_c) \
  X(3, 16, victor_earth_adamantine_body, 9, 0x4015, -1, rpgSpellInfo_victor_earth_adamantine_body_c, rpgSpellInfoCoefA_c)
// clang-format on

MORQUIST_SPELLS_EARTH(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageEarth;
