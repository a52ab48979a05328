// rpgSpellInstantDamage.h -- the server behaviour of the spells that strike their target at once,
// without a projectile: a hostile hit on an enemy of the caster, whose damage is the spell's
// instant damage at the cast's level.
#pragma once
#include "spells/rpgSpell.h"

class rpgSpell_Instant_Damage_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  // Without a target: true, nothing done; at the caster itself: false; at an enemy of the caster
  // (a cast without a caster is nobody's friend): a hostile hit, true; at anyone else: false.
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  bool ComputeDamage(rpgCharacter_c* caster, int32_t timeOfDay, float level,
                     rpgDamageRange_t& range) override {
    return ComputeInstantDamage(caster, timeOfDay, level, range);
  }
};

// The behaviour a spell of the server table takes: the instant-damage one for the spells that
// strike at once, a plain one (which owns the information in either case) for the others.
rpgSpell_c* MakeServerSpellBehaviour(rpgSpellInfo_c* info);
