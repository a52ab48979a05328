// rpgSpellDirectDamage.h -- the server behaviours of the spells that strike at once, without a
// projectile: a hit on the target, a killing touch, a blow that takes a share of the target's
// health, drain life, and the area spells that strike every enemy around the caster, some adding
// a freeze, stun or knockdown by chance ("ServerSpellRandom").
//
// "An enemy" is a character the caster is hostile to (RpgIsEnemy (caster, character)); a cast
// without a caster (a trap's) is everybody's enemy. Each family's rules take the information; the
// templates put them over a spell's own information class (spells/ServerSpellMembers.h).
#pragma once
#include "spells/ServerSpellMembers.h"
#include "spells/rpgSpell.h"

// Without a target: true, nothing done; at the caster itself: false; at an enemy: a hostile hit,
// true; at anyone else: false. Its damage is the spell's instant damage.
class rpgInstantDamageSpell_c : public rpgInstantDamageRangeSpell_c {
 public:
  using rpgInstantDamageRangeSpell_c::rpgInstantDamageRangeSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};
template <class Info>
using rpgSpell_Instant_Damage_c = rpgSpellOver_T<rpgInstantDamageSpell_c, Info>;

// At an enemy other than the caster, chance A: the target's whole health and 1.0 more as direct
// physical damage in the caster's name (unprotected). True.
class rpgInstantDeathSpell_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};
template <class Info>
using rpgSpell_Instant_Death_c = rpgSpellOver_T<rpgInstantDeathSpell_c, Info>;

// At an enemy other than the caster: A per cent of the target's health as direct physical damage
// in the caster's name, under the survival protection. True.
class rpgSpell_Tel_Mass_Teleport_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};
class rpgSpell_SkillCrow_Demi_c : public rpgSpell_Tel_Mass_Teleport_c {
 public:
  using rpgSpell_Tel_Mass_Teleport_c::rpgSpell_Tel_Mass_Teleport_c;
};

// Strikes as the instant damage; the damage that reached the target heals the caster by its sum
// over the channels times A.
class rpgDrainLifeSpell_c : public rpgInstantDamageSpell_c {
 public:
  using rpgInstantDamageSpell_c::rpgInstantDamageSpell_c;
  void OnDamageDone(const rpgDamageRecord_t& record, rpgCast_c* cast, rpgCharacter_c* target) override;
};
template <class Info>
using rpgSpell_SkillCrow_DrainLife_c = rpgSpellOver_T<rpgDrainLifeSpell_c, Info>;

// An area spell: every server character (at most 128) within the spell's radius around the caster
// (the cast's own position without one) is handed to Strike, each held meanwhile. The radius is
// at the cast's level when the cast is one of this spell, else at level 0. True.
class rpgAreaDamageSpell_c : public rpgInstantDamageRangeSpell_c {
 public:
  using rpgInstantDamageRangeSpell_c::rpgInstantDamageRangeSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  // The caster is skipped; an enemy gets a hostile hit.
  virtual void Strike(rpgCast_c* cast, rpgCharacter_c* character);
};
template <class Info>
using rpgSpell_AreaInstantDamage_c = rpgSpellOver_T<rpgAreaDamageSpell_c, Info>;
class rpgSpell_Victor_Hydroblast_c : public rpgAreaDamageSpell_c {
 public:
  using rpgAreaDamageSpell_c::rpgAreaDamageSpell_c;
};

// The storms: a living enemy gets a hostile hit and, still alive, chance A of an effect.
class rpgAreaEffectSpell_c : public rpgAreaDamageSpell_c {
 public:
  using rpgAreaDamageSpell_c::rpgAreaDamageSpell_c;
  void Strike(rpgCast_c* cast, rpgCharacter_c* character) override;
  // The effect cast at the character that survived the hit.
  virtual void AddEffect(rpgCast_c* cast, rpgCharacter_c* character) = 0;
};
// The freeze for B seconds slowing by C.
class rpgSpell_Victor_Storm_c : public rpgAreaEffectSpell_c {
 public:
  using rpgAreaEffectSpell_c::rpgAreaEffectSpell_c;
  void AddEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};
// The stun for B seconds.
class rpgSpell_Victor_SealOfCremate_c : public rpgAreaEffectSpell_c {
 public:
  using rpgAreaEffectSpell_c::rpgAreaEffectSpell_c;
  void AddEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};
// The knockdown for B seconds.
class rpgSpell_Victor_BurningWind_c : public rpgAreaEffectSpell_c {
 public:
  using rpgAreaEffectSpell_c::rpgAreaEffectSpell_c;
  void AddEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};
