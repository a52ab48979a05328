// SpellInfoFire.h -- the information classes of the fire spells (page 4), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_FIRE(X) \
  X(4, 8, fire_ball, 1, 0x42006, -1, rpgSpellInfo_fire_ball_c, rpgSpellInfo_c) \
  X(4, 1, fire_splash, 1, 0x42006, -1, rpgSpellInfo_Fire_Splash_c, rpgSpellInfo_c) \
  X(4, 5, fire_protection_from_water, 9, 0x4015, -1, rpgSpellInfo_fire_protection_from_water_c, rpgSpellInfo_c) \
  X(4, 6, fire_strength_of_fire, 9, 0x4015, -1, rpgSpellInfo_fire_strength_of_fire_c, rpgSpellInfo_c) \
  X(4, 10, fire_summon_elemental, 6, 0x42204, -1, rpgSpellInfo_fire_summon_elemental_c, rpgSpellInfoSummon_c) \
  X(4, 2, fire_searing_missles, 1, 0x42006, -1, rpgSpellInfo_fire_searing_missles_c, rpgSpellInfo_c) \
  X(4, 9, fire_flame_strike, 2, 0x42006, -1, rpgSpellInfo_fire_flame_strike_c, rpgSpellInfo_c) \
  X(4, 4, fire_flaming_sphere, 1, 0x42006, -1, rpgSpellInfo_fire_flaming_sphere_c, rpgSpellInfo_c) \
  X(4, 11, fire_storm, 2, 0x12096, -1, rpgSpellInfo_fire_storm_c, rpgSpellInfo_c) \
  X(4, 12, fire_sun_burst, 3, 0x20097, -1, rpgSpellInfo_fire_sun_burst_c, rpgSpellInfo_c) \
  X(4, 7, fire_flame_cunning, 9, 0x4015, -1, rpgSpellInfo_fire_flame_cunning_c, rpgSpellInfoCoefA_c) \
  X(4, 3, fire_flame_armor, 9, 0x4015, -1, rpgSpellInfo_fire_flame_armor_c, rpgSpellInfoCoefA_c) \
  X(4, 0, fire_light, 15, 0x0, -1, rpgSpellInfo_fire_light_c, rpgSpellInfo_c) \
  X(4, 16, victor_fire_ball, 1, 0x42006, -1, rpgSpellInfo_victor_fire_ball_c, rpgSpellInfo_c) \
  X(4, 15, victor_fire_protection_from_water, 9, 0x4015, -1, rpgSpellInfo_victor_fire_protection_from_water_c, rpgSpellInfo_c) \
  X(4, 13, victor_fire_strength_of_fire, 9, 0x4015, -1, rpgSpellInfo_victor_fire_strength_of_fire_c, rpgSpellInfo_c) \
  X(4, 18, victor_fire_sun_burst, 3, 0x20097, -1, rpgSpellInfo_victor_fire_sun_burst_c, rpgSpellInfo_c) \
  X(4, 17, victor_fire_flame_cunning, 9, 0x4015, -1, rpgSpellInfo_victor_fire_flame_cunning_c, rpgSpellInfoCoefA_c) \
  X(4, 14, victor_fire_flame_armor, 9, 0x4015, -1, rpgSpellInfo_victor_fire_flame_armor_c, rpgSpellInfoCoefA_c)
// clang-format on

MORQUIST_SPELLS_FIRE(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageFire;
