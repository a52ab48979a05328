// hxStunt.h -- the client's stunts: projectiles of the class "hx_stuntman" bound to their caster,
// the ray that strikes along a line at once, and the arrow that flies with a trail effect.
//
// Their reports go to the server as a projectile's do (a stunt whose destroy is sent, as a copy's
// is from the start, reports nothing). Main thread only.
#pragma once
#include <cstdint>

#include "spells/hxProjectile.h"

class SceneFx_c;

// A projectile that stands with its caster (at its local placement) until its life runs out; a
// stunt whose caster has gone stays where it is.
class hxStuntman_c : public hxProjectile_c {
 public:
  explicit hxStuntman_c(const rpgSpellInfo_c* info);
  Serializer_c* GetSerializer() override;
  // Follow the caster, the first frame's effects, the life.
  void Update(double timeStep) override;
  // The touch effects, then it leaves the world.
  void OnHit(NPC_c* character, const D3DXVECTOR4& position, const D3DXVECTOR4& direction) override;

  D3DXMATRIX m_Local;  // identity at first
  uint8_t m_bStuntFlag = 0;

 protected:
  // The projectile's first frame and life steps.
  void FirstFrameAndLife(double timeStep);
};

// A ray: on its first frame it casts its line 100 units from its start, reports each character
// the line meets up to the first thing that is none (at most 64) and draws its two effects along
// and at the end of the line; it then lives half a second.
class hxStunt_Ray_c : public hxStuntman_c {
 public:
  // The ray effect and the effect at its end (texts that outlive the stunt; none when null).
  hxStunt_Ray_c(const rpgSpellInfo_c* info, const char* rayEffect, const char* endEffect);
  Serializer_c* GetSerializer() override;
  // The start and the direction of the line.
  void SetRay(const D3DXVECTOR4& start, const D3DXVECTOR4& direction);
  // The ray strike.
  void PlayProjectileEffects() override;
  // The server's answer for a character the ray met: its touch effects.
  void ProduceCast(NPC_c* character, int32_t value, const D3DXVECTOR4& position,
                   const D3DXVECTOR4& direction) override;

  static constexpr float kLength = 100.0f;
  static constexpr int kMostStruck = 64;

  D3DXVECTOR4 m_vRayStart{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_vRay{0.0f, 0.0f, 0.0f, 0.0f};
  D3DXVECTOR4 m_vRayEnd{0.0f, 0.0f, 0.0f, 1.0f};  // where the strike's line ended
  const char* m_pszRayEffect;
  const char* m_pszEndEffect;
};

// An arrow: it leaves from where it is placed and flies by its velocity, its trail effect with
// it; the characters its path meets go to the hit test, passed over when it reports none.
class hxProjectile_Weapon_Bow_c : public hxStuntman_c {
 public:
  explicit hxProjectile_Weapon_Bow_c(const rpgSpellInfo_c* info);
  Serializer_c* GetSerializer() override;
  // A trail that has not finished fades out over 0.3 seconds.
  ~hxProjectile_Weapon_Bow_c() override;
  // The first frame and life steps, then the flight and its cast.
  void Update(double timeStep) override;
  // The trail stops, the touch effects play, the arrow leaves the world.
  void OnHit(NPC_c* character, const D3DXVECTOR4& position, const D3DXVECTOR4& direction) override;
  // The trail: the first of the spell's projectile effects, not repeating.
  void PlayProjectileEffects() override;
  void OnDelete() override;

  // The arrow's start, where it stands from now on, and its velocity.
  void SetStart(const D3DXVECTOR4& point) override;
  void SetVelocity(const D3DXVECTOR4& velocity) override;

  static constexpr double kTrailFade = 0.3;

  SceneFx_c* m_pTrail = nullptr;  // a reference held
  D3DXVECTOR4 m_vAim{0.0f, 0.0f, 0.0f, 0.0f};
  D3DXVECTOR4 m_vArrowVelocity{0.0f, 0.0f, 0.0f, 0.0f};

 private:
  // The trail let go: faded when it has not finished, released.
  void ReleaseTrail(bool fade);
};
