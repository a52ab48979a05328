// rpgSpellAttaching.h -- the server behaviours of the spells whose work an attached effect does:
// prisons, holds and entangling, the unofficial stun, knockdown and freeze, damage over time, the
// flare and the killing curse, the earthquake, the stone spire, the placed rains and storms, and
// the teleport skill. Each decides whom the cast is attached to and which effect class is made.
//
// Templates over the spell's information class, one instance per spell. Chances of the holds are
// drawn from "CharacterRandom". The unofficial spells are not learned: other spells sub-cast them
// after writing their duration, amount or magnitude into the one shared information object (each
// sub-cast overwrites what the last one wrote). Main thread only.
#pragma once
#include <cstdint>

#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"

// Whether the character carries an effect of the spell's place.
bool SpellCarriesEffectOf(const rpgCharacter_c* character, const rpgSpell_c* spell);
// The target valid for the spell's target kind (a cast without a caster: any living target) and
// parameter A passing as a chance: the cast attached, true; otherwise false.
bool SpellAttachByChance(rpgSpell_c* spell, rpgCast_c* cast, rpgCharacter_c* target);

// Every living character in the sphere of the spell's radius around the caster that the caster is
// an enemy of (any for a cast without a caster) is held when parameter A passes as a chance, each
// drawn on its own. True.
template <class Info>
class rpgSpell_Water_Prison_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};
bool SpellPrisonApply(rpgSpell_c* spell, rpgCast_c* cast);
template <class Info>
bool rpgSpell_Water_Prison_c<Info>::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  return SpellPrisonApply(this, cast);
}

class rpgSpell_Air_Hold_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellAttachByChance(this, cast, target);
  }
};

template <class Info>
class rpgSpell_Air_NoAction_c : public rpgSpell_Air_Hold_c {
 public:
  using rpgSpell_Air_Hold_c::rpgSpell_Air_Hold_c;
};

class rpgSpell_Earth_Entangle_c : public rpgSpell_Air_Hold_c {
 public:
  using rpgSpell_Air_Hold_c::rpgSpell_Air_Hold_c;
};

// A living target gets the cast; its effect deals the spell's delayed damage each second. True.
class rpgSpell_Tel_Flare_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  rpgAttachedCast_c* CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c* character) override;
};

// The unofficial stun and knockdown: attached to their target, which they need.
class rpgSpell_Unofficial_Stun_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool CanApply(rpgCast_c* cast, rpgCharacter_c* target) override { return target != nullptr; }
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

class rpgSpell_Unofficial_Knockdown_c : public rpgSpell_Unofficial_Stun_c {
 public:
  using rpgSpell_Unofficial_Stun_c::rpgSpell_Unofficial_Stun_c;
};

// The unofficial freeze: attached to its target when there is one; while it lasts the speed term f
// becomes (f + 1) - (f + 1) x the injected magnitude / 100 - 1.
class rpgSpell_Unofficial_Freeze_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  bool AttachedMovement(rpgCast_c* cast, float* speedTerm) override;
};

// Damage over time (the unofficial damage, poison and bleeding) and the killing curse: attached to
// a target that does not carry an effect of the same spell yet; a running effect is neither
// stacked nor renewed. True.
bool SpellAttachOnce(rpgSpell_c* spell, rpgCast_c* cast, rpgCharacter_c* target);

template <class Info>
class rpgSpell_DOT_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellAttachOnce(this, cast, target);
  }
  // The injected amount added to both ends of the injected channel (none outside 0..6, or for an
  // information of another class).
  bool ComputeDamage(rpgCharacter_c* caster, int32_t timeOfDay, float level,
                     rpgDamageRange_t& range) override;
  rpgAttachedCast_c* CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c* character) override;
};
bool SpellInjectedDamage(const rpgSpellInfo_c* info, rpgDamageRange_t& range);
rpgAttachedCast_c* SpellMakeUnofficialDot(rpgCast_c* cast);
template <class Info>
bool rpgSpell_DOT_c<Info>::ComputeDamage(rpgCharacter_c*, int32_t, float, rpgDamageRange_t& range) {
  return SpellInjectedDamage(m_pInfo, range);
}
template <class Info>
rpgAttachedCast_c* rpgSpell_DOT_c<Info>::CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c*) {
  return SpellMakeUnofficialDot(cast);
}

class rpgSpell_Unofficial_Kill_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    return SpellAttachOnce(this, cast, target);
  }
  rpgAttachedCast_c* CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c* character) override;
};

// The earthquake: attached to its caster; its effect shakes each second around the caster.
template <class Info>
class rpgSpell_Earth_EarthQuake_c : public rpgInstantDamageRangeSpell_c {
 public:
  using rpgInstantDamageRangeSpell_c::rpgInstantDamageRangeSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  rpgAttachedCast_c* CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c* character) override;
};
bool SpellQuakeApply(rpgCast_c* cast);
rpgAttachedCast_c* SpellMakeQuake(rpgCast_c* cast);
template <class Info>
bool rpgSpell_Earth_EarthQuake_c<Info>::Apply(rpgCast_c* cast, rpgCharacter_c*, const D3DXVECTOR4&) {
  return SpellQuakeApply(cast);
}
template <class Info>
rpgAttachedCast_c* rpgSpell_Earth_EarthQuake_c<Info>::CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c*) {
  return SpellMakeQuake(cast);
}

// The stone spire: at most 32 characters within the spell's radius around the cast's point; each
// living enemy of the caster (never the caster) takes a hostile hit, then the cast, whose effect
// tosses it. True only when it hit someone.
template <class Info>
class rpgSpell_Earth_StoneSpire_c : public rpgInstantDamageRangeSpell_c {
 public:
  using rpgInstantDamageRangeSpell_c::rpgInstantDamageRangeSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  rpgAttachedCast_c* CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c* character) override;
};
bool SpellStoneSpireApply(rpgSpell_c* spell, rpgCast_c* cast, const D3DXVECTOR4& point);
rpgAttachedCast_c* SpellMakeTosser(rpgCast_c* cast);
template <class Info>
bool rpgSpell_Earth_StoneSpire_c<Info>::Apply(rpgCast_c* cast, rpgCharacter_c*, const D3DXVECTOR4& point) {
  return SpellStoneSpireApply(this, cast, point);
}
template <class Info>
rpgAttachedCast_c* rpgSpell_Earth_StoneSpire_c<Info>::CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c*) {
  return SpellMakeTosser(cast);
}

// A placed area effect of the cast at the point: its radius and life of the spell at the cast's
// level (the life times the effect coefficient, at least 0), its period the information's effect
// factor (1.0; 2.0 for the ultima), kept when its character dies, filed in the cast's world. The
// effect, which its world holds; null without a world.
rpgAttachedCast_c* SpellPlaceAreaEffect(rpgSpell_c* spell, rpgCast_c* cast, const D3DXVECTOR4& point,
                                        rpgAttachedCast_c* effect);

// The rains and storms that strike an area over time.
template <class Info, class Effect>
class rpgSpell_Ranged_Damage_c : public rpgInstantDamageRangeSpell_c {
 public:
  using rpgInstantDamageRangeSpell_c::rpgInstantDamageRangeSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    if (cast && cast->m_pWorld) SpellPlaceAreaEffect(this, cast, point, new Effect(cast->m_pWorld));
    return true;
  }
};

// The ultima: the storm of vengeance placed at the point.
class rpgSpell_Victor_Ultima_c : public rpgInstantDamageRangeSpell_c {
 public:
  using rpgInstantDamageRangeSpell_c::rpgInstantDamageRangeSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// The teleport skill: the caster stands at the cast's point. Always applicable; true.
class rpgSpell_Skill_Teleport_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  bool CanApply(rpgCast_c* cast, rpgCharacter_c* target) override { return true; }
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};
