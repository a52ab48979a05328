// SpellInfoUnofficial.h -- the information classes of the secondary effects and buffs of the unofficial page
// (page 15), one per spell, in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_UNOFFICIAL(X) \
  X(15, 0, unofficial_stun, 3, 0x2047, 1, rpgSpellInfo_Unofficial_Stun_c, rpgSpellInfoInjected_c) \
  X(15, 1, unofficial_knockdown, 3, 0x2047, 1, rpgSpellInfo_Unofficial_Knockdown_c, rpgSpellInfoInjected_c) \
  X(15, 2, unofficial_dot, 4, 0x4047, -1, rpgSpellInfo_Unofficial_DOT_c, rpgSpellInfoInjectedDamage_c) \
  X(15, 5, unofficial_dot, 4, 0x4047, -1, rpgSpellInfo_Unofficial_Bleeding_c, rpgSpellInfoInjectedDamage_c) \
  X(15, 4, unofficial_poison, 4, 0x4047, -1, rpgSpellInfo_Unofficial_Poison_c, rpgSpellInfoInjectedDamage_c) \
  X(15, 3, unofficial_freeze, 4, 0x2047, 1, rpgSpellInfo_Unofficial_Freeze_c, rpgSpellInfoInjectedMagnitude_c) \
  X(15, 6, unofficial_speedup, 9, 0x4015, -1, rpgSpellInfo_unofficial_speedup_c, rpgSpellInfo_c) \
  X(15, 7, unofficial_rage, 9, 0x4015, -1, rpgSpellInfo_unofficial_rage_c, rpgSpellInfo_c) \
  X(15, 8, unofficial_kill, 15, 0x7, 0, rpgSpellInfo_Unofficial_Kill_c, rpgSpellInfoInjected_c)
// clang-format on

MORQUIST_SPELLS_UNOFFICIAL(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageUnofficial;
