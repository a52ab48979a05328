// hxProjectile.h -- the client's projectiles: scene objects of the class "hx_projectile" that fly
// under their velocity and acceleration, sweep their sphere through the collision world and
// report to the server what they met (a hit, the end of their life, characters flown past); the
// server's answers then play their effects and take them away.
//
// Each projectile takes the next id of the client's projectile table when it is made and is filed
// there under it (both sides make projectiles in the same order from the map's seeds); the id
// leaves the table when the projectile goes. The world it is added to holds it; a projectile made
// for a copy of a cast starts with its destroy sent, so it reports nothing. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/PointerArray.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/SceneSpotlitObject.h"

class NPC_c;
class Serializer_c;
class Serializeable_c;
class rpgSpellInfo_c;
struct ColHit_t;

class hxProjectile_c : public SceneSpotlitObject_c {
 public:
  // The class "hx_projectile" (or the class given), the next id of the projectile table, filed
  // there; the spell's information (not owned; none when null).
  explicit hxProjectile_c(const rpgSpellInfo_c* info, SceneObjectClass_c* objectClass = nullptr);
  // The id leaves the table; the caster is released.
  ~hxProjectile_c() override;

  void OnTransformChanged() override { SceneSpotlitObject_c::OnTransformChanged(); }
  // The class update: held for the step, Update.
  void UpdateInList(double timeStep) override;
  // Sweep, move, accelerate, the first frame's effects, the life, the world, the fly-bys.
  void Update(double timeStep) override;

  // The server's answers. The character may be none in each.
  // A hit: the touch effects on the character; the damage kinds then leave the world.
  virtual void OnHit(NPC_c* character, const D3DXVECTOR4& position, const D3DXVECTOR4& direction);
  // The end of its life, quiet or loud: it leaves the world.
  virtual void Vanish();
  virtual void Explode();
  // Nothing for projectiles.
  virtual void OnFlyBy(NPC_c* character) {}
  virtual void ProduceCast(NPC_c* character, int32_t value, const D3DXVECTOR4& position,
                           const D3DXVECTOR4& direction) {}
  // The first five of the spell's projectile effects ride on it.
  virtual void PlayProjectileEffects();
  // The first five of the spell's touch effects ride on the character.
  virtual void PlayHitEffects(NPC_c* character);

  // What a launch tells a projectile that flies its own way (the arrow keeps both for its flight):
  // the velocity, then the start point. The others ignore them.
  virtual void SetVelocity(const D3DXVECTOR4& velocity) {}
  virtual void SetStart(const D3DXVECTOR4& point) {}

  // The velocity becomes the direction normalised times the speed (a direction of no length is the
  // caster's forward axis, (0, 0, 1) without a caster) and the projectile stands at the start.
  void Launch(const D3DXVECTOR4& start, const D3DXVECTOR4& direction);
  // The caster (counted; none when null), whom the sweeps and fly-bys pass over.
  void SetCaster(NPC_c* caster);
  NPC_c* GetCaster() const { return m_pCaster; }
  const rpgSpellInfo_c* GetInfo() const { return m_pInfo; }
  D3DXVECTOR4 GetPosition() const;

  // The projectile body of the stored form: the label "hxProjectile_c" twice, the spell (its page
  // and index; -1 and -1 for none), the flags, sizes, life, motion, fly-by settings, network id
  // (a read one files the projectile under it), destroy flag, target kind, the flown-by ids (a
  // count, then the ids) and the spotlit part. A spell that does not resolve, a value that is no
  // number, an id that cannot be filed or more ids than the bytes left are the stream's error.
  bool TransferBody(Serializeable_c& stream);
  // The factory of the class's stored form.
  Serializer_c* GetSerializer() override;

  // The sweeps' collision classes: all but the sixth and the seventh.
  static uint32_t SweepClassMask();

  uint8_t m_bDestroySent = 0;
  int32_t m_iNetworkId = -1;
  D3DXVECTOR4 m_vAcceleration{0.0f, 0.0f, 0.0f, 0.0f};
  D3DXVECTOR4 m_vVelocity{0.0f, 0.0f, 0.0f, 0.0f};
  float m_fSpeed = 0.0f;
  float m_fRadius = 0.15f;
  float m_fFlyByRadius = 0.0f;
  BoundingBox_t m_Box;
  double m_dLife = 10.0;
  uint8_t m_bOrient = 0;
  uint8_t m_bFirstFrame = 1;
  uint8_t m_bFlyBy = 0;
  GrowArray_T<int32_t, 16> m_FlownBy;  // the network ids of characters reported flown past
  int32_t m_iTargetKind = 0;           // 0 lets every character be hit
  uint8_t m_bHitSent = 0;

 protected:
  // The hit test of a sweep hit: whether it ends the sweep (a hit reported, or nothing left to
  // report); a character the target kind passes over does not.
  bool HitTest(const ColHit_t& hit);
  // PROJECTILE_DESTROY to the server (once), loud or quiet.
  void SendDestroy(bool loud);
  // The projectile's own part of the reports: nothing once its destroy is sent.
  void SendFlyBys();
  // Leaves its world (the world lets go of it).
  void Remove();
  // The box re-centred on the position, keeping its size; the world re-files the projectile.
  void UpdateBoundsAndWorld();
  // The touch effects, then the hit-sent flag cleared: the base of every OnHit.
  void HitBase(NPC_c* character);
  // Whether the character may be hit by this projectile's caster under its target kind.
  bool Targets(NPC_c* character) const;

  const rpgSpellInfo_c* m_pInfo;
  NPC_c* m_pCaster = nullptr;
};

// A projectile that leaves the world when it hits.
class hxProjectile_Damage_c : public hxProjectile_c {
 public:
  using hxProjectile_c::hxProjectile_c;
  Serializer_c* GetSerializer() override;
  void OnHit(NPC_c* character, const D3DXVECTOR4& position, const D3DXVECTOR4& direction) override;
};

// A damage projectile whose hit bursts: the living enemies of its caster within the splash radius
// of the hit character show the touch effects too (up to 128).
class hxProjectileSplashDamage_c : public hxProjectile_c {
 public:
  // Speed 7.0, splash radius 0.
  explicit hxProjectileSplashDamage_c(const rpgSpellInfo_c* info);
  Serializer_c* GetSerializer() override;
  void OnHit(NPC_c* character, const D3DXVECTOR4& position, const D3DXVECTOR4& direction) override;

  float m_fSplashRadius = 0.0f;
};

// A grenade: a damage projectile whose touch effects play free in the world where it hit.
class hxProjectile_Weapon_Grenade_c : public hxProjectile_Damage_c {
 public:
  using hxProjectile_Damage_c::hxProjectile_Damage_c;
  void PlayHitEffects(NPC_c* character) override;
};

// While one lives, projectiles made take no id: a reader files each under the id it reads.
class ProjectileUnfiledScope_c {
 public:
  ProjectileUnfiledScope_c();
  ~ProjectileUnfiledScope_c();
  ProjectileUnfiledScope_c(const ProjectileUnfiledScope_c&) = delete;
  ProjectileUnfiledScope_c& operator=(const ProjectileUnfiledScope_c&) = delete;
  static bool Active();
};

// The class "actor" as a class mask of the current scene registry; 0 without it.
uint32_t ProjectileActorMask();
