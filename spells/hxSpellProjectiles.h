// hxSpellProjectiles.h -- the client spell types that fly one straight projectile from the caster
// toward the target: bolts, shards, missiles, bullets, shells, spears, grenades and arrows, and the
// fighter's shots that need a fitting weapon.
//
// Each Apply shows the cast effects (no touch effects: nothing has been hit yet) and puts the
// projectile into the current world, which holds it from then on; the behaviour keeps no
// reference. The projectile reports its hit unless another client manages the cast. Main thread
// only.
#pragma once
#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoWater.h"
#include "spells/SpellInfoWeapon.h"
#include "spells/hxProjectile.h"
#include "spells/hxSpell.h"
#include "spells/hxStunt.h"

class NPC_c;
class SceneObject_c;
class hxCast_c;

// The launch every straight shot shares; the projectile comes from the class.
//
// The projectile leaves the caster's attach point 1, else half the caster's box height above its
// position (a cast without a caster, a trap's, leaves the cast position and has no owner); it aims
// at half the target's box height above the target's position, else at the point; its speed is the
// spell's velocity at the cast's level (0 for another spell's cast); it lives the projectile life,
// never hits its caster and hits what the spell's target kind allows.
class hxSpell_StraightShot_c : public hxSpell_c {
 public:
  explicit hxSpell_StraightShot_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override;
  void PlayTouchEffects(hxCast_c* cast, SceneObject_c* target) override {}

  float m_fProjectileLife = 10.0f;  // seconds

 protected:
  // A new projectile for the spell's information, or null when none could be made.
  virtual hxProjectile_c* MakeProjectile() = 0;
};

template <typename Info_t, typename Projectile_t>
class hxSpell_Projectile_Damage_c : public hxSpell_StraightShot_c {
 public:
  explicit hxSpell_Projectile_Damage_c(rpgSpellInfo_c* info) : hxSpell_StraightShot_c(info) {}

 protected:
  hxProjectile_c* MakeProjectile() override { return new Projectile_t(m_pInfo); }
};

// The schools' damage shots, with no code of their own.
template <typename Info_t>
class hxSpell_Water_IceShards_c : public hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c> {
 public:
  using hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c>::hxSpell_Projectile_Damage_c;
};
template <typename Info_t>
class hxSpell_Water_FreezingArrow_c : public hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c> {
 public:
  using hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c>::hxSpell_Projectile_Damage_c;
};
template <typename Info_t>
class hxSpell_Fire_SpearingMissles_c : public hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c> {
 public:
  using hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c>::hxSpell_Projectile_Damage_c;
};
template <typename Info_t>
class hxSpell_Air_BreathlessPain_c : public hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c> {
 public:
  using hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c>::hxSpell_Projectile_Damage_c;
};
template <typename Info_t>
class hxSpell_Air_Hurricane_c : public hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c> {
 public:
  using hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c>::hxSpell_Projectile_Damage_c;
};
template <typename Info_t>
class hxSpell_Earth_BludgeoningRage_c : public hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c> {
 public:
  using hxSpell_Projectile_Damage_c<Info_t, hxProjectile_Damage_c>::hxSpell_Projectile_Damage_c;
};
class hxSpell_Tel_ClaimThePast_c
    : public hxSpell_Projectile_Damage_c<rpgSpellInfo_tel_claim_the_past_c, hxProjectile_Damage_c> {
 public:
  using hxSpell_Projectile_Damage_c::hxSpell_Projectile_Damage_c;
};
class hxSpell_Tel_SoulEater_c
    : public hxSpell_Projectile_Damage_c<rpgSpellInfo_tel_soul_eater_c, hxProjectile_Damage_c> {
 public:
  using hxSpell_Projectile_Damage_c::hxSpell_Projectile_Damage_c;
};

// A gun's shot is the damage shot itself.
template <typename Info_t, typename Projectile_t>
class hxSpell_Gun_c : public hxSpell_Projectile_Damage_c<Info_t, Projectile_t> {
 public:
  using hxSpell_Projectile_Damage_c<Info_t, Projectile_t>::hxSpell_Projectile_Damage_c;
};

// The grenade: its touch effects play free in the world where it hits.
class hxSpell_Grenade_c
    : public hxSpell_Projectile_Damage_c<rpgSpellInfo_Weapon_Grenade_c, hxProjectile_Weapon_Grenade_c> {
 public:
  using hxSpell_Projectile_Damage_c::hxSpell_Projectile_Damage_c;
};

// The weapon test of a shot: the spell's required item classes against the caster's first worn
// weapon (a mask of 0 passes; no weapon, or no caster, fails).
bool ShotWeaponFits(const hxSpell_c* spell, const NPC_c* caster);

// The fighter's shots with an arrow: usable only with a fitting weapon worn (no beast may do
// without one); the target is not looked at.
template <typename Info_t, typename Projectile_t>
class hxSpell_SuperShot_c : public hxSpell_Projectile_Damage_c<Info_t, Projectile_t> {
 public:
  using hxSpell_Projectile_Damage_c<Info_t, Projectile_t>::hxSpell_Projectile_Damage_c;
  bool IsUsableOn(NPC_c* caster, NPC_c* target) const override { return ShotWeaponFits(this, caster); }
};
