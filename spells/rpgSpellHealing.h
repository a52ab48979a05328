// rpgSpellHealing.h -- the server behaviours of the spells that give rather than take: heals of one
// character or of everyone around, the kiss of Eva that also cures poison, Eva's praying that may
// lift it, resurrection, the cat's feigned death that may bring its caster back, and the summoning
// of fighting allies.
//
// Templates over the spell's information class, one instance per spell; parameters are those of
// the cast's level and time of day. Chances are drawn from "ServerSpellRandom". Main thread only.
#pragma once
#include <cstdint>

#include "spells/rpgSpell.h"

// A chance in per cent on "ServerSpellRandom": a draw in 0..1 passes when it does not exceed
// chance x 0.01.
bool SpellServerChance(float chance);
// The heal of one target by parameter A of the cast: nothing for a target the caster is an enemy
// of (unless it is the caster) nor for the dead. True.
bool SpellHealTarget(rpgSpell_c* spell, rpgCast_c* cast, rpgCharacter_c* target);
// The unofficial poison attached to the character ends; nothing when it carries none.
void SpellCurePoison(rpgCharacter_c* character);

template <class Info>
class rpgSpell_Heal_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellHealTarget(this, cast, target);
  }
};

// The poison ends first, whatever the target's health; then the heal.
class rpgSpell_Water_KissOfEva_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// The heal, then parameter B is the chance that the poison ends.
class rpgSpell_Tel_EvasPraying_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// Every living character of the caster's alignment in the sphere of the spell's radius around the
// caster is healed by parameter A. True.
class rpgSpell_Tel_MassHeal_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// Only a dead party character rises, with parameter A per cent of its maximum health. True.
class rpgSpell_Tel_Ressurect_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// Feigned death: the effect lasts past its character's death; when it ends with its caster dead,
// parameter A (of the effect cast's level, 0 for another behaviour's cast) is the chance that the
// caster rises with parameter B per cent of its maximum health.
class rpgSpell_SkillCat_Fake_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  void OnAttachedDestroy(rpgCast_c* cast) override;
};

// Summoning: as many creatures as the information's summon count at the cast's level (none for a
// count below 1) of its summoned tech name, each living for the spell's duration times the effect
// coefficient, gaining parameter A levels and joining the caster's team. The caster's oldest summons
// die first as far as the count needs room. True; always applicable.
bool SpellSummon(rpgSpell_c* spell, rpgCast_c* cast, const D3DXVECTOR4& point);

template <class Info>
class rpgSpell_Summon_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool CanApply(rpgCast_c* cast, rpgCharacter_c* target) override { return true; }
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellSummon(this, cast, point);
  }
};
