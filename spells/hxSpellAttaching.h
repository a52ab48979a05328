// hxSpellAttaching.h -- the client spell types that act through an effect attached to a character
// (held, imprisoned, stopped, cursed, stunned, knocked down, transformed, protected), and those
// whose usable test looks at the target's health: the heals and the resurrection.
//
// The attaching spells whose effect shows when the server attaches it play only their cast effects
// when the cast arrives; their touch effects play when the effect is made. Main thread only.
#pragma once
#include <cstdint>

#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoBear.h"
#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoUnofficial.h"
#include "spells/SpellInfoWater.h"
#include "spells/SpellInfoWolf.h"
#include "spells/hxSpell.h"

// The place of the poison whose effect the kiss of Eva also cures.
constexpr int32_t kPoisonSpellPage = 15, kPoisonSpellIndex = 4;

// Apply: the cast effects only.
class hxSpell_CastEffectsOnly_c : public hxSpell_c {
 public:
  explicit hxSpell_CastEffectsOnly_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override { PlayCastEffects(cast); }

 protected:
  // The touch effects on the character after the effect's making; the effect.
  hxAttachedCast_c* Touched(hxAttachedCast_c* effect, hxCast_c* cast, NPC_c* character);
};

// A plain attached effect, then the touch effects on the character.
template <typename Info_t, typename Attached_t>
class hxSpell_Attach_c : public hxSpell_CastEffectsOnly_c {
 public:
  explicit hxSpell_Attach_c(rpgSpellInfo_c* info) : hxSpell_CastEffectsOnly_c(info) {}
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character) override {
    return this->Touched(new Attached_t(cast), cast, character);
  }
};
class hxSpell_Water_RainbowSplendor_c
    : public hxSpell_Attach_c<rpgSpellInfo_water_rainbow_splendor_c, hxAttachedCast_c> {
 public:
  using hxSpell_Attach_c::hxSpell_Attach_c;
};
class hxSpell_Tel_ElementalResistance_c
    : public hxSpell_Attach_c<rpgSpellInfo_tel_elemental_resistance_c, hxAttachedCast_c> {
 public:
  using hxSpell_Attach_c::hxSpell_Attach_c;
};

// A hold on the character (stopped, its casts and movement blocked), then the touch effects.
class hxSpell_HoldBase_c : public hxSpell_CastEffectsOnly_c {
 public:
  explicit hxSpell_HoldBase_c(rpgSpellInfo_c* info) : hxSpell_CastEffectsOnly_c(info) {}
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character) override;
};
template <typename Info_t>
class hxSpell_Water_Prison_c : public hxSpell_HoldBase_c {
 public:
  explicit hxSpell_Water_Prison_c(rpgSpellInfo_c* info) : hxSpell_HoldBase_c(info) {}
};
class hxSpell_Air_Hold_c : public hxSpell_HoldBase_c {
 public:
  explicit hxSpell_Air_Hold_c(rpgSpellInfo_c* info) : hxSpell_HoldBase_c(info) {}
};

// The no-action curse: the character's casts blocked (once per effect, by the effect's making),
// then the touch effects.
class hxSpell_NoActionBase_c : public hxSpell_CastEffectsOnly_c {
 public:
  explicit hxSpell_NoActionBase_c(rpgSpellInfo_c* info) : hxSpell_CastEffectsOnly_c(info) {}
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character) override;
};
template <typename Info_t>
class hxSpell_Air_NoAction_c : public hxSpell_NoActionBase_c {
 public:
  explicit hxSpell_Air_NoAction_c(rpgSpellInfo_c* info) : hxSpell_NoActionBase_c(info) {}
};

// The entangling root: the character stopped where it stands (once per effect, by the effect's
// making), then the touch effects.
class hxSpell_Earth_Entangle_c : public hxSpell_CastEffectsOnly_c {
 public:
  explicit hxSpell_Earth_Entangle_c(rpgSpellInfo_c* info) : hxSpell_CastEffectsOnly_c(info) {}
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character) override;
};

// A stun or a knock-down of the character, which then plays its hit reaction that knocks nothing
// down; no touch effects.
class hxSpell_StunBase_c : public hxSpell_c {
 public:
  hxSpell_StunBase_c(rpgSpellInfo_c* info, bool knockdown) : hxSpell_c(info), m_bKnockdown(knockdown) {}
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character) override;

  bool m_bKnockdown;
};
class hxSpell_Unofficial_Stun_c : public hxSpell_StunBase_c {
 public:
  explicit hxSpell_Unofficial_Stun_c(rpgSpellInfo_c* info) : hxSpell_StunBase_c(info, false) {}
};
class hxSpell_Unofficial_Knockdown_c : public hxSpell_StunBase_c {
 public:
  explicit hxSpell_Unofficial_Knockdown_c(rpgSpellInfo_c* info) : hxSpell_StunBase_c(info, true) {}
};
class hxSpell_SkillFighter_KnockDown_c : public hxSpell_StunBase_c {
 public:
  explicit hxSpell_SkillFighter_KnockDown_c(rpgSpellInfo_c* info) : hxSpell_StunBase_c(info, true) {}
};

// The character takes the beast form its information names while the effect lasts; no touch
// effects.
class hxSpell_TransmutateBase_c : public hxSpell_c {
 public:
  explicit hxSpell_TransmutateBase_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character) override;
};
template <typename Info_t>
class hxSpell_Transmutate_c : public hxSpell_TransmutateBase_c {
 public:
  explicit hxSpell_Transmutate_c(rpgSpellInfo_c* info) : hxSpell_TransmutateBase_c(info) {}
};

// Usable on a target below its maximum health (MAX_HP); the caster is not looked at. No target,
// or one without role-playing data, is not usable.
class hxSpell_SkillCat_Heal_c : public hxSpell_c {
 public:
  explicit hxSpell_SkillCat_Heal_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  bool IsUsableOn(NPC_c* caster, NPC_c* target) const override;
};
class hxSpell_Tel_TearOfEva_c : public hxSpell_SkillCat_Heal_c {
 public:
  using hxSpell_SkillCat_Heal_c::hxSpell_SkillCat_Heal_c;
};
class hxSpell_Tel_MassHeal_c : public hxSpell_SkillCat_Heal_c {
 public:
  using hxSpell_SkillCat_Heal_c::hxSpell_SkillCat_Heal_c;
};

// The heals of Eva: usable on a wounded target, or on one that carries the poison's effect.
class hxSpell_EvaHealBase_c : public hxSpell_c {
 public:
  explicit hxSpell_EvaHealBase_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  bool IsUsableOn(NPC_c* caster, NPC_c* target) const override;
};
class hxSpell_Water_KissOfEva_c : public hxSpell_EvaHealBase_c {
 public:
  using hxSpell_EvaHealBase_c::hxSpell_EvaHealBase_c;
};
class hxSpell_Tel_EvasPraying_c : public hxSpell_EvaHealBase_c {
 public:
  using hxSpell_EvaHealBase_c::hxSpell_EvaHealBase_c;
};

// Usable on a dead target that is the caster or no enemy of it (without a caster, on any dead
// target).
class hxSpell_Tel_Resurect_c : public hxSpell_c {
 public:
  explicit hxSpell_Tel_Resurect_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  bool IsUsableOn(NPC_c* caster, NPC_c* target) const override;
};
