// SpellInfoWater.h -- the information classes of the water spells (page 1), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_WATER(X) \
  X(1, 1, water_ray_of_frost, 1, 0x42006, -1, rpgSpellInfo_water_ray_of_frost_c, rpgSpellInfo_c) \
  X(1, 6, water_ice_shards, 1, 0x42006, -1, rpgSpellInfo_water_ice_shards_c, rpgSpellInfo_c) \
  X(1, 3, water_steam_shield, 9, 0x4015, -1, rpgSpellInfo_water_steam_shield_c, rpgSpellInfo_c) \
  X(1, 4, water_protection_from_fire, 9, 0x4015, -1, rpgSpellInfo_water_protection_from_fire_c, rpgSpellInfo_c) \
  X(1, 5, water_rainbow_splendor, 9, 0x4015, -1, rpgSpellInfo_water_rainbow_splendor_c, rpgSpellInfo_c) \
  X(1, 9, water_summon_elemental, 6, 0x42204, -1, rpgSpellInfo_water_summon_elemental_c, rpgSpellInfoSummon_c) \
  X(1, 11, water_ice_storm, 2, 0x12096, -1, rpgSpellInfo_water_ice_storm_c, rpgSpellInfo_c) \
  X(1, 12, water_polar_ray, 1, 0x42006, -1, rpgSpellInfo_water_polar_ray_c, rpgSpellInfo_c) \
  X(1, 8, water_freezing_arrow, 1, 0x42006, -1, rpgSpellInfo_water_freezing_arrow_c, rpgSpellInfoCoefABC_c) \
  X(1, 7, water_oceans_wisdom, 9, 0x4015, -1, rpgSpellInfo_water_oceans_wisdom_c, rpgSpellInfoCoefA_c) \
  X(1, 2, water_whip, 0, 0x42006, -1, rpgSpellInfo_water_whip_c, rpgSpellInfo_c) \
  X(1, 10, water_prison, 4, 0x4045, 1, rpgSpellInfo_water_prison_c, rpgSpellInfoCoefA_c) \
  X(1, 0, water_kiss_of_eva, 14, 0x42004, -1, rpgSpellInfo_water_kiss_of_eva_c, rpgSpellInfoCoefA_c) \
  X(1, 14, victor_water_ray_of_frost, 1, 0x42006, -1, rpgSpellInfo_victor_water_ray_of_frost_c, rpgSpellInfo_c) \
  X(1, 15, victor_water_protection_from_fire, 9, 0x4015, -1, rpgSpellInfo_victor_water_protection_from_fire_c, rpgSpellInfo_c) \
  X(1, 18, victor_water_polar_ray, 1, 0x42006, -1, rpgSpellInfo_victor_water_polar_ray_c, rpgSpellInfo_c) \
  X(1, 16, victor_water_oceans_wisdom, 9, 0x4015, -1, rpgSpellInfo_victor_water_oceans_wisdom_c, rpgSpellInfoCoefA_c) \
  X(1, 13, victor_water_whip, 1, 0x42006, -1, rpgSpellInfo_victor_water_whip_c, rpgSpellInfo_c) \
  X(1, 17, victor_water_prison, 15, 0x4045, 1, rpgSpellInfo_victor_water_prison_c, rpgSpellInfoCoefA_c)
// clang-format on

MORQUIST_SPELLS_WATER(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageWater;
