// SpellInfoPerk.h -- the information classes of the perks (page 12), one per spell,
// in the page's registration order.
#pragma once
#include "spells/SpellInfoClasses.h"

// Page, index, tech name, kind, flags, effect group, information class and its base.
// clang-format off
#define MORQUIST_SPELLS_PERK(X) \
  X(12, 0, perk_str_1, 15, 0x800, -1, rpgSpellInfo_perk_str_1_c, rpgSpellInfo_c) \
  X(12, 1, perk_str_2, 15, 0x800, -1, rpgSpellInfo_perk_str_2_c, rpgSpellInfo_c) \
  X(12, 2, perk_str_3, 15, 0x800, -1, rpgSpellInfo_perk_str_3_c, rpgSpellInfo_c) \
  X(12, 3, perk_dex_1, 15, 0x800, -1, rpgSpellInfo_perk_dex_1_c, rpgSpellInfo_c) \
  X(12, 4, perk_dex_2, 15, 0x800, -1, rpgSpellInfo_perk_dex_2_c, rpgSpellInfo_c) \
  X(12, 5, perk_dex_3, 15, 0x800, -1, rpgSpellInfo_perk_dex_3_c, rpgSpellInfo_c) \
  X(12, 6, perk_con_1, 15, 0x800, -1, rpgSpellInfo_perk_con_1_c, rpgSpellInfo_c) \
  X(12, 7, perk_con_2, 15, 0x800, -1, rpgSpellInfo_perk_con_2_c, rpgSpellInfo_c) \
  X(12, 8, perk_con_3, 15, 0x800, -1, rpgSpellInfo_perk_con_3_c, rpgSpellInfo_c) \
  X(12, 9, perk_int_1, 15, 0x800, -1, rpgSpellInfo_perk_int_1_c, rpgSpellInfo_c) \
  X(12, 10, perk_int_2, 15, 0x800, -1, rpgSpellInfo_perk_int_2_c, rpgSpellInfo_c) \
  X(12, 11, perk_int_3, 15, 0x800, -1, rpgSpellInfo_perk_int_3_c, rpgSpellInfo_c) \
  X(12, 12, perk_per_1, 15, 0x800, -1, rpgSpellInfo_perk_per_1_c, rpgSpellInfo_c) \
  X(12, 13, perk_per_2, 15, 0x800, -1, rpgSpellInfo_perk_per_2_c, rpgSpellInfo_c) \
  X(12, 14, perk_per_3, 15, 0x800, -1, rpgSpellInfo_perk_per_3_c, rpgSpellInfo_c) \
  X(12, 15, perk_luck_1, 15, 0x800, -1, rpgSpellInfo_perk_luck_1_c, rpgSpellInfo_c) \
  X(12, 16, perk_luck_2, 15, 0x800, -1, rpgSpellInfo_perk_luck_2_c, rpgSpellInfo_c) \
  X(12, 17, perk_luck_3, 15, 0x800, -1, rpgSpellInfo_perk_luck_3_c, rpgSpellInfo_c) \
  X(12, 18, perk_earth_1, 15, 0x800, -1, rpgSpellInfo_perk_earth_1_c, rpgSpellInfo_c) \
  X(12, 19, perk_earth_2, 15, 0x800, -1, rpgSpellInfo_perk_earth_2_c, rpgSpellInfo_c) \
  X(12, 20, perk_earth_3, 15, 0x800, -1, rpgSpellInfo_perk_earth_3_c, rpgSpellInfo_c) \
  X(12, 21, perk_fire_1, 15, 0x800, -1, rpgSpellInfo_perk_fire_1_c, rpgSpellInfo_c) \
  X(12, 22, perk_fire_2, 15, 0x800, -1, rpgSpellInfo_perk_fire_2_c, rpgSpellInfo_c) \
  X(12, 23, perk_fire_3, 15, 0x800, -1, rpgSpellInfo_perk_fire_3_c, rpgSpellInfo_c) \
  X(12, 24, perk_water_1, 15, 0x800, -1, rpgSpellInfo_perk_water_1_c, rpgSpellInfo_c) \
  X(12, 25, perk_water_2, 15, 0x800, -1, rpgSpellInfo_perk_water_2_c, rpgSpellInfo_c) \
  X(12, 26, perk_water_3, 15, 0x800, -1, rpgSpellInfo_perk_water_3_c, rpgSpellInfo_c) \
  X(12, 27, perk_air_1, 15, 0x800, -1, rpgSpellInfo_perk_air_1_c, rpgSpellInfo_c) \
  X(12, 28, perk_air_2, 15, 0x800, -1, rpgSpellInfo_perk_air_2_c, rpgSpellInfo_c) \
  X(12, 29, perk_air_3, 15, 0x800, -1, rpgSpellInfo_perk_air_3_c, rpgSpellInfo_c) \
  X(12, 30, perk_poison_1, 15, 0x800, -1, rpgSpellInfo_perk_poison_1_c, rpgSpellInfo_c) \
  X(12, 31, perk_poison_2, 15, 0x800, -1, rpgSpellInfo_perk_poison_2_c, rpgSpellInfo_c) \
  X(12, 32, perk_poison_3, 15, 0x800, -1, rpgSpellInfo_perk_poison_3_c, rpgSpellInfo_c) \
  X(12, 33, perk_str_fire, 15, 0x800, -1, rpgSpellInfo_perk_str_fire_c, rpgSpellInfo_c) \
  X(12, 34, perk_dex_air, 15, 0x800, -1, rpgSpellInfo_perk_dex_air_c, rpgSpellInfo_c) \
  X(12, 35, perk_con_earth, 15, 0x800, -1, rpgSpellInfo_perk_con_earth_c, rpgSpellInfo_c) \
  X(12, 36, perk_int_water, 15, 0x800, -1, rpgSpellInfo_perk_int_water_c, rpgSpellInfo_c) \
  X(12, 37, perk_per_poison, 15, 0x800, -1, rpgSpellInfo_perk_per_poison_c, rpgSpellInfo_c) \
  X(12, 38, perk_hp_reg_rate_1, 15, 0x800, -1, rpgSpellInfo_perk_hp_reg_rate_1_c, rpgSpellInfo_c) \
  X(12, 39, perk_mp_reg_rate_1, 15, 0x800, -1, rpgSpellInfo_perk_mp_reg_rate_1_c, rpgSpellInfo_c) \
  X(12, 40, perk_mov_speed_up_1, 15, 0x800, -1, rpgSpellInfo_perk_mov_speed_up_1_c, rpgSpellInfo_c) \
  X(12, 41, perk_cast_speed_up_1, 15, 0x800, -1, rpgSpellInfo_perk_cast_speed_up_1_c, rpgSpellInfo_c) \
  X(12, 42, perk_hp_reg_rate_2, 15, 0x800, -1, rpgSpellInfo_perk_hp_reg_rate_2_c, rpgSpellInfo_c) \
  X(12, 43, perk_mp_reg_rate_2, 15, 0x800, -1, rpgSpellInfo_perk_mp_reg_rate_2_c, rpgSpellInfo_c) \
  X(12, 44, perk_mov_speed_up_2, 15, 0x800, -1, rpgSpellInfo_perk_mov_speed_up_2_c, rpgSpellInfo_c) \
  X(12, 45, perk_cast_speed_up_2, 15, 0x800, -1, rpgSpellInfo_perk_cast_speed_up_2_c, rpgSpellInfo_c) \
  X(12, 46, perk_hp_reg_rate_3, 15, 0x800, -1, rpgSpellInfo_perk_hp_reg_rate_3_c, rpgSpellInfo_c) \
  X(12, 47, perk_mp_reg_rate_3, 15, 0x800, -1, rpgSpellInfo_perk_mp_reg_rate_3_c, rpgSpellInfo_c) \
  X(12, 48, perk_mov_speed_up_3, 15, 0x800, -1, rpgSpellInfo_perk_mov_speed_up_3_c, rpgSpellInfo_c) \
  X(12, 49, perk_cast_speed_up_3, 15, 0x800, -1, rpgSpellInfo_perk_cast_speed_up_3_c, rpgSpellInfo_c) \
  X(12, 50, perk_phys_damage, 15, 0x800, -1, rpgSpellInfo_perk_phys_damage_c, rpgSpellInfo_c) \
  X(12, 51, perk_phys_def, 15, 0x800, -1, rpgSpellInfo_perk_phys_def_c, rpgSpellInfo_c) \
  X(12, 52, perk_evasion, 15, 0x800, -1, rpgSpellInfo_perk_evasion_c, rpgSpellInfo_c) \
  X(12, 53, perk_critical_rate, 15, 0x800, -1, rpgSpellInfo_perk_critical_rate_c, rpgSpellInfo_c) \
  X(12, 54, perk_magic_damage, 15, 0x800, -1, rpgSpellInfo_perk_magic_damage_c, rpgSpellInfo_c) \
  X(12, 55, perk_crit_multipl, 15, 0x800, -1, rpgSpellInfo_perk_crit_multipl_c, rpgSpellInfo_c) \
  X(12, 56, perk_accuracy, 15, 0x800, -1, rpgSpellInfo_perk_accuracy_c, rpgSpellInfo_c) \
  X(12, 57, perk_att_speed, 15, 0x800, -1, rpgSpellInfo_perk_att_speed_c, rpgSpellInfo_c) \
  X(12, 58, perk_phys_damage_mele, 15, 0x8, -1, rpgSpellInfo_perk_phys_damage_mele_c, rpgSpellInfo_c) \
  X(12, 59, perk_phys_damage_ranged, 15, 0x8, -1, rpgSpellInfo_perk_phys_damage_ranged_c, rpgSpellInfo_c) \
  X(12, 60, perk_phys_def_robe_armor, 15, 0x8, -1, rpgSpellInfo_perk_phys_def_robe_armor_c, rpgSpellInfo_c) \
  X(12, 61, perk_phys_def_light_armor, 15, 0x8, -1, rpgSpellInfo_perk_phys_def_light_armor_c, rpgSpellInfo_c) \
  X(12, 62, perk_phys_def_med_armor, 15, 0x8, -1, rpgSpellInfo_perk_phys_def_med_armor_c, rpgSpellInfo_c) \
  X(12, 63, perk_phys_def_heavy_armor, 15, 0x8, -1, rpgSpellInfo_perk_phys_def_heavy_armor_c, rpgSpellInfo_c) \
  X(12, 64, perk_phys_def_steam_armor, 15, 0x8, -1, rpgSpellInfo_perk_phys_def_steam_armor_c, rpgSpellInfo_c) \
  X(12, 65, perk_crit_multipl_mele, 15, 0x8, -1, rpgSpellInfo_perk_crit_multipl_mele_c, rpgSpellInfo_c) \
  X(12, 66, perk_crit_multipl_ranged, 15, 0x8, -1, rpgSpellInfo_perk_crit_multipl_ranged_c, rpgSpellInfo_c) \
  X(12, 67, perk_accuracy_mele, 15, 0x8, -1, rpgSpellInfo_perk_accuracy_mele_c, rpgSpellInfo_c) \
  X(12, 68, perk_accuracy_ranged, 15, 0x8, -1, rpgSpellInfo_perk_accuracy_ranged_c, rpgSpellInfo_c) \
  X(12, 69, perk_att_speed_mele, 15, 0x8, -1, rpgSpellInfo_perk_att_speed_mele_c, rpgSpellInfo_c) \
  X(12, 70, perk_att_speed_ranged, 15, 0x8, -1, rpgSpellInfo_perk_att_speed_ranged_c, rpgSpellInfo_c) \
  X(12, 71, perk_good_trader_1, 15, 0x800, -1, rpgSpellInfo_perk_good_trader_1_c, rpgSpellInfo_c) \
  X(12, 72, perk_good_exp_gain_1, 15, 0x800, -1, rpgSpellInfo_perk_good_exp_gain_1_c, rpgSpellInfo_c) \
  X(12, 73, perk_good_trader_2, 15, 0x800, -1, rpgSpellInfo_perk_good_trader_2_c, rpgSpellInfo_c) \
  X(12, 74, perk_good_exp_gain_2, 15, 0x800, -1, rpgSpellInfo_perk_good_exp_gain_2_c, rpgSpellInfo_c) \
  X(12, 75, perk_good_trader_3, 15, 0x800, -1, rpgSpellInfo_perk_good_trader_3_c, rpgSpellInfo_c) \
  X(12, 76, perk_good_exp_gain_3, 15, 0x800, -1, rpgSpellInfo_perk_good_exp_gain_3_c, rpgSpellInfo_c) \
  X(12, 77, perk_bad_carrying_capacity, 15, 0x800, -1, rpgSpellInfo_perk_bad_carrying_capacity_c, rpgSpellInfo_c) \
  X(12, 78, perk_expert, 15, 0x800, -1, rpgSpellInfo_perk_expert_c, rpgSpellInfo_c)
// clang-format on

MORQUIST_SPELLS_PERK(MORQUIST_SPELL_INFO_DECLARE)

extern const SpellInfoPage_t kSpellInfoPagePerk;
