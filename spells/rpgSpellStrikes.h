// rpgSpellStrikes.h -- the server behaviours of the strikes: the melee skills of the fighter, cat,
// bear and wolf pages and the melee weapon attacks. A strike hits its target, or every enemy
// within the spell's radius around the caster, and may add a stun, knockdown, bleeding, poison or
// knock-back by chance ("ServerSpellRandom").
//
// Each character a strike considers is held while the strike runs: a hit may kill it and its
// world let it go. "An enemy" is a character the caster is hostile to; a cast without a caster is
// everybody's enemy.
#pragma once
#include "spells/ServerSpellMembers.h"
#include "spells/rpgSpell.h"

// The shared Apply: with a radius above 0 (at the cast's level when the cast is one of this
// spell, else at level 0) every server character (at most 128) within it around the caster is
// considered, else the target alone. The target is always offered to HitStrikeTarget; any other
// character when it is not the caster and is an enemy. True.
class rpgStrikeSpell_c : public rpgInstantDamageRangeSpell_c {
 public:
  using rpgInstantDamageRangeSpell_c::rpgInstantDamageRangeSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  // The extra effect on a character that was hit: none.
  virtual void ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) {}
  // At a living enemy other than the caster: a hostile hit, then the strike effect.
  virtual void HitStrikeTarget(rpgCast_c* cast, rpgCharacter_c* character);
};
template <class Info>
using rpgSpell_Bash_c = rpgSpellOver_T<rpgStrikeSpell_c, Info>;

// Chance A of the stun for B seconds.
class rpgStunStrikeSpell_c : public rpgStrikeSpell_c {
 public:
  using rpgStrikeSpell_c::rpgStrikeSpell_c;
  void ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};
template <class Info>
using rpgSpell_BashAndStun_c = rpgSpellOver_T<rpgStunStrikeSpell_c, Info>;

// Chance A of the knockdown for B seconds.
class rpgKnockdownStrikeSpell_c : public rpgStrikeSpell_c {
 public:
  using rpgStrikeSpell_c::rpgStrikeSpell_c;
  void ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};
template <class Info>
using rpgSpell_BashAndKnockdown_c = rpgSpellOver_T<rpgKnockdownStrikeSpell_c, Info>;

// Chance A of bleeding for B seconds, C a tick.
class rpgBleedStrikeSpell_c : public rpgStrikeSpell_c {
 public:
  using rpgStrikeSpell_c::rpgStrikeSpell_c;
  void ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};
template <class Info>
using rpgSpell_BashAndBleed_c = rpgSpellOver_T<rpgBleedStrikeSpell_c, Info>;

// Chance A of a knock-back of strength B, told to the clients of the caster's world as
// NET_MSG_KNOCKBACK: the unit vector from the caster to the character with its height replaced
// by 0.6, times B; (0, 0.6 B, 0) for characters at one spot. A cast without a caster pushes
// nobody.
class rpgSpell_SkillFighter_BashAndKnockBack_c : public rpgStrikeSpell_c {
 public:
  using rpgStrikeSpell_c::rpgStrikeSpell_c;
  void ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};
// The knock-back's push of the strength from the one position to the other.
D3DXVECTOR4 RpgStrikeKnockback(const D3DXVECTOR4& from, const D3DXVECTOR4& to, float strength);

// Not a strike: needs a target, which gets a hostile hit and then the cast attached.
class rpgSpell_SkillFighter_KnockDown_c : public rpgInstantDamageRangeSpell_c {
 public:
  using rpgInstantDamageRangeSpell_c::rpgInstantDamageRangeSpell_c;
  bool CanApply(rpgCast_c* cast, rpgCharacter_c* target) override { return target != nullptr; }
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// The weapon strikes: at a living character the weapon hit (its chance from attack and defence,
// then the damage); when it hit and the character still lives, the strike effect. Their damage is
// the weapon's (spells/rpgWeaponDamage.h): from the caster's own physical damage for the plain and
// electro strikes, the weapon's alone for the mechanic's.
class rpgWeaponStrikeSpell_c : public rpgStrikeSpell_c {
 public:
  rpgWeaponStrikeSpell_c(rpgSpellInfo_c* info, bool addsOwnDamage)
      : rpgStrikeSpell_c(info), m_bAddsOwnDamage(addsOwnDamage) {}
  void HitStrikeTarget(rpgCast_c* cast, rpgCharacter_c* character) override;
  bool ComputeDamage(rpgCharacter_c* caster, int32_t timeOfDay, float level,
                     rpgDamageRange_t& range) override;

 private:
  bool m_bAddsOwnDamage;
};

// The plain weapon strike: its effect is the poison strike.
class rpgWeaponBashSpell_c : public rpgWeaponStrikeSpell_c {
 public:
  explicit rpgWeaponBashSpell_c(rpgSpellInfo_c* info) : rpgWeaponStrikeSpell_c(info, true) {}
  void ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};
template <class Info>
using rpgSpell_Weapon_Bash_c = rpgSpellOver_T<rpgWeaponBashSpell_c, Info>;

// The mechanic's weapon: for each steampunk skill the caster learned, in this order, with that
// skill's parameters at its learned level: sliding blades (chance A of bleeding B a tick, cut to a
// whole number, for C seconds), poisons (the poison strike), steam weapon (chance A of the stun
// for B seconds).
class rpgSpell_Weapon_BashSteampunk_c : public rpgWeaponStrikeSpell_c {
 public:
  explicit rpgSpell_Weapon_BashSteampunk_c(rpgSpellInfo_c* info) : rpgWeaponStrikeSpell_c(info, false) {}
  void ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};

// The electro weapon: with the electric generator learned, chance B of that skill, then the stun
// for C seconds.
class rpgSpell_Weapon_Electro_c : public rpgWeaponStrikeSpell_c {
 public:
  explicit rpgSpell_Weapon_Electro_c(rpgSpellInfo_c* info) : rpgWeaponStrikeSpell_c(info, true) {}
  void ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) override;
};

// The poison strike of the caster's learned steampunk poisons: chance A of that skill at its
// learned level, then, on a living character not poisoned yet, the poison (B times the effect
// coefficient a tick, cut to a whole number, for C seconds).
void RpgPoisonStrike(rpgCast_c* cast, rpgCharacter_c* character);
