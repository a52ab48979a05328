// SpellInfoCrow.h -- the information classes of the crow skills (page 10), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_CROW(X) \
  X(10, 0, crow_smart_hunt, 15, 0x800, -1, rpgSpellInfo_crow_smart_hunt_c, rpgSpellInfo_c) \
  X(10, 1, crow_spell_resistance, 15, 0x800, -1, rpgSpellInfo_crow_spell_resistance_c, rpgSpellInfo_c) \
  X(10, 3, crow_mental_focus, 15, 0x800, -1, rpgSpellInfo_crow_mental_focus_c, rpgSpellInfo_c) \
  X(10, 4, crow_aim_shooting, 15, 0x4005, -1, rpgSpellInfo_crow_aim_shooting_c, rpgSpellInfo_c) \
  X(10, 5, crow_vile_arrows, 15, 0x4005, -1, rpgSpellInfo_crow_vile_arrows_c, rpgSpellInfo_c) \
  X(10, 6, crow_endless_despair, 4, 0x4045, -1, rpgSpellInfo_crow_endless_despair_c, rpgSpellInfo_c) \
  X(10, 2, crow_negative_energy_ray, 1, 0x42006, -1, rpgSpellInfo_crow_negative_energy_ray_c, rpgSpellInfo_c) \
  X(10, 8, crow_drain_life, 1, 0x42006, -1, rpgSpellInfo_crow_drain_life_c, rpgSpellInfo_c) \
  X(10, 9, crow_death, 1, 0x42006, -1, rpgSpellInfo_crow_death_c, rpgSpellInfo_c) \
  X(10, 7, crow_demi, 1, 0x42006, -1, rpgSpellInfo_crow_demi_c, rpgSpellInfo_c) \
  X(10, 10, victor_totem_drain_life, 1, 0x42006, -1, rpgSpellInfo_victor_totem_drain_life_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_CROW(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageCrow;
