// rpgSpell.h -- the server's rule object of one spell: whether a cast of it may be applied, what
// applying does, the damage it adds, and the hooks through which the modifier passes of a server
// character and its attached effects ask it about characteristics, costs, hits and prices.
//
// One behaviour per spell lives in the server spell table (spells/ServerSpellTable.h) and is shared
// by every cast of that spell; it owns its information. The base answers every question without
// changing anything; the spells with rules of their own override the operations they need.
// Hooks that answer false veto what the pass asks. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacterInfo.h"

class rpgAttachedCast_c;
class rpgCast_c;
class GameServerWorld_c;
class rpgCharacter_c;
class rpgServerItem_c;
class rpgSpellInfo_c;

// The damage range a spell is asked for: the caster (none for a cast without one), the minimum and
// the maximum record to raise, and the cast whose damage it is.
struct rpgDamageRange_t {
  rpgCharacter_c* m_pCaster;
  rpgDamageRecord_t* m_pMin;
  rpgDamageRecord_t* m_pMax;
  rpgCast_c* m_pCast;
};

// What the attack-bonus hooks add to: the bonus records, beside the range already rolled.
struct rpgAttackBonus_t {
  rpgDamageRecord_t* m_pBonusMin;
  rpgDamageRecord_t* m_pBonusMax;
  const rpgDamageRecord_t* m_pMin;
  const rpgDamageRecord_t* m_pMax;
  rpgCast_c* m_pCast;
};

// What the defence-adds hooks add to: an amount range per damage channel, beside the hit's record.
struct rpgDefenceAdds_t {
  float* m_pfMin;  // kRpgDamageTypes values
  float* m_pfMax;
  rpgDamageRecord_t* m_pRecord;
  rpgCast_c* m_pCast;
};

// What the mana-cost hooks change: the cost of a cast of the spell by the character.
struct rpgManaCost_t {
  rpgCharacter_c* m_pCharacter;
  const rpgSpellInfo_c* m_pSpell;
  float m_fBaseCost;
  float* m_pfCost;
};

class rpgSpell_c {
 public:
  // Takes the information, which it then owns (null: a behaviour of no spell).
  explicit rpgSpell_c(rpgSpellInfo_c* info = nullptr) : m_pInfo(info) {}
  virtual ~rpgSpell_c();
  rpgSpell_c(const rpgSpell_c&) = delete;
  rpgSpell_c& operator=(const rpgSpell_c&) = delete;

  // A spell that is not castable passes; a castable one passes only with a target.
  virtual bool CanApply(rpgCast_c* cast, rpgCharacter_c* target);
  virtual bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) { return true; }
  // The spell's damage range at the level and time of day; false: the cast deals no damage.
  virtual bool ComputeDamage(rpgCharacter_c* caster, int32_t timeOfDay, float level,
                             rpgDamageRange_t& range) {
    return true;
  }

  // The hooks of the passes over a character's learned passive spells, each given the learned
  // level.
  virtual bool PassiveAttackBonus(float level, int32_t timeOfDay, rpgAttackBonus_t& bonus) { return true; }
  // The damage of a hit of a cast of this spell has been rolled.
  virtual bool OnDamageRolled(rpgCast_c* cast, rpgCharacter_c* target, rpgDamageRecord_t& record) {
    return true;
  }
  virtual bool PassiveDefenceAdds(float level, rpgDefenceAdds_t& adds) { return true; }
  virtual bool PassiveVulnerability(float level, rpgCharacter_c* target, float* vulnerability,
                                    rpgCast_c* cast) {
    return true;
  }
  virtual bool PassiveHitVeto(float level, rpgCast_c* cast, rpgCharacter_c* target,
                              rpgDamageRecord_t& record) {
    return true;
  }
  virtual bool PassiveAbsorb(float level, rpgCharacter_c* target, float* absorbed) { return true; }
  virtual bool PassiveDamageDealt(float level, rpgCast_c* cast, rpgCharacter_c* target,
                                  rpgDamageRecord_t& record) {
    return true;
  }
  virtual bool PassiveManaCost(float level, rpgManaCost_t& cost) { return true; }
  // added: six values in display units beside the level attributes.
  virtual bool PassiveAttributes(float level, int32_t timeOfDay, const int32_t* levelAttributes,
                                 int32_t* added) {
    return true;
  }
  // flat: 23 values added, percent: 23 per-cent values of the base characteristics.
  virtual bool PassiveCharacteristics(float level, int32_t timeOfDay, const float* base, float* flat,
                                      int32_t* percent) {
    return true;
  }
  // A learned mastery and the set of one equipped item.
  virtual bool AddMasteryItem(float level, int32_t timeOfDay, rpgItemCharacteristics_t& item) { return true; }
  virtual bool PassiveWeaponBonus(float level, rpgServerItem_c* weapon, int32_t* bonus) { return true; }
  // The two trade values of a price: the owner's and the partner's percentages.
  virtual bool ModifyTrade(float level, int32_t timeOfDay, float* first, float* second) { return true; }
  // Passive hooks the spells of the tables do not use yet; which one is its number 0..4.
  virtual bool PassiveHook(int32_t hook, float level, void* argument) { return true; }
  // The losses a character claims back, one value a damage type (kRpgDamageTypes), over the
  // object they were lost to (a world: its state says whether it is running).
  virtual bool ModifyClaimedLoss(rpgCharacter_c* character, const GameServerWorld_c* object, float* loss) {
    return true;
  }
  virtual bool PassiveExperienceBonus(float level, int32_t timeOfDay, int32_t* percent) { return true; }
  // The summoner's learned spells when it summons the new character.
  virtual bool PassiveSummon(float level, rpgCharacter_c* summoned) { return true; }

  // The operations an attached effect of the spell hands on, each with the effect's cast first.
  // Each update of the effect, for its first bound character.
  virtual void OnAttachedStep(rpgCast_c* cast, rpgCharacter_c* character, float step) {}
  // Each effect on a caster that begins a cast; false cancels the new cast.
  virtual bool OnBeginCastAttached(rpgCast_c* cast, rpgCast_c* newCast) { return true; }
  // A plain attached effect in the cast's world; null when none could be made.
  virtual rpgAttachedCast_c* CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c* character);
  // Effect events the spells of the tables do not use yet; which one is its number 0..4.
  virtual bool AttachedHook(int32_t hook, rpgCast_c* cast, void* argument) { return true; }
  virtual bool AttachedDefenceAdds(rpgCast_c* cast, rpgDefenceAdds_t& adds) { return true; }
  virtual bool AttachedVulnerability(rpgCast_c* cast, rpgCharacter_c* target, float* vulnerability,
                                     rpgCast_c* hitCast) {
    return true;
  }
  virtual bool AttachedHitVeto(rpgCast_c* cast, rpgCast_c* hitCast, rpgCharacter_c* target,
                               rpgDamageRecord_t& record) {
    return true;
  }
  virtual bool AttachedAbsorb(rpgCast_c* cast, rpgCharacter_c* target, float* absorbed) { return true; }
  virtual bool AttachedAttackBonus(rpgCast_c* cast, rpgAttackBonus_t& bonus) { return true; }
  virtual bool AttachedDamageDealt(rpgCast_c* cast, rpgCast_c* hitCast, rpgCharacter_c* target,
                                   rpgDamageRecord_t& record) {
    return true;
  }
  virtual void OnAttachedDestroy(rpgCast_c* cast) {}
  virtual bool AttachedAttributes(rpgCast_c* cast, const int32_t* levelAttributes, int32_t* added) {
    return true;
  }
  virtual bool AttachedCharacteristics(rpgCast_c* cast, const float* base, float* flat, int32_t* percent) {
    return true;
  }
  virtual bool AddAttachedItem(rpgCast_c* cast, rpgItemCharacteristics_t& item) { return true; }
  virtual bool AttachedWeaponBonus(rpgCast_c* cast, rpgServerItem_c* weapon, int32_t* bonus) { return true; }
  // A spell the character under the effect casts is about to deal the range; false hides the
  // effects after this one.
  virtual bool BoostCastDamage(rpgCast_c* cast, rpgDamageRange_t& range) { return true; }
  virtual bool AttachedMovement(rpgCast_c* cast, float* speedTerm) { return true; }
  // False cancels the cast whose cost is asked.
  virtual bool AttachedManaCost(rpgCast_c* cast, rpgManaCost_t& cost) { return true; }
  // A cast's damage reached the target.
  virtual void OnDamageDone(const rpgDamageRecord_t& record, rpgCast_c* cast, rpgCharacter_c* target) {}
  // Late hooks the spells of the tables do not use yet: two that return nothing, seven that answer.
  virtual void LateNotice(int32_t hook, rpgCast_c* cast, void* first, void* second) {}
  virtual bool LateHook(int32_t hook, rpgCast_c* cast, void* argument) { return true; }

  // The lettered parameter at the level and time of day: the table's value times its coefficient.
  float GetParam(char letter, float level, int32_t timeOfDay) const;
  // The chance test of a parameter that is a chance in per cent: a roll in 0..1 on
  // "CharacterRandom" passes when it does not exceed chance x 0.01.
  static bool RollChance(float chance);
  // The damage spells' range: each channel whose instant damage at the level is above 0 adds
  // that damage to both ends, then the effects on the caster (from the head of its list) boost it
  // until one answers false. True.
  bool ComputeInstantDamage(rpgCharacter_c* caster, int32_t timeOfDay, float level, rpgDamageRange_t& range);

  rpgSpellInfo_c* m_pInfo;  // owned
};

// A spell whose damage is its instant damage: the base of the damaging behaviours.
class rpgInstantDamageRangeSpell_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool ComputeDamage(rpgCharacter_c* caster, int32_t timeOfDay, float level,
                     rpgDamageRange_t& range) override {
    return ComputeInstantDamage(caster, timeOfDay, level, range);
  }
};
