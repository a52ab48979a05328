// SpellInfoSteampunk.h -- the information classes of the steampunk skills (page 6), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_STEAMPUNK(X) \
  X(6, 0, steampunk_mechanics, 15, 0x808, -1, rpgSpellInfo_steampunk_mechanics_c, rpgSpellInfo_c) \
  X(6, 1, steampunk_chemistry, 15, 0x808, -1, rpgSpellInfo_steampunk_chemistry_c, rpgSpellInfo_c) \
  X(6, 2, steampunk_steam_machinery, 15, 0x808, -1, rpgSpellInfo_steampunk_steam_machinery_c, rpgSpellInfo_c) \
  X(6, 3, steampunk_sliding_blades, 15, 0x808, -1, rpgSpellInfo_steampunk_sliding_blades_c, rpgSpellInfo_c) \
  X(6, 4, steampunk_trigger_tech, 15, 0x808, -1, rpgSpellInfo_steampunk_trigger_tech_c, rpgSpellInfo_c) \
  X(6, 5, steampunk_sniper_scope, 15, 0x808, -1, rpgSpellInfo_steampunk_sniper_scope_c, rpgSpellInfo_c) \
  X(6, 6, steampunk_exoskeleton, 15, 0x808, -1, rpgSpellInfo_steampunk_exoskeleton_c, rpgSpellInfo_c) \
  X(6, 7, steampunk_explosives, 15, 0x808, -1, rpgSpellInfo_steampunk_explosives_c, rpgSpellInfo_c) \
  X(6, 8, steampunk_catalysts, 15, 0x808, -1, rpgSpellInfo_steampunk_catalysts_c, rpgSpellInfo_c) \
  X(6, 9, steampunk_poisons, 15, 0x808, -1, rpgSpellInfo_steampunk_poisons_c, rpgSpellInfo_c) \
  X(6, 10, steampunk_shattering_bullets, 15, 0x808, -1, rpgSpellInfo_steampunk_shattering_bullets_c, rpgSpellInfo_c) \
  X(6, 11, steampunk_boiling_tubes, 15, 0x808, -1, rpgSpellInfo_steampunk_boiling_tubes_c, rpgSpellInfo_c) \
  X(6, 12, steampunk_cooling_system, 15, 0x808, -1, rpgSpellInfo_steampunk_cooling_system_c, rpgSpellInfo_c) \
  X(6, 13, steampunk_steam_weapon, 15, 0x808, -1, rpgSpellInfo_steampunk_steam_weapon_c, rpgSpellInfo_c) \
  X(6, 14, steampunk_electric_generator, 15, 0x808, -1, rpgSpellInfo_steampunk_electric_generator_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_STEAMPUNK(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageSteampunk;
