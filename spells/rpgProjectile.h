// rpgProjectile.h -- the server's projectiles (the object class "server_projectile"): what a
// projectile spell or a ranged weapon attack leaves in the world while the managing client flies
// its twin and reports its hits, fly-bys, produced casts and end.
//
// The server does not fly a projectile: it checks each report (the handlers of the projectile
// messages) and applies the hit's rules: damage, weapon hit rolls, explosions, poison and
// bleeding, knock-back and instant death; then the projectile leaves its world. A projectile is
// filed in its game server's projectile table from its construction to its destruction (the table
// holds no reference); the world's class list holds it. It holds a reference on its cast. The
// report operations keep the projectile alive while they run. Main thread only.
#pragma once
#include <cstdint>

#include "net/GameServerObjects.h"
#include "objects/ServerMapObjects.h"
#include "platform/d3dx/D3DXMath.h"

class GameServer_c;
class rpgCast_c;
class rpgCharacter_c;

// The characters an explosion hits at most.
constexpr int32_t kProjectileExplosionQuery = 32;

class rpgProjectile_c : public ServerObject_c, public GameServerProjectile_i {
 public:
  // Filed in the game server's projectile table under its next id (none without a server: a
  // projectile read from a save, whose id the table already holds); a unit box; no cast.
  explicit rpgProjectile_c(GameServer_c* server);

  // The managing client: the one that owns the cast's caster, else the one that manages the cast.
  int32_t GetManager() override { return m_iOwner; }
  int32_t GetWorld() override { return m_iWorld; }
  void Release() override { ServerObject_c::Release(); }
  // The reports of the managing client. A character that is not in the projectile's world is
  // none.
  void OnHit(GameServerCharacter_i* target, const D3DXVECTOR4& position) override;
  void Explode() override;
  void Vanish() override;
  void OnFlyBy(GameServerCharacter_i* target) override;
  void ProduceCast(GameServerCharacter_i* target, const D3DXVECTOR4& position, const D3DXVECTOR4& direction,
                   int32_t value) override;

  // The box keeps its size and is centred on the position.
  void OnTransformChanged() override;
  Serializer_c* GetSerializer() override;

  // The cast is kept (a reference); the owner becomes its caster's owning client, or without one
  // the client that manages the cast (RpgCastManagingClient), -1 for none.
  void SetCast(rpgCast_c* cast);
  // The base's hit: the hostile spell at the target; the projectile stays.
  virtual bool HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4& point);
  virtual bool FlyBy(rpgCharacter_c* character) { return true; }
  // The stunts' cast along their way; nothing for the others.
  virtual void ProduceCast(rpgCharacter_c* character, int32_t value, const D3DXVECTOR4& position,
                           const D3DXVECTOR4& point) {}
  // NET_MSG_PROJECTILE_DESTROY to the playing clients (loud, or quiet), then out of its world;
  // once. False.
  bool DestroyQuiet() { return End(false); }
  bool DestroyLoud() { return End(true); }

  // The poison of a weapon: none more on a target already poisoned (true); else the poison
  // spell's damage per tick (the amount times the page's effect coefficient at the cast's time of
  // day, cut to a whole number) and duration set in its shared information and a sub-cast of it
  // at the target. False without the spell or its information of the damage-over-time kind.
  static bool ApplyPoison(rpgCast_c* cast, rpgCharacter_c* target, float amount, float duration);

  // The saved body: the box, owner, id, cast, then the server object's part. Reading makes no
  // id of its own.
  bool TransferBody(Serializeable_c& stream);

  int32_t m_iNetworkId = -1;
  int32_t m_iOwner = -1;
  rpgCast_c* m_pCast = nullptr;  // a reference
  uint8_t m_bEnded = 0;

 protected:
  ~rpgProjectile_c() override;
  // The character of a report, when it is in the projectile's world.
  rpgCharacter_c* Reported(GameServerCharacter_i* character) const;
  bool End(bool loud);
  // Out of its world without a word to the clients (the hits that end a projectile).
  void Leave();

  GameServer_c* m_pServer = nullptr;
};

// A projectile that damages what it hits and then goes.
class rpgProjectile_Damage_c : public rpgProjectile_c {
 public:
  using rpgProjectile_c::rpgProjectile_c;
  Serializer_c* GetSerializer() override;
  // Nothing without a target (the projectile stays); else ApplyHit, AfterHit when it hit, and
  // the projectile leaves its world.
  bool HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  // The hostile spell at the target; false without one.
  virtual bool ApplyHit(rpgCharacter_c* target);
  virtual void AfterHit(rpgCharacter_c* target, const D3DXVECTOR4& point) {}
};

// The gust of wind: a knock-back chance after its hit.
class rpgProjectile_GustOfWind_c : public rpgProjectile_Damage_c {
 public:
  using rpgProjectile_Damage_c::rpgProjectile_Damage_c;
  Serializer_c* GetSerializer() override;
  void AfterHit(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// A ranged weapon's shot: the poison chance after its hit.
class rpgProjectileWeapon_Damage_c : public rpgProjectile_Damage_c {
 public:
  using rpgProjectile_Damage_c::rpgProjectile_Damage_c;
  Serializer_c* GetSerializer() override;
  void AfterHit(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
  // The weapon's own roll: its hit chance, then the rolled damage.
  bool ApplyHit(rpgCharacter_c* target) override;
};

// A bullet: the poison chance, then the bleeding chance.
class rpgProjectileWeaponBullet_Damage_c : public rpgProjectileWeapon_Damage_c {
 public:
  using rpgProjectileWeapon_Damage_c::rpgProjectileWeapon_Damage_c;
  Serializer_c* GetSerializer() override;
  void AfterHit(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// The soul eater: a chance of taking all the target's health.
class rpgProjectile_Tel_SoulEater_c : public rpgProjectile_c {
 public:
  using rpgProjectile_c::rpgProjectile_c;
  Serializer_c* GetSerializer() override;
  bool HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// An explosion at the hit point over the living enemies of the caster around it.
class rpgProjectile_ExplosiveDamage_c : public rpgProjectile_Damage_c {
 public:
  using rpgProjectile_Damage_c::rpgProjectile_Damage_c;
  Serializer_c* GetSerializer() override;
  bool HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

class rpgProjectileWeapon_ExplosiveDamage_c : public rpgProjectile_ExplosiveDamage_c {
 public:
  using rpgProjectile_ExplosiveDamage_c::rpgProjectile_ExplosiveDamage_c;
  Serializer_c* GetSerializer() override;
  void AfterHit(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// The freezing arrow's shot: a freeze chance after its hit. Saved as a damage projectile.
class rpgProjectile_DamageAndFreeze_c : public rpgProjectile_Damage_c {
 public:
  using rpgProjectile_Damage_c::rpgProjectile_Damage_c;
  void AfterHit(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// The stun shot: a stun chance after its hit. Saved as a damage projectile.
class rpgProjectile_DamageAndStun_c : public rpgProjectile_Damage_c {
 public:
  using rpgProjectile_Damage_c::rpgProjectile_Damage_c;
  void AfterHit(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// A projectile whose cast attaches to what it hits. Saved as a damage projectile.
class rpgProjectile_Attach_c : public rpgProjectile_Damage_c {
 public:
  using rpgProjectile_Damage_c::rpgProjectile_Damage_c;
  // A hostile hit of the cast, then the cast attaches to the target as its effect; whether it
  // attached.
  bool ApplyHit(rpgCharacter_c* target) override;
};

// The factory of the projectiles' base body.
Serializer_c* rpgProjectileSerializer();
