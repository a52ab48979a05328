// SpellInfoFighter.h -- the information classes of the fighter school (page 11), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// The fighter's shots with the bow take their arrows as the bow's own attack does.
class rpgSpellInfoFighterShot_c : public rpgSpellInfo_c {
 public:
  // Reaches a spell only through the Base column of the list below: the declaring macro gives each
  // spell's class nothing but a constructor, so fighter_power_shot, fighter_burst_shot and
  // fighter_stun_shot inherit this answer unchanged. The other rows, fighter_bow_mastery and
  // fighter_guided_arrow among them, name rpgSpellInfo_c and keep its own answer. The factor takes
  // no level, so it is the same at every level of a shot. To give another spell of this page the
  // same factor, change its Base; the class has to stay above the line that expands the
  // declarations, since they derive from it.
  float GetRangedWeaponFactor() const override { return 1.0f; }
};

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_FIGHTER(X) \
  X(11, 5, fighter_light_armor_mastery, 15, 0x8, -1, rpgSpellInfo_fighter_light_armor_mastery_c, rpgSpellInfo_c) \
  X(11, 10, fighter_medium_armor_mastery, 15, 0x8, -1, rpgSpellInfo_fighter_medium_armor_mastery_c, rpgSpellInfo_c) \
  X(11, 16, fighter_heavy_armor_mastery, 15, 0x8, -1, rpgSpellInfo_fighter_heavy_armor_mastery_c, rpgSpellInfo_c) \
  X(11, 0, fighter_sword_mastery, 15, 0x8, -1, rpgSpellInfo_fighter_sword_mastery_c, rpgSpellInfo_c) \
  X(11, 1, fighter_axe_mastery, 15, 0x8, -1, rpgSpellInfo_fighter_axe_mastery_c, rpgSpellInfo_c) \
  X(11, 2, fighter_blunt_mastery, 15, 0x8, -1, rpgSpellInfo_fighter_blunt_mastery_c, rpgSpellInfo_c) \
  X(11, 4, fighter_bow_mastery, 15, 0x8, -1, rpgSpellInfo_fighter_bow_mastery_c, rpgSpellInfo_c) \
  X(11, 3, fighter_two_handed_mastery, 15, 0x8, -1, rpgSpellInfo_fighter_two_handed_mastery_c, rpgSpellInfo_c) \
  X(11, 23, skill_robe_armor_mastery, 15, 0x8, -1, rpgSpellInfo_skill_robe_armor_mastery_c, rpgSpellInfo_c) \
  X(11, 8, fighter_destruction_blows, 9, 0x4015, -1, rpgSpellInfo_fighter_destruction_blows_c, rpgSpellInfo_c) \
  X(11, 15, fighter_focused_eye, 9, 0x4015, -1, rpgSpellInfo_fighter_focused_eye_c, rpgSpellInfo_c) \
  X(11, 18, fighter_charge, 0, 0x6, -1, rpgSpellInfo_fighter_charge_c, rpgSpellInfo_c) \
  X(11, 9, fighter_crush_test, 0, 0x6, -1, rpgSpellInfo_fighter_crush_test_c, rpgSpellInfo_c) \
  X(11, 13, fighter_forced_tremor, 0, 0x6, -1, rpgSpellInfo_fighter_forced_tremor_c, rpgSpellInfo_c) \
  X(11, 11, fighter_knock_down, 0, 0x2047, 1, rpgSpellInfo_fighter_knock_down_c, rpgSpellInfo_c) \
  X(11, 17, fighter_stun, 0, 0x6, -1, rpgSpellInfo_fighter_stun_c, rpgSpellInfo_c) \
  X(11, 21, fighter_whirlwind, 0, 0x6, -1, rpgSpellInfo_fighter_whirlwind_c, rpgSpellInfo_c) \
  X(11, 12, fighter_wounding_cut, 0, 0x6, -1, rpgSpellInfo_fighter_wounding_cut_c, rpgSpellInfo_c) \
  X(11, 14, fighter_power_shot, 1, 0x42006, -1, rpgSpellInfo_fighter_power_shot_c, rpgSpellInfoFighterShot_c) \
  X(11, 22, fighter_burst_shot, 1, 0x12006, -1, rpgSpellInfo_fighter_burst_shot_c, rpgSpellInfoFighterShot_c) \
  X(11, 20, fighter_stun_shot, 1, 0x42006, -1, rpgSpellInfo_fighter_stun_shot_c, rpgSpellInfoFighterShot_c) \
  X(11, 6, fighter_shield_bash, 0, 0x6, -1, rpgSpellInfo_fighter_shield_bash_c, rpgSpellInfo_c) \
  X(11, 7, fighter_mortal_strike, 9, 0x4015, -1, rpgSpellInfo_fighter_mortal_strike_c, rpgSpellInfo_c) \
  X(11, 19, fighter_guided_arrow, 9, 0x4015, -1, rpgSpellInfo_fighter_guided_arrow_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_FIGHTER(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPageFighter;
