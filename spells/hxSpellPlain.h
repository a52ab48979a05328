// hxSpellPlain.h -- the client spell types with no code of their own: the buffs and curses whose
// picture is the cast and touch effects and the plain attached effect, the passives, perks and
// masteries, the summonings, the strikes and bolts the server alone resolves, the victor spells
// and the secondary effects. Each is a distinct type over hxSpell_c with all of its operations, so
// a spell keeps its own class where a later behaviour may grow; the ones named over an
// information class are templates over it, as their twins of other pages.
//
// Main thread only.
#pragma once
#include "spells/hxSpell.h"

#define MORQUIST_PLAIN_SPELL_TYPE(Name)                      \
  class Name : public hxSpell_c {                            \
   public:                                                   \
    explicit Name(rpgSpellInfo_c* info) : hxSpell_c(info) {} \
  };
#define MORQUIST_PLAIN_SPELL_TEMPLATE(Name)                  \
  template <typename Info_t>                                 \
  class Name : public hxSpell_c {                            \
   public:                                                   \
    explicit Name(rpgSpellInfo_c* info) : hxSpell_c(info) {} \
  };

// A passive, perk or mastery: only its information, which the spell book and the character
// screens show; the server's rules give it its effect.
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_SkillPerk_c)
// The crow's two weapon enchantments.
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_AttachCast_c)
// The summonings: the server makes the creatures, the client shows the cast.
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Summon_c)
// The plain melee blows with the weapon in hand: only their cast and touch effects.
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Weapon_Bash_c)

// Water.
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Water_Whip_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Water_SteamShield_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Water_ProtectionFromFire_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Water_OceansWisdom_c)
// Fire (the flame cunning's name has no suffix).
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_FlameArmor_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Fire_ProtectionFromWater_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Earth_StrengthOfFire_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Fire_FlameCunning)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Fire_FlameStrike_c)
// Air.
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Air_MistArmor_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Air_ProtectionFromEarth_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Air_WindGrace_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Air_Knowledge_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Air_LightningBolt_c)
// Earth.
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Earth_StoneHands_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Earth_WoodSkin_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Earth_EnduranceOfEarth_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Earth_ProtectionFromAir_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Earth_Knowledge_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_Earth_AdamantineBody_c)
// Crow.
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillCrow_EndlessDespair_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillCrow_Demi_c)
MORQUIST_PLAIN_SPELL_TEMPLATE(hxSpell_SkillCrow_DrainLife_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillCrow_Death_c)
// Cat, bear and wolf.
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillCat_ClaweledArms_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillCat_Sprinting_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillBear_BattleRoar_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillBear_Metabolism_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillWolf_ScareGrin_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillWolf_DeadlyStrikes_c)
// Fighter.
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillFighter_MortalStrike_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillFighter_DestructionBlows_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillFighter_FocusedEye_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_SkillFighter_GuidedArrow_c)
// Tel (the mass teleport's name has a double "l").
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Tel_MisticArmor_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Tel_Flare_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Tell_Mass_Teleport_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Tel_DivineKnowledge_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Tel_RayOfDespair_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Tel_Inspire_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Tel_Displace_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Tel_FatalTouch_c)
// Victor.
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Victor_Storm_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Victor_Hydroblast_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Victor_BurningWind_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Victor_SealOfCremate_c)
// The secondary effects other spells cast on their victims.
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Unofficial_DOT_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Unofficial_Freeze_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Unofficial_Poison_c)
MORQUIST_PLAIN_SPELL_TYPE(hxSpell_Unofficial_Bleeding_c)

#undef MORQUIST_PLAIN_SPELL_TYPE
#undef MORQUIST_PLAIN_SPELL_TEMPLATE
