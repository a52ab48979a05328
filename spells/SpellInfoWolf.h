// SpellInfoWolf.h -- the information classes of the wolf school (page 9), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoTransformation.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_WOLF(X) \
  X(9, 2, wolf_lone_hunter, 15, 0x800, -1, rpgSpellInfo_wolf_lone_hunter_c, rpgSpellInfo_c) \
  X(9, 3, wolf_quick_draw, 15, 0x800, -1, rpgSpellInfo_wolf_quick_draw_c, rpgSpellInfo_c) \
  X(9, 6, wolf_fortitude, 15, 0x800, -1, rpgSpellInfo_wolf_fortitude_c, rpgSpellInfo_c) \
  X(9, 8, wolf_summon_tribe, 6, 0x42204, -1, rpgSpellInfo_wolf_summon_tribe_c, rpgSpellInfoSummon_c) \
  X(9, 1, wolf_scare_grin, 4, 0x4045, -1, rpgSpellInfo_wolf_scare_grin_c, rpgSpellInfo_c) \
  X(9, 5, wolf_deadly_strikes, 9, 0x4015, -1, rpgSpellInfo_wolf_deadly_strikes_c, rpgSpellInfo_c) \
  X(9, 0, wolf_rake, 0, 0x6, -1, rpgSpellInfo_wolf_rake_c, rpgSpellInfo_c) \
  X(9, 7, wolf_flay_the_flesh, 0, 0x6, -1, rpgSpellInfo_wolf_flay_the_flesh_c, rpgSpellInfo_c) \
  X(9, 4, wolf_dire_leap, 0, 0x6, -1, rpgSpellInfo_wolf_dire_leap_c, rpgSpellInfo_c) \
  X(9, 9, wolf_dire_wolf_transformation, 9, 0x4005, -1, rpgSpellInfo_wolf_dire_wolf_transformation_c, rpgSpellInfoWolfForm_c) \
  X(9, 10, victor_totem_flay_the_flesh, 0, 0x6, -1, rpgSpellInfo_victor_totem_flay_the_flesh_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_WOLF(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageWolf;
