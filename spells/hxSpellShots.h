// hxSpellShots.h -- the client spell types that shoot: rays from the caster's hand to the target,
// spheres that fly through their targets and splash projectiles that burst on them. Each Apply
// shows the cast and puts the flying object into the current world, which holds it from then on;
// the object reports its hits (nothing for a copy of the cast).
//
// Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"
#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoCrow.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoWater.h"
#include "spells/hxSpell.h"

class NPC_c;
class SceneObject_c;
class hxCast_c;

// Where a shot at the target aims: the target's position raised by half the height of its
// bounding box; without a target, the point.
D3DXVECTOR4 ObjectAimPoint(NPC_c* target, const D3DXVECTOR4& point);
// The level of a cast for the spell type: the cast's own when it is a cast of that type, else 0.
float CastLevelFor(const hxCast_c* cast, const hxSpell_c* spell);
// The centre of the character's world bounding box (its body's, else its own box, else its
// position), w 1.
D3DXVECTOR4 CharacterBoxCentre(NPC_c* character);
// The world position of the character's attach point when it has a bone there; false without.
bool CharacterAttachPoint(NPC_c* character, int attach, D3DXVECTOR4* out);

// A ray from the caster's hand (attach point 5, else the middle of its box) to the middle of the
// target's box, shown by its two effects; nothing flies for a cast without a caster or a target.
class hxSpell_RayBase_c : public hxSpell_c {
 public:
  hxSpell_RayBase_c(rpgSpellInfo_c* info, const char* first, const char* second)
      : hxSpell_c(info), m_pszFirst(first), m_pszSecond(second) {}
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override;

  const char* m_pszFirst;
  const char* m_pszSecond;
};

template <typename Info_t>
class hxSpell_Ray_c : public hxSpell_RayBase_c {
 public:
  hxSpell_Ray_c(rpgSpellInfo_c* info, const char* first, const char* second)
      : hxSpell_RayBase_c(info, first, second) {}
};

class hxSpell_SkillCrow_NegativeEnergyRay_c : public hxSpell_Ray_c<rpgSpellInfo_crow_negative_energy_ray_c> {
 public:
  explicit hxSpell_SkillCrow_NegativeEnergyRay_c(rpgSpellInfo_c* info)
      : hxSpell_Ray_c(info, "MQ_ENERGY_RAY_0", "MQ_ENERGY_RAY_1") {}
};

// A sphere that flies through what it meets, from the caster's attach point 2 toward the target
// point at the spell's velocity of the level, for its lifetime.
class hxSpell_ThroughDamageBase_c : public hxSpell_c {
 public:
  explicit hxSpell_ThroughDamageBase_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override;

  float m_fLifetime = 10.0f;
};

template <typename Info_t, typename Projectile_t>
class hxSpell_Projectile_ThroughDamage_c : public hxSpell_ThroughDamageBase_c {
 public:
  explicit hxSpell_Projectile_ThroughDamage_c(rpgSpellInfo_c* info) : hxSpell_ThroughDamageBase_c(info) {}
};

class hxProjectile_Weapon_Bow_c;
class hxSpell_Fire_FlamingSphere_c
    : public hxSpell_Projectile_ThroughDamage_c<rpgSpellInfo_fire_flaming_sphere_c,
                                                hxProjectile_Weapon_Bow_c> {
 public:
  using hxSpell_Projectile_ThroughDamage_c::hxSpell_Projectile_ThroughDamage_c;
};

template <typename Info_t>
class hxSpell_Air_WindLance_c : public hxSpell_Projectile_ThroughDamage_c<Info_t, hxProjectile_Weapon_Bow_c> {
 public:
  explicit hxSpell_Air_WindLance_c(rpgSpellInfo_c* info)
      : hxSpell_Projectile_ThroughDamage_c<Info_t, hxProjectile_Weapon_Bow_c>(info) {}
};

// A projectile that bursts on its target with the spell's radius of the level: from the caster's
// attach point 1 for a cast no spell produced, else from the cast position, toward the target's
// aim point, at the spell's velocity of the level. No touch effects play at the cast.
class hxSpell_SplashBase_c : public hxSpell_c {
 public:
  explicit hxSpell_SplashBase_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override;
  void PlayTouchEffects(hxCast_c* cast, SceneObject_c* target) override {}
};

class hxProjectileSplashDamage_c;
template <typename Info_t, typename Projectile_t>
class hxSpell_Projectile_SplashDamage_c : public hxSpell_SplashBase_c {
 public:
  explicit hxSpell_Projectile_SplashDamage_c(rpgSpellInfo_c* info) : hxSpell_SplashBase_c(info) {}
};

template <typename Info_t>
class hxSpell_Fire_Ball_c : public hxSpell_SplashBase_c {
 public:
  explicit hxSpell_Fire_Ball_c(rpgSpellInfo_c* info) : hxSpell_SplashBase_c(info) {}
};
