// rpgAttachedCast.h -- the lasting part of a spell on the server (the object class
// "server_attachedcast"): a poison, a freeze, a protection, a rain of stones over an area. It keeps
// its cast record, a sphere, the seconds it has left and the characters it is bound to.
//
// An effect is made by its spell's behaviour (CreateAttachedCast) or by an area spell's Apply, is
// begun with its cast, and lives in its world's class list, whose update runs Update each frame
// with a reference held. Its bindings are records of the world's pool (objects/rpgCastIntersects.h);
// the effect and each bound character keep the head of their list. Destroy ends the effect: it
// may run while callers hold references (they keep the object, not its bindings) and runs once.
// The game server's attached-effect table files it under its id from construction to destruction
// (the table holds no reference). Main thread only.
#pragma once
#include <cstdint>
#include <limits>

#include "collision/BoundingVolumes.h"
#include "objects/ServerMapObjects.h"
#include "objects/rpgCastIntersects.h"
#include "platform/d3dx/D3DXMath.h"

class GameServer_c;
class ServerWorld_c;
struct rpgManaCost_t;
class rpgCast_c;
class rpgCharacter_c;
class rpgSpell_c;

// The remaining duration of an effect that never runs out: the largest float.
constexpr double kAttachedCastUnlimited = static_cast<double>(std::numeric_limits<float>::max());
// The characters an area effect binds in one update at most.
constexpr int32_t kAttachedCastAreaQuery = 32;
// The spell flags the update reads: an area effect rebinds each frame; an effect of the other
// ends when its caster is dead.
constexpr uint32_t kSpellFlagArea = 0x80;
constexpr uint32_t kSpellFlagEndsWithCaster = 0x4000;

class rpgAttachedCast_c : public ServerObject_c {
 public:
  // Class "server_attachedcast", radius 0.5, nothing left, no cast; with a world, the world is
  // kept and the next id of its game server's attached-effect table becomes the effect's.
  explicit rpgAttachedCast_c(ServerWorld_c* world);

  // The sphere's centre follows the position.
  void OnTransformChanged() override;
  Serializer_c* GetSerializer() override;
  // The class update: Update with the step.
  bool Tick(double timeStep) override {
    Update(timeStep);
    return true;
  }
  // The last release frees the effect (the destructor unbinds it and releases its cast); a call
  // while references are held ends the effect, once: every bound character has its
  // effects-changed flag set and hears DETTACHED, the clients hear DESTROY, the spell's end
  // operation runs and the cast is released, its records go back to the pool and it leaves its
  // world.
  void Destroy() override;

  // The cast kept (a reference), the effect placed at its position, its radius the spell's when
  // above 0, its duration the spell's at the cast's level times the page's effect coefficient at
  // the cast's time of day, at least 0.
  void Begin(rpgCast_c* cast);
  // One frame: the caster checks, the area's bindings brought up to date, the over-time
  // operation for the first bound character, the countdown, the first character's death, and
  // OnTick.
  void Update(double timeStep);
  // The spell's hook of an effect on a character who begins another cast: false cancels it.
  bool CheckCast(rpgCast_c* newCast);
  // The spell's mana-cost hook of an effect on a caster: false cancels the cast.
  bool ModifyCastCost(rpgManaCost_t& cost);
  // NET_MSG_ATTACHED_CAST_PERFORM_ACTION to the playing clients of the cast's world.
  virtual void PerformAction(const D3DXVECTOR4& position, rpgCharacter_c* character);
  // The periodic action of the subclasses; nothing in the base.
  virtual void OnTick(double timeStep) {}
  // NET_MSG_ATTACHEDCAST_EXIT and _ENTER to the playing clients.
  virtual void OnCharacterLeft(rpgCharacter_c* character);
  virtual void OnCharacterEntered(rpgCharacter_c* character);
  // The first bound character, or null.
  rpgCharacter_c* GetFirstCharacter() const;
  int32_t GetBoundCount() const;
  // Binds the character with a record of the world's pool, marking its effects changed; false,
  // nothing bound, without a world or when the pool has no free record.
  bool Bind(rpgCharacter_c* character);
  // The spell of the cast, or null.
  rpgSpell_c* GetSpell() const;
  uint32_t GetSpellFlags() const;
  GameServer_c* GetServer() const { return m_pServer; }
  // The world it was made for (it is in its class list only between AddObject and its end).
  ServerWorld_c* GetHome() const { return m_pHome; }
  D3DXVECTOR4 GetPosition() const;
  // The class's saved body: the world, the cast, the id, the sphere and the remaining duration.
  // Reading into an effect of a game server does not file the id again.
  bool TransferBody(Serializeable_c& stream);

  double m_dRemaining = 0.0;  // seconds; kAttachedCastUnlimited never counts down
  int32_t m_iNetworkId = -1;
  rpgCastIntersect_t* m_pCastIntersects = nullptr;  // the bindings, walked by m_pNextAttached
  rpgCast_c* m_pCast = nullptr;                     // a reference
  BoundingSphere_t m_Sphere;
  uint8_t m_bAreaIndependent = 0;  // kept past the first bound character's death; not saved
  uint8_t m_bSpare = 0;
  uint8_t m_bEnded = 0;
  uint8_t m_bMoving = 0;  // carried to another world

  // The world the effect was made for or carried to; it is in that world's class list while
  // m_pWorld names it.
  void MoveHome(ServerWorld_c* world);

 protected:
  ~rpgAttachedCast_c() override;
  // Every bound character other than the caster that is an enemy of the caster and alive (every
  // living one for a cast without a caster) takes the hostile spell; the characters that took
  // it, each with a reference for the caller, in binding order (at most max).
  int32_t HostilePass(rpgCharacter_c** hit, int32_t max);

 protected:
  void SendToWorld(const void* record, int32_t mask);

 private:
  void UpdateHeld(double timeStep);
  void UpdateArea();

  ServerWorld_c* m_pHome = nullptr;
  GameServer_c* m_pServer = nullptr;
};

// The periodic effects: a period of countdown between two actions, the first one period after
// the effect began. Stone rain, quake and the storm keep no more than this in a save.
class rpgAC_Periodic_c : public rpgAttachedCast_c {
 public:
  using rpgAttachedCast_c::rpgAttachedCast_c;
  void OnTick(double timeStep) override;
  virtual void Act() = 0;

  double m_dLastTime = 0.0;
  double m_dPeriod = 1.0;
};

// The stone-rain kind: each period every bound enemy is hit.
class rpgAC_Earth_StoneRain_c : public rpgAC_Periodic_c {
 public:
  using rpgAC_Periodic_c::rpgAC_Periodic_c;
  Serializer_c* GetSerializer() override;
  void Act() override;
};

// The earthquake: the stone rain's hits, then the quake's action at the caster (at the effect
// itself for a cast without a caster).
class rpgAC_Earth_Quake_c : public rpgAC_Periodic_c {
 public:
  using rpgAC_Periodic_c::rpgAC_Periodic_c;
  Serializer_c* GetSerializer() override;
  void Act() override;
};

// The storm of vengeance: the hits, then for each character still alive a knock-back, a freeze
// and a knock-down chance (no push for a cast without a caster).
class rpgAC_Victor_StormOfVengeance_c : public rpgAC_Periodic_c {
 public:
  using rpgAC_Periodic_c::rpgAC_Periodic_c;
  Serializer_c* GetSerializer() override;
  void Act() override;

 private:
  void StormChances(rpgCast_c* cast, rpgCharacter_c* character);
};

// Damage over time: a tick each second of countdown, the first tick only recording the start.
class rpgAC_DOTBase_c : public rpgAttachedCast_c {
 public:
  using rpgAttachedCast_c::rpgAttachedCast_c;
  void OnTick(double timeStep) override;
  virtual void HitOnce(rpgCharacter_c* character) = 0;

  double m_dLastTime = 0.0;
};

// The spell's delayed damage in its channel.
class rpgAC_DOT_c : public rpgAC_DOTBase_c {
 public:
  using rpgAC_DOTBase_c::rpgAC_DOTBase_c;
  Serializer_c* GetSerializer() override;
  void HitOnce(rpgCharacter_c* character) override;
};

// The fixed damage per tick the damage-over-time information carries (poison, bleeding).
class rpgAC_Unofficial_DOT_c : public rpgAC_DOTBase_c {
 public:
  using rpgAC_DOTBase_c::rpgAC_DOTBase_c;
  Serializer_c* GetSerializer() override;
  void HitOnce(rpgCharacter_c* character) override;
};

// Damage rising with the countdown to the whole health, as direct damage.
class rpgAC_Unofficial_Kill_c : public rpgAC_DOTBase_c {
 public:
  using rpgAC_DOTBase_c::rpgAC_DOTBase_c;
  Serializer_c* GetSerializer() override;
  void HitOnce(rpgCharacter_c* character) override;
};

// One toss of the first bound character, at the first tick.
class rpgAC_Tosser_c : public rpgAttachedCast_c {
 public:
  using rpgAttachedCast_c::rpgAttachedCast_c;
  Serializer_c* GetSerializer() override;
  void OnTick(double timeStep) override;

  uint8_t m_bTossPending = 1;
};

// The factory of the class's saved form (for the serializer's class checks).
Serializer_c* rpgAttachedCastSerializer();

// The push of a knock-back from one place to another: the level direction, 0.6 up, times the
// strength; straight up for two places at one spot.
D3DXVECTOR4 RpgKnockbackVector(const D3DXVECTOR4& from, const D3DXVECTOR4& to, float strength);
