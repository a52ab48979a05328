// rpgSpellProjectiles.h -- the server behaviours of the spells that hit through something flying:
// magic missiles, rays, spheres, gusts, the fighter's shots and the ranged weapon attacks. On the
// server such a spell only launches a projectile or stunt of its member's class bound to the cast;
// the managing client flies it and reports the hit, which the projectile turns into the spell's
// damage (spells/rpgProjectile.h).
//
// The projectile spells deal the spell's instant damage; the ranged weapons deal the weapon form
// (spells/rpgWeaponDamage.h).
#pragma once
#include "spells/ServerSpellMembers.h"
#include "spells/rpgSpell.h"
#include "spells/rpgWeaponDamage.h"

class GameServer_c;
class rpgProjectile_c;

// Launch: a projectile of the member's class for the cast's game server, placed at the cast's
// position, bound to the cast and added to the cast's world, which holds it. True (a cast without
// a world launches nothing).
class rpgProjectileSpell_c : public rpgInstantDamageRangeSpell_c {
 public:
  using rpgInstantDamageRangeSpell_c::rpgInstantDamageRangeSpell_c;
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  virtual rpgProjectile_c* NewProjectile(GameServer_c* server) const = 0;
};

template <class Projectile>
class rpgProjectileSpellOf_T : public rpgProjectileSpell_c {
 public:
  using rpgProjectileSpell_c::rpgProjectileSpell_c;
  rpgProjectile_c* NewProjectile(GameServer_c* server) const override { return new Projectile(server); }
};
template <class Info, class Projectile>
using rpgSpell_Projectile_Damage_c = rpgSpellOver_T<rpgProjectileSpellOf_T<Projectile>, Info>;

// A ranged weapon attack; addsOwnDamage: the bow and the spear add the archer's own damage.
template <class Projectile, bool addsOwnDamage>
class rpgRangedWeaponSpellOf_T : public rpgProjectileSpellOf_T<Projectile> {
 public:
  using rpgProjectileSpellOf_T<Projectile>::rpgProjectileSpellOf_T;
  bool ComputeDamage(rpgCharacter_c* caster, int32_t, float, rpgDamageRange_t& range) override {
    return RpgRangedWeaponDamage(caster, range, addsOwnDamage);
  }
};
template <class Info, class Projectile, int n>
using rpgSpell_Weapon_Ranged_c = rpgSpellOver_T<rpgRangedWeaponSpellOf_T<Projectile, n == 1>, Info>;

class rpgProjectile_Damage_c;
class rpgProjectile_DamageAndFreeze_c;
class rpgProjectile_DamageAndStun_c;
class rpgProjectile_Attach_c;

// Launched like the projectile damage spells.
class rpgSpell_Tel_ClaimThePast_c : public rpgProjectileSpell_c {
 public:
  using rpgProjectileSpell_c::rpgProjectileSpell_c;
  rpgProjectile_c* NewProjectile(GameServer_c* server) const override;
  // Over a running world, each damage type the spell deals at the character's learned level adds
  // that damage to the type's loss.
  bool ModifyClaimedLoss(rpgCharacter_c* character, const GameServerWorld_c* object, float* loss) override;
};

// Its arrow may freeze what it hits (rpgProjectile_DamageAndFreeze_c).
class rpgSpell_Water_FreezingArrow_c : public rpgProjectileSpell_c {
 public:
  using rpgProjectileSpell_c::rpgProjectileSpell_c;
  rpgProjectile_c* NewProjectile(GameServer_c* server) const override;
};

// Its shot may stun what it hits (rpgProjectile_DamageAndStun_c).
class rpgSpell_SkillFighter_StunShot : public rpgProjectileSpell_c {
 public:
  using rpgProjectileSpell_c::rpgProjectileSpell_c;
  rpgProjectile_c* NewProjectile(GameServer_c* server) const override;
};

// Its projectile hits and then attaches the cast (rpgProjectile_Attach_c), whose effect is a
// damage over time of the cast's world.
class rpgSpell_Air_BreathlessPain_c : public rpgProjectileSpell_c {
 public:
  using rpgProjectileSpell_c::rpgProjectileSpell_c;
  rpgProjectile_c* NewProjectile(GameServer_c* server) const override;
  rpgAttachedCast_c* CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c* character) override;
};
