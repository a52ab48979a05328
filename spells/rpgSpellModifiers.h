// rpgSpellModifiers.h -- the server behaviours of the spells that change numbers rather than strike:
// buffs and curses that count while their attached effect lasts, masteries and passive perks that
// count while learned, item buffs, the schools' cast-damage boosts, the shape changes, the flame
// armour that burns attackers, the adamantine body, the Tel party resistance, the electric
// generator, and the trade and experience perks.
//
// Each is a template over the spell's information class, one instance per spell; the work is
// done by the shared modifier steps below, which add the spell record's modifiers at a level and a
// time of day into the accumulators that the modifier passes of a server character hand in.
// Main thread only.
#pragma once
#include <cstdint>

#include "spells/rpgSpell.h"

// The time of day whose coefficients the trade and experience perks take, whatever the hour.
constexpr int32_t kSpellPerkTimeOfDay = 2;
// A value cut toward zero to a whole number, held within the int32_t range (NaN gives 0).
int32_t SpellWholeNumber(float value);

// The modifier steps. Level and time of day are the spell's at the cast or the learned level; the
// effect coefficient is that of the spell's page at the time of day; rounding is half away from
// zero.
// Primary: each of the six base stats (stat order) gains its primary pair times the coefficient,
// rounded, in display units.
void SpellAddPrimary(const rpgSpellInfo_c* info, float level, int32_t timeOfDay, int32_t* added);
// Secondary: each of the 23 characteristics gains its secondary pair times the coefficient in
// flat, and its secondary2 pair (a whole number) times the coefficient, rounded, in percent.
void SpellAddSecondary(const rpgSpellInfo_c* info, float level, int32_t timeOfDay, float* flat,
                       int32_t* percent);
// Whether the spell's required item classes (0: any) share a bit with the item class; the
// classes that are no bits (life, mana, money and the like) count 0.
bool SpellItemMatches(const rpgSpellInfo_c* info, uint32_t itemClass);
// Item: under the item test, each characteristic gains the secondary pair times the coefficient
// in its float value, the secondary item pair (a whole number) in its first integer value and the
// secondary2 value in its second. Nothing for an item the spell does not fit.
void SpellAddItem(const rpgSpellInfo_c* info, float level, int32_t timeOfDay, rpgItemCharacteristics_t& item);
// Item damage: under the item test, the physical damage relative to the item at the level (a
// whole number) is added to the bonus. Nothing for a missing weapon with a required class.
void SpellAddItemDamage(const rpgSpellInfo_c* info, float level, const rpgServerItem_c* weapon,
                        int32_t* bonus);
// The level of an attached effect's cast for the behaviour (0 for another behaviour's cast) and
// its time of day.
float SpellEffectLevel(const rpgCast_c* cast, const rpgSpell_c* spell);
int32_t SpellEffectTimeOfDay(const rpgCast_c* cast);
// The target gets the cast attached, when there is one; true.
bool SpellAttachToTarget(rpgCast_c* cast, rpgCharacter_c* target);

// The modifiers of an attached effect: primary and secondary at the effect's level.
class rpgSpellAttachedModifiers_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool AttachedAttributes(rpgCast_c* cast, const int32_t* levelAttributes, int32_t* added) override {
    SpellAddPrimary(m_pInfo, SpellEffectLevel(cast, this), SpellEffectTimeOfDay(cast), added);
    return true;
  }
  bool AttachedCharacteristics(rpgCast_c* cast, const float* base, float* flat, int32_t* percent) override {
    SpellAddSecondary(m_pInfo, SpellEffectLevel(cast, this), SpellEffectTimeOfDay(cast), flat, percent);
    return true;
  }
};

// Buffs and curses attached to the target.
template <class Info>
class rpgSpell_Attach_ModifyCaracteristics_c : public rpgSpellAttachedModifiers_c {
 public:
  using rpgSpellAttachedModifiers_c::rpgSpellAttachedModifiers_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellAttachToTarget(cast, target);
  }
};

// Which characters an area buff lands on.
enum SpellAreaAttachKind_t : int32_t {
  // Every living character of the caster's alignment in the sphere.
  SPELL_AREA_ATTACH_ALIGNMENT = 5,
  // Every living character the caster's client owns that is not taken out of play.
  SPELL_AREA_ATTACH_OWNED = 7,
};
// The area apply of an area buff: the sphere of the spell's radius at the cast's level around the
// caster; each chosen character gets the cast attached. True.
bool SpellAreaAttach(rpgSpell_c* spell, rpgCast_c* cast, int32_t kind);

template <class Info, int32_t Kind>
class rpgSpell_AreaAttach_ModifyCaracteristics_c : public rpgSpellAttachedModifiers_c {
 public:
  using rpgSpellAttachedModifiers_c::rpgSpellAttachedModifiers_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellAreaAttach(this, cast, Kind);
  }
};

// Passive perks: primary and secondary at the learned level and the time of day handed in.
template <class Info>
class rpgSpell_Passive_ModifyCaracteristics_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool PassiveAttributes(float level, int32_t timeOfDay, const int32_t* levelAttributes,
                         int32_t* added) override {
    SpellAddPrimary(m_pInfo, level, timeOfDay, added);
    return true;
  }
  bool PassiveCharacteristics(float level, int32_t timeOfDay, const float* base, float* flat,
                              int32_t* percent) override {
    SpellAddSecondary(m_pInfo, level, timeOfDay, flat, percent);
    return true;
  }
};

// The masteries' operations: what they add to a fitting item's set and to a fitting weapon.
class rpgSpellMastery_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool AddMasteryItem(float level, int32_t timeOfDay, rpgItemCharacteristics_t& item) override {
    SpellAddItem(m_pInfo, level, timeOfDay, item);
    return true;
  }
  bool PassiveWeaponBonus(float level, rpgServerItem_c* weapon, int32_t* bonus) override {
    SpellAddItemDamage(m_pInfo, level, weapon, bonus);
    return true;
  }
};

template <class Info>
class rpgSpell_Mastery_ModifyCaracteristics_c : public rpgSpellMastery_c {
 public:
  using rpgSpellMastery_c::rpgSpellMastery_c;
};

// Item buffs, attached for as long as the effect lasts: without a target, or at a target that is
// an enemy of the caster, the caster gets the cast; any other target gets it. True.
bool SpellItemBuffApply(rpgCast_c* cast, rpgCharacter_c* target);

template <class Info>
class rpgSpell_Attach_ModifyItemCaracteristics_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellItemBuffApply(cast, target);
  }
  bool AddAttachedItem(rpgCast_c* cast, rpgItemCharacteristics_t& item) override {
    SpellAddItem(m_pInfo, SpellEffectLevel(cast, this), SpellEffectTimeOfDay(cast), item);
    return true;
  }
  bool AttachedWeaponBonus(rpgCast_c* cast, rpgServerItem_c* weapon, int32_t* bonus) override {
    SpellAddItemDamage(m_pInfo, SpellEffectLevel(cast, this), weapon, bonus);
    return true;
  }
};

// The schools' knowledge: while the effect lasts, every spell its character casts whose classes
// hold the specialization bit deals parameter A per cent more in each channel, minimum and
// maximum. True in every case, so the effects after it are asked too.
class rpgSpellCastDamageBoost_c : public rpgSpell_c {
 public:
  rpgSpellCastDamageBoost_c(rpgSpellInfo_c* info, uint32_t specialization)
      : rpgSpell_c(info), m_uSpecialization(specialization) {}
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellAttachToTarget(cast, target);
  }
  bool BoostCastDamage(rpgCast_c* cast, rpgDamageRange_t& range) override;

  uint32_t m_uSpecialization;  // a specialization bit of the classes of spells
};

template <class Info, uint32_t Specialization>
class rpgSpell_Attach_CastDamageBoost_c : public rpgSpellCastDamageBoost_c {
 public:
  explicit rpgSpell_Attach_CastDamageBoost_c(rpgSpellInfo_c* info)
      : rpgSpellCastDamageBoost_c(info, Specialization) {}
};

// A character refreshed after a change of shape: its characteristics recomputed, every spell
// delay cleared but the spell's own (remaining and full, a full of 0 taking the remaining), and a
// living one healed by its maximum health.
void SpellRefreshTransmutated(rpgCharacter_c* character, const rpgSpellInfo_c* info);
// The same for the cast's caster, when it has one.
void SpellRefreshCasterOf(rpgCast_c* cast, const rpgSpellInfo_c* info);

template <class Info>
class rpgSpell_Attach_Transmutate_c : public rpgSpellAttachedModifiers_c {
 public:
  using rpgSpellAttachedModifiers_c::rpgSpellAttachedModifiers_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    SpellAttachToTarget(cast, target);
    if (target) SpellRefreshTransmutated(target, m_pInfo);
    return true;
  }
  void OnAttachedDestroy(rpgCast_c* cast) override;
};

// The flame armour's burn of an attacker within its range at its level: parameter A per cent of the
// hit's amount, less the attacker's fire resistance, as direct fire damage from the wearer. The
// direct road never comes back through a hit, so two wearers cannot burn each other in a loop.
void SpellFlameArmorBurn(const rpgSpell_c* spell, rpgCast_c* cast, rpgCast_c* hitCast, rpgCharacter_c* wearer,
                         const rpgDamageRecord_t& record);

template <class Info>
class rpgSpell_FlameArmor_c : public rpgSpellAttachedModifiers_c {
 public:
  using rpgSpellAttachedModifiers_c::rpgSpellAttachedModifiers_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellAttachToTarget(cast, target);
  }
  bool AttachedHitVeto(rpgCast_c* cast, rpgCast_c* hitCast, rpgCharacter_c* target,
                       rpgDamageRecord_t& record) override {
    SpellFlameArmorBurn(this, cast, hitCast, target, record);
    return true;
  }
};

// Each of the seven absorb values gains parameter A x 0.01 at the effect's level (a record without
// lettered parameters warns and gives 1.0).
template <class Info>
class rpgSpell_Earth_AdamantineBody_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellAttachToTarget(cast, target);
  }
  bool AttachedAbsorb(rpgCast_c* cast, rpgCharacter_c* target, float* absorbed) override {
    const float raise = GetParam('A', SpellEffectLevel(cast, this), SpellEffectTimeOfDay(cast)) * 0.01f;
    for (int32_t type = 0; type < kRpgDamageTypes; ++type) absorbed[type] += raise;
    return true;
  }
};

// Attached to the caster's living party; its modifiers as any buff's.
class rpgSpell_Tel_ElementalResistance_c : public rpgSpellAttachedModifiers_c {
 public:
  using rpgSpellAttachedModifiers_c::rpgSpellAttachedModifiers_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// The electric generator: a mastery that also adds parameter A to the air damage of the electro
// weapon's casts.
class rpgSpell_Steampunk_ElectricGenerator_c : public rpgSpellMastery_c {
 public:
  using rpgSpellMastery_c::rpgSpellMastery_c;
  bool PassiveAttackBonus(float level, int32_t timeOfDay, rpgAttackBonus_t& bonus) override;
};

// The poisons skill: the weapon strikes read its level; it has no operation of its own.
class rpgSpell_Steampunk_Poisons_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
};

// Trade perks: the two trade values grow by parameters A and B with the coefficients of time of day
// 2 (morning), whatever the hour.
template <class Info>
class rpgSpell_Trader_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool ModifyTrade(float level, int32_t timeOfDay, float* first, float* second) override {
    *first += GetParam('A', level, kSpellPerkTimeOfDay);
    *second += GetParam('B', level, kSpellPerkTimeOfDay);
    return true;
  }
};

// Experience perks: the bonus percentage grows by parameter A of time of day 2, cut to a whole
// number.
template <class Info>
class rpgSpell_Perk_ExpGain_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool PassiveExperienceBonus(float level, int32_t timeOfDay, int32_t* percent) override {
    *percent += SpellWholeNumber(GetParam('A', level, kSpellPerkTimeOfDay));
    return true;
  }
};

template <class Info>
void rpgSpell_Attach_Transmutate_c<Info>::OnAttachedDestroy(rpgCast_c* cast) {
  SpellRefreshCasterOf(cast, m_pInfo);
}
