// SpellInfoVictor.h -- the information classes of the victor spells (page 14), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_VICTOR(X) \
  X(14, 0, victor_ultima, 1, 0x22096, -1, rpgSpellInfo_victor_ultima_c, rpgSpellInfoDoubledEffect_c) \
  X(14, 1, victor_storm, 2, 0x12096, -1, rpgSpellInfo_victor_storm_c, rpgSpellInfo_c) \
  X(14, 2, victor_hydroblast, 2, 0x12096, -1, rpgSpellInfo_victor_hydroblast_c, rpgSpellInfo_c) \
  X(14, 3, victor_burning_wind, 1, 0x22096, -1, rpgSpellInfo_victor_burning_wind_c, rpgSpellInfo_c) \
  X(14, 4, victor_seal_of_cremate, 1, 0x22096, -1, rpgSpellInfo_victor_seal_of_cremate_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_VICTOR(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageVictor;
