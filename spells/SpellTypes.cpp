// SpellTypes.cpp -- the spells that have a client type of their own, by place.
#include "spells/SpellTypes.h"

#include <iterator>

#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoBear.h"
#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoCrow.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoPerk.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoWater.h"
#include "spells/SpellInfoWeapon.h"
#include "spells/SpellInfoWolf.h"
#include "spells/hxSpell.h"
#include "spells/hxSpellAreas.h"
#include "spells/hxSpellAttaching.h"
#include "spells/hxSpellEarth.h"
#include "spells/hxSpellPlain.h"
#include "spells/hxSpellProjectiles.h"
#include "spells/hxSpellShots.h"
#include "spells/hxSpellStrikes.h"
#include "spells/hxSpellTeleport.h"

namespace {
// The rays by their two effect names.
#define MORQUIST_RAY_MAKER(Name, Info_t, First, Second) \
  hxSpell_c* Name(rpgSpellInfo_c* info) { return new hxSpell_Ray_c<Info_t>(info, First, Second); }
// Chooses which client class is built for a spell from the spell's place, its page and its index
// on that page. A constant table pairs places with maker functions: the rays have small functions
// of their own because they also pass two effect names, and the other written rows use
// SpellTypeMake_T for their class. The perk rows come from expanding MORQUIST_SPELLS_PERK, so an
// entry added to that list gets its row here without a further edit. SpellTypeMake searches the
// table from the top and falls back to the plain hxSpell_c when no row fits.
MORQUIST_RAY_MAKER(RayOfFrost, rpgSpellInfo_water_ray_of_frost_c, "MQ_RAY_OF_FROST_0", "MQ_RAY_OF_FROST_1")
MORQUIST_RAY_MAKER(PolarRay, rpgSpellInfo_water_polar_ray_c, "MQ_POLAR_RAY_0", "MQ_POLAR_RAY_0")
MORQUIST_RAY_MAKER(VictorRayOfFrost, rpgSpellInfo_victor_water_ray_of_frost_c, "MQ_RAY_OF_FROST_0",
                   "MQ_RAY_OF_FROST_1")
MORQUIST_RAY_MAKER(VictorPolarRay, rpgSpellInfo_victor_water_polar_ray_c, "MQ_POLAR_RAY_0", "MQ_POLAR_RAY_0")
#undef MORQUIST_RAY_MAKER

// One row per spell whose client type is not the plain one; a place may stand once. The plain
// hxSpell_c stays with the placeholders (fire_light, air_simulation, earth_might_of_earth), the
// steampunk passives, cat_charm, cat_fake, unofficial_speedup, unofficial_rage and unofficial_kill.
const SpellTypeRow_t kSpellTypeRows[] = {
    // Rays.
    {1, 1, RayOfFrost},
    {1, 12, PolarRay},
    {1, 14, VictorRayOfFrost},
    {1, 18, VictorPolarRay},
    {10, 2, &SpellTypeMake_T<hxSpell_SkillCrow_NegativeEnergyRay_c>},
    // Spheres that fly through their targets.
    {4, 4, &SpellTypeMake_T<hxSpell_Fire_FlamingSphere_c>},
    {2, 12, &SpellTypeMake_T<hxSpell_Air_WindLance_c<rpgSpellInfo_air_wind_lance_c>>},
    {2, 18, &SpellTypeMake_T<hxSpell_Air_WindLance_c<rpgSpellInfo_victor_air_wind_lance_c>>},
    // Projectiles that burst on their target.
    {4, 1,
     &SpellTypeMake_T<
         hxSpell_Projectile_SplashDamage_c<rpgSpellInfo_Fire_Splash_c, hxProjectileSplashDamage_c>>},
    {4, 8, &SpellTypeMake_T<hxSpell_Fire_Ball_c<rpgSpellInfo_fire_ball_c>>},
    {4, 16, &SpellTypeMake_T<hxSpell_Fire_Ball_c<rpgSpellInfo_victor_fire_ball_c>>},
    // Areas, storms, holds, heals and attached effects.
    {4, 12, &SpellTypeMake_T<hxSpell_AreaInstantDamage_c<rpgSpellInfo_fire_sun_burst_c>>},
    {4, 18, &SpellTypeMake_T<hxSpell_AreaInstantDamage_c<rpgSpellInfo_victor_fire_sun_burst_c>>},
    {7, 9, &SpellTypeMake_T<hxSpell_AreaInstantDamage_c<rpgSpellInfo_cat_hurricane_spin_c>>},
    {13, 14, &SpellTypeMake_T<hxSpell_AreaInstantDamage_c<rpgSpellInfo_tel_shout_of_destruction_c>>},
    {1, 11, &SpellTypeMake_T<hxSpell_Water_IceStorm_c>},
    {4, 11, &SpellTypeMake_T<hxSpell_Fire_Storm_c>},
    {14, 0, &SpellTypeMake_T<hxSpell_Victor_Ultima_c>},
    {3, 11, &SpellTypeMake_T<hxSpell_Earth_StoneRain_c>},
    {1, 5, &SpellTypeMake_T<hxSpell_Water_RainbowSplendor_c>},
    {13, 0, &SpellTypeMake_T<hxSpell_Tel_ElementalResistance_c>},
    {1, 10, &SpellTypeMake_T<hxSpell_Water_Prison_c<rpgSpellInfo_water_prison_c>>},
    {1, 17, &SpellTypeMake_T<hxSpell_Water_Prison_c<rpgSpellInfo_victor_water_prison_c>>},
    {2, 8, &SpellTypeMake_T<hxSpell_Air_Hold_c>},
    {2, 0, &SpellTypeMake_T<hxSpell_Air_NoAction_c<rpgSpellInfo_air_no_action_c>>},
    {2, 15, &SpellTypeMake_T<hxSpell_Air_NoAction_c<rpgSpellInfo_victor_air_no_action_c>>},
    {3, 3, &SpellTypeMake_T<hxSpell_Earth_Entangle_c>},
    {15, 0, &SpellTypeMake_T<hxSpell_Unofficial_Stun_c>},
    {15, 1, &SpellTypeMake_T<hxSpell_Unofficial_Knockdown_c>},
    {11, 11, &SpellTypeMake_T<hxSpell_SkillFighter_KnockDown_c>},
    {8, 9, &SpellTypeMake_T<hxSpell_Transmutate_c<rpgSpellInfo_bear_dire_bear_transformation_c>>},
    {9, 9, &SpellTypeMake_T<hxSpell_Transmutate_c<rpgSpellInfo_wolf_dire_wolf_transformation_c>>},
    {1, 0, &SpellTypeMake_T<hxSpell_Water_KissOfEva_c>},
    {13, 10, &SpellTypeMake_T<hxSpell_Tel_EvasPraying_c>},
    {7, 12, &SpellTypeMake_T<hxSpell_SkillCat_Heal_c>},
    {13, 1, &SpellTypeMake_T<hxSpell_Tel_TearOfEva_c>},
    {13, 11, &SpellTypeMake_T<hxSpell_Tel_MassHeal_c>},
    {13, 13, &SpellTypeMake_T<hxSpell_Tel_Resurect_c>},
    // Straight shots: the damage projectile, the guns, the grenade and the arrows.
    {5, 5, &SpellTypeMake_T<hxSpell_Projectile_Damage_c<rpgSpellInfo_Weapon_Auto_c, hxProjectile_Damage_c>>},
    {5, 6,
     &SpellTypeMake_T<hxSpell_Projectile_Damage_c<rpgSpellInfo_Weapon_Bombard_c, hxProjectile_Damage_c>>},
    {5, 7,
     &SpellTypeMake_T<hxSpell_Projectile_Damage_c<rpgSpellInfo_Weapon_Firethrower_c, hxProjectile_Damage_c>>},
    {5, 8, &SpellTypeMake_T<hxSpell_Projectile_Damage_c<rpgSpellInfo_Weapon_Spear_c, hxProjectile_Damage_c>>},
    {1, 6, &SpellTypeMake_T<hxSpell_Water_IceShards_c<rpgSpellInfo_water_ice_shards_c>>},
    {1, 8, &SpellTypeMake_T<hxSpell_Water_FreezingArrow_c<rpgSpellInfo_water_freezing_arrow_c>>},
    {4, 2, &SpellTypeMake_T<hxSpell_Fire_SpearingMissles_c<rpgSpellInfo_fire_searing_missles_c>>},
    {2, 2, &SpellTypeMake_T<hxSpell_Air_BreathlessPain_c<rpgSpellInfo_air_breathless_pain_c>>},
    {2, 10, &SpellTypeMake_T<hxSpell_Air_Hurricane_c<rpgSpellInfo_air_hurricane_c>>},
    {2, 17, &SpellTypeMake_T<hxSpell_Air_Hurricane_c<rpgSpellInfo_victor_air_hurricane_c>>},
    {3, 6, &SpellTypeMake_T<hxSpell_Earth_BludgeoningRage_c<rpgSpellInfo_earth_bludgeoning_rage_c>>},
    {3, 14, &SpellTypeMake_T<hxSpell_Earth_BludgeoningRage_c<rpgSpellInfo_victor_earth_bludgeoning_rage_c>>},
    {13, 2, &SpellTypeMake_T<hxSpell_Tel_ClaimThePast_c>},
    {13, 12, &SpellTypeMake_T<hxSpell_Tel_SoulEater_c>},
    {5, 3, &SpellTypeMake_T<hxSpell_Gun_c<rpgSpellInfo_Weapon_GunLight_c, hxProjectile_Damage_c>>},
    {5, 4, &SpellTypeMake_T<hxSpell_Gun_c<rpgSpellInfo_Weapon_GunHeavy_c, hxProjectile_Damage_c>>},
    {5, 9, &SpellTypeMake_T<hxSpell_Grenade_c>},
    {5, 0,
     &SpellTypeMake_T<hxSpell_Projectile_Damage_c<rpgSpellInfo_Weapon_Bow_c, hxProjectile_Weapon_Bow_c>>},
    {5, 2,
     &SpellTypeMake_T<
         hxSpell_Projectile_Damage_c<rpgSpellInfo_Weapon_Crossbow_c, hxProjectile_Weapon_Bow_c>>},
    {2, 5,
     &SpellTypeMake_T<
         hxSpell_Projectile_Damage_c<rpgSpellInfo_air_gust_of_wind_c, hxProjectile_Weapon_Bow_c>>},
    {2, 14,
     &SpellTypeMake_T<
         hxSpell_Projectile_Damage_c<rpgSpellInfo_victor_air_gust_of_wind_c, hxProjectile_Weapon_Bow_c>>},
    {11, 14,
     &SpellTypeMake_T<hxSpell_SuperShot_c<rpgSpellInfo_fighter_power_shot_c, hxProjectile_Weapon_Bow_c>>},
    {11, 20,
     &SpellTypeMake_T<hxSpell_SuperShot_c<rpgSpellInfo_fighter_stun_shot_c, hxProjectile_Weapon_Bow_c>>},
    {11, 22,
     &SpellTypeMake_T<hxSpell_SuperShot_c<rpgSpellInfo_fighter_burst_shot_c, hxProjectile_Weapon_Bow_c>>},
    // Melee strikes and the shield bash.
    {7, 0, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_cat_dire_claw_c>>},
    {7, 5, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_cat_pounce_c>>},
    {7, 11, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_victor_totem_hurricane_spin_c>>},
    {8, 0, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_bear_power_smash_c>>},
    {8, 3, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_bear_fatal_strikes_c>>},
    {8, 7, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_bear_crushing_blow_c>>},
    {8, 10, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_victor_totem_crushing_blow_c>>},
    {8, 11, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_bear_forced_tremor_c>>},
    {9, 0, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_wolf_rake_c>>},
    {9, 4, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_wolf_dire_leap_c>>},
    {9, 7, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_wolf_flay_the_flesh_c>>},
    {9, 10, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_victor_totem_flay_the_flesh_c>>},
    {11, 9, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_fighter_crush_test_c>>},
    {11, 12, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_fighter_wounding_cut_c>>},
    {11, 13, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_fighter_forced_tremor_c>>},
    {11, 17, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_fighter_stun_c>>},
    {11, 18, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_fighter_charge_c>>},
    {11, 21, &SpellTypeMake_T<hxSpell_Bash_c<rpgSpellInfo_fighter_whirlwind_c>>},
    {11, 6, &SpellTypeMake_T<hxSpell_SkillFighter_BashAndKnockBack_c>},
    // The teleport skill, the quakes and the spires.
    {0, 0, &SpellTypeMake_T<hxSpell_Skill_Teleport_c>},
    {3, 12, &SpellTypeMake_T<hxSpell_Earth_EarthQuake_c<rpgSpellInfo_earth_earthquake_c>>},
    {3, 18, &SpellTypeMake_T<hxSpell_Earth_EarthQuake_c<rpgSpellInfo_victor_earth_earthquake_c>>},
    {3, 8, &SpellTypeMake_T<hxSpell_Earth_StoneSpire_c<rpgSpellInfo_earth_stone_spire_c>>},
    {3, 17, &SpellTypeMake_T<hxSpell_Earth_StoneSpire_c<rpgSpellInfo_victor_earth_stone_spire_c>>},
    // Buffs and curses shown by their cast and touch effects and the plain attached effect.
    {1, 3, &SpellTypeMake_T<hxSpell_Water_SteamShield_c>},
    {1, 4, &SpellTypeMake_T<hxSpell_Water_ProtectionFromFire_c<rpgSpellInfo_water_protection_from_fire_c>>},
    {1, 15,
     &SpellTypeMake_T<hxSpell_Water_ProtectionFromFire_c<rpgSpellInfo_victor_water_protection_from_fire_c>>},
    {1, 7, &SpellTypeMake_T<hxSpell_Water_OceansWisdom_c<rpgSpellInfo_water_oceans_wisdom_c>>},
    {1, 16, &SpellTypeMake_T<hxSpell_Water_OceansWisdom_c<rpgSpellInfo_victor_water_oceans_wisdom_c>>},
    {4, 3, &SpellTypeMake_T<hxSpell_FlameArmor_c<rpgSpellInfo_fire_flame_armor_c>>},
    {4, 14, &SpellTypeMake_T<hxSpell_FlameArmor_c<rpgSpellInfo_victor_fire_flame_armor_c>>},
    {4, 5, &SpellTypeMake_T<hxSpell_Fire_ProtectionFromWater_c<rpgSpellInfo_fire_protection_from_water_c>>},
    {4, 15,
     &SpellTypeMake_T<hxSpell_Fire_ProtectionFromWater_c<rpgSpellInfo_victor_fire_protection_from_water_c>>},
    {4, 6, &SpellTypeMake_T<hxSpell_Earth_StrengthOfFire_c<rpgSpellInfo_fire_strength_of_fire_c>>},
    {4, 13, &SpellTypeMake_T<hxSpell_Earth_StrengthOfFire_c<rpgSpellInfo_victor_fire_strength_of_fire_c>>},
    {4, 7, &SpellTypeMake_T<hxSpell_Fire_FlameCunning<rpgSpellInfo_fire_flame_cunning_c>>},
    {4, 17, &SpellTypeMake_T<hxSpell_Fire_FlameCunning<rpgSpellInfo_victor_fire_flame_cunning_c>>},
    {2, 1, &SpellTypeMake_T<hxSpell_Air_MistArmor_c>},
    {2, 3, &SpellTypeMake_T<hxSpell_Air_ProtectionFromEarth_c<rpgSpellInfo_air_protection_from_earth_c>>},
    {2, 16,
     &SpellTypeMake_T<hxSpell_Air_ProtectionFromEarth_c<rpgSpellInfo_victor_air_protection_from_earth_c>>},
    {2, 4, &SpellTypeMake_T<hxSpell_Air_WindGrace_c>},
    {2, 6, &SpellTypeMake_T<hxSpell_Air_Knowledge_c<rpgSpellInfo_air_knowledge_c>>},
    {2, 13, &SpellTypeMake_T<hxSpell_Air_Knowledge_c<rpgSpellInfo_victor_air_knowledge_c>>},
    {3, 1, &SpellTypeMake_T<hxSpell_Earth_StoneHands_c<rpgSpellInfo_earth_stone_hands_c>>},
    {3, 2, &SpellTypeMake_T<hxSpell_Earth_WoodSkin_c>},
    {3, 4, &SpellTypeMake_T<hxSpell_Earth_EnduranceOfEarth_c>},
    {3, 5, &SpellTypeMake_T<hxSpell_Earth_ProtectionFromAir_c<rpgSpellInfo_earth_protection_from_air_c>>},
    {3, 15,
     &SpellTypeMake_T<hxSpell_Earth_ProtectionFromAir_c<rpgSpellInfo_victor_earth_protection_from_air_c>>},
    {3, 7, &SpellTypeMake_T<hxSpell_Earth_Knowledge_c<rpgSpellInfo_earth_knowledge_c>>},
    {3, 13, &SpellTypeMake_T<hxSpell_Earth_Knowledge_c<rpgSpellInfo_victor_earth_knowledge_c>>},
    {3, 9, &SpellTypeMake_T<hxSpell_Earth_AdamantineBody_c<rpgSpellInfo_earth_adamantine_body_c>>},
    {3, 16, &SpellTypeMake_T<hxSpell_Earth_AdamantineBody_c<rpgSpellInfo_victor_earth_adamantine_body_c>>},
    {10, 4, &SpellTypeMake_T<hxSpell_AttachCast_c<rpgSpellInfo_crow_aim_shooting_c>>},
    {10, 5, &SpellTypeMake_T<hxSpell_AttachCast_c<rpgSpellInfo_crow_vile_arrows_c>>},
    {10, 6, &SpellTypeMake_T<hxSpell_SkillCrow_EndlessDespair_c>},
    {7, 6, &SpellTypeMake_T<hxSpell_SkillCat_ClaweledArms_c>},
    {7, 8, &SpellTypeMake_T<hxSpell_SkillCat_Sprinting_c>},
    {8, 4, &SpellTypeMake_T<hxSpell_SkillBear_BattleRoar_c>},
    {8, 5, &SpellTypeMake_T<hxSpell_SkillBear_Metabolism_c>},
    {9, 1, &SpellTypeMake_T<hxSpell_SkillWolf_ScareGrin_c>},
    {9, 5, &SpellTypeMake_T<hxSpell_SkillWolf_DeadlyStrikes_c>},
    {11, 7, &SpellTypeMake_T<hxSpell_SkillFighter_MortalStrike_c>},
    {11, 8, &SpellTypeMake_T<hxSpell_SkillFighter_DestructionBlows_c>},
    {11, 15, &SpellTypeMake_T<hxSpell_SkillFighter_FocusedEye_c>},
    {11, 19, &SpellTypeMake_T<hxSpell_SkillFighter_GuidedArrow_c>},
    {13, 3, &SpellTypeMake_T<hxSpell_Tel_MisticArmor_c>},
    {13, 6, &SpellTypeMake_T<hxSpell_Tel_DivineKnowledge_c>},
    {13, 7, &SpellTypeMake_T<hxSpell_Tel_RayOfDespair_c>},
    {13, 8, &SpellTypeMake_T<hxSpell_Tel_Inspire_c>},
    {13, 9, &SpellTypeMake_T<hxSpell_Tel_Displace_c>},
    // Strikes, bolts and touches the server alone resolves.
    {1, 2, &SpellTypeMake_T<hxSpell_Water_Whip_c<rpgSpellInfo_water_whip_c>>},
    {1, 13, &SpellTypeMake_T<hxSpell_Water_Whip_c<rpgSpellInfo_victor_water_whip_c>>},
    {4, 9, &SpellTypeMake_T<hxSpell_Fire_FlameStrike_c>},
    {2, 7, &SpellTypeMake_T<hxSpell_Air_LightningBolt_c>},
    {10, 7, &SpellTypeMake_T<hxSpell_SkillCrow_Demi_c>},
    {10, 8, &SpellTypeMake_T<hxSpell_SkillCrow_DrainLife_c<rpgSpellInfo_crow_drain_life_c>>},
    {10, 9, &SpellTypeMake_T<hxSpell_SkillCrow_Death_c>},
    {10, 10, &SpellTypeMake_T<hxSpell_SkillCrow_DrainLife_c<rpgSpellInfo_victor_totem_drain_life_c>>},
    {13, 4, &SpellTypeMake_T<hxSpell_Tel_Flare_c>},
    {13, 5, &SpellTypeMake_T<hxSpell_Tell_Mass_Teleport_c>},
    {13, 15, &SpellTypeMake_T<hxSpell_Tel_FatalTouch_c>},
    {14, 1, &SpellTypeMake_T<hxSpell_Victor_Storm_c>},
    {14, 2, &SpellTypeMake_T<hxSpell_Victor_Hydroblast_c>},
    {14, 3, &SpellTypeMake_T<hxSpell_Victor_BurningWind_c>},
    {14, 4, &SpellTypeMake_T<hxSpell_Victor_SealOfCremate_c>},
    // The plain weapon blows.
    {5, 1, &SpellTypeMake_T<hxSpell_Weapon_Bash_c<rpgSpellInfo_Weapon_Bash_c>>},
    {5, 10, &SpellTypeMake_T<hxSpell_Weapon_Bash_c<rpgSpellInfo_weapon_mechanic_c>>},
    {5, 11, &SpellTypeMake_T<hxSpell_Weapon_Bash_c<rpgSpellInfo_weapon_electro_c>>},
    // The summonings.
    {1, 9, &SpellTypeMake_T<hxSpell_Summon_c<rpgSpellInfo_water_summon_elemental_c>>},
    {4, 10, &SpellTypeMake_T<hxSpell_Summon_c<rpgSpellInfo_fire_summon_elemental_c>>},
    {2, 9, &SpellTypeMake_T<hxSpell_Summon_c<rpgSpellInfo_air_summon_elemental_c>>},
    {3, 10, &SpellTypeMake_T<hxSpell_Summon_c<rpgSpellInfo_earth_summon_granite_golem_c>>},
    {7, 7, &SpellTypeMake_T<hxSpell_Summon_c<rpgSpellInfo_cat_summon_beast_c>>},
    {8, 8, &SpellTypeMake_T<hxSpell_Summon_c<rpgSpellInfo_bear_summon_bear_c>>},
    {9, 8, &SpellTypeMake_T<hxSpell_Summon_c<rpgSpellInfo_wolf_summon_tribe_c>>},
    // The secondary effects.
    {15, 2, &SpellTypeMake_T<hxSpell_Unofficial_DOT_c>},
    {15, 3, &SpellTypeMake_T<hxSpell_Unofficial_Freeze_c>},
    {15, 4, &SpellTypeMake_T<hxSpell_Unofficial_Poison_c>},
    {15, 5, &SpellTypeMake_T<hxSpell_Unofficial_Bleeding_c>},
    // The schools' passives and masteries; every perk (below, from the perks' own list).
    {7, 2, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_cat_dagger_mastery_c>>},
    {7, 3, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_cat_grace_c>>},
    {7, 4, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_cat_six_sense_c>>},
    {8, 1, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_bear_strength_c>>},
    {8, 2, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_bear_toughness_c>>},
    {8, 6, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_bear_hard_fur_c>>},
    {9, 2, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_wolf_lone_hunter_c>>},
    {9, 3, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_wolf_quick_draw_c>>},
    {9, 6, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_wolf_fortitude_c>>},
    {10, 0, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_crow_smart_hunt_c>>},
    {10, 1, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_crow_spell_resistance_c>>},
    {10, 3, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_crow_mental_focus_c>>},
    {11, 0, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_fighter_sword_mastery_c>>},
    {11, 1, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_fighter_axe_mastery_c>>},
    {11, 2, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_fighter_blunt_mastery_c>>},
    {11, 3, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_fighter_two_handed_mastery_c>>},
    {11, 4, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_fighter_bow_mastery_c>>},
    {11, 5, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_fighter_light_armor_mastery_c>>},
    {11, 10, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_fighter_medium_armor_mastery_c>>},
    {11, 16, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_fighter_heavy_armor_mastery_c>>},
    {11, 23, &SpellTypeMake_T<hxSpell_SkillPerk_c<rpgSpellInfo_skill_robe_armor_mastery_c>>},
#define MORQUIST_PERK_TYPE_ROW(page, index, tech, kind, flags, group, Info_t, Base) \
  {page, index, &SpellTypeMake_T<hxSpell_SkillPerk_c<Info_t>>},
    MORQUIST_SPELLS_PERK(MORQUIST_PERK_TYPE_ROW)
#undef MORQUIST_PERK_TYPE_ROW
};
}  // namespace

// Only the place is compared, never the actual class of the info. The Info_t named in a row must
// therefore be the class that really stands at that page and index, and a spell that moves needs
// its row moved too. For example, page 4, index 8 reaches the row of rpgSpellInfo_fire_ball_c,
// while page 4, index 16 builds the same spell template over the victor record. No pointer to the
// result is kept here, so its lifetime is the caller's concern.
hxSpell_c* SpellTypeMake(rpgSpellInfo_c* info) {
  // Has to come first, because the search reads the page and index through the pointer. A null
  // info gives a null spell, so callers that may pass null must test the result.
  if (!info) return nullptr;
  // Page and index must both match, since an index is repeated from page to page: index 11 is the
  // ice storm on page 1, the stone rain on page 3 and the fire storm on page 4. The first fitting
  // row wins, so a second row for the same place would never be used, and a hand-written row would
  // hide a perk row, as those stand last. A row without a maker is passed over as if it were
  // absent.
  for (const SpellTypeRow_t& row : kSpellTypeRows)
    if (row.m_pfnMake && row.m_iPage == info->m_iPage && row.m_iIndex == info->m_iIndex)
      return row.m_pfnMake(info);
  // Reached after the whole table has been searched without a match, as for page 4, index 0. This
  // is a regular outcome and nothing is reported, so a new spell whose row was forgotten still
  // gets an object, but one with only the plain behaviour. When a spell lacks its own effects,
  // check its place in the table first.
  return new hxSpell_c(info);
}
