// hxSpellAreas.h -- the client spell types that strike an area: the instant area spells (and the
// melee strikes built on them), whose touch effects play on the target and every living enemy
// near the caster, and the storms, whose touch effects stand at the target for the spell's
// duration with a plain attached effect of the cast at the target point. The damage is the
// server's.
//
// Main thread only.
#pragma once
#include <cstdint>

#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellInfoWater.h"
#include "spells/hxSpell.h"

// At most this many actors around the caster are looked at.
constexpr int32_t kAreaActorsMost = 128;

// Apply: the cast and touch effects, then, with a target, a cast and its caster, the touch effects
// on every actor within the radius of the cast's spell at the level around the caster that is a
// living enemy of the caster and not the target. The bit of the "actor" class is looked up at the
// first Apply that finds the class (the classes are made after the spells are registered) and
// kept by the instance from then on.
class hxSpell_AreaTouchBase_c : public hxSpell_c {
 public:
  explicit hxSpell_AreaTouchBase_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override;

  uint32_t m_uActorBit = 0;  // 0 until looked up
};

template <typename Info_t>
class hxSpell_AreaInstantDamage_c : public hxSpell_AreaTouchBase_c {
 public:
  explicit hxSpell_AreaInstantDamage_c(rpgSpellInfo_c* info) : hxSpell_AreaTouchBase_c(info) {}
};

// Apply: the cast effects; each of the first five "effect_touch" names spawned at the target's
// position (the target point without a target) for the spell's duration at the level times the
// effect coefficient of the cast's time of day (at least 0); then a plain attached effect of the
// cast at the target point, in the current world. No touch effects play on the target.
class hxSpell_StormBase_c : public hxSpell_c {
 public:
  explicit hxSpell_StormBase_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override;
  void PlayTouchEffects(hxCast_c* cast, SceneObject_c* target) override {}
};

template <typename Info_t, typename Attached_t>
class hxSpell_Ranged_Area_Damage_c : public hxSpell_StormBase_c {
 public:
  explicit hxSpell_Ranged_Area_Damage_c(rpgSpellInfo_c* info) : hxSpell_StormBase_c(info) {}
};

class hxSpell_Water_IceStorm_c
    : public hxSpell_Ranged_Area_Damage_c<rpgSpellInfo_water_ice_storm_c, hxAttachedCast_c> {
 public:
  using hxSpell_Ranged_Area_Damage_c::hxSpell_Ranged_Area_Damage_c;
};
class hxSpell_Fire_Storm_c
    : public hxSpell_Ranged_Area_Damage_c<rpgSpellInfo_fire_storm_c, hxAttachedCast_c> {
 public:
  using hxSpell_Ranged_Area_Damage_c::hxSpell_Ranged_Area_Damage_c;
};
class hxSpell_Victor_Ultima_c
    : public hxSpell_Ranged_Area_Damage_c<rpgSpellInfo_victor_ultima_c, hxAttachedCast_c> {
 public:
  using hxSpell_Ranged_Area_Damage_c::hxSpell_Ranged_Area_Damage_c;
};
class hxSpell_Earth_StoneRain_c
    : public hxSpell_Ranged_Area_Damage_c<rpgSpellInfo_Earth_StoneRain_c, hxAttachedCast_c> {
 public:
  using hxSpell_Ranged_Area_Damage_c::hxSpell_Ranged_Area_Damage_c;
};
