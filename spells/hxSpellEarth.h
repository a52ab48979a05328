// hxSpellEarth.h -- the earth quake and the stone spire on the client: the quake shakes the ground
// around its caster and the camera by the player's distance from it; the spire bursts at its
// target's feet and tosses the target into the air.
//
// The quake state (centre and radius) is one for all quakes: each quake cast while a camera exists
// overwrites it and the shake curve reads it whenever the camera samples its shake. Main thread
// only.
#pragma once
#include "platform/d3dx/D3DXMath.h"
#include "spells/SpellInfoEarth.h"
#include "spells/hxSpell.h"

class NPC_c;
class SceneObject_c;
class hxCast_c;

// Where the last quake shook the camera from, and how far it reaches.
struct EarthQuakeShake_t {
  D3DXVECTOR4 m_vCentre{0.0f, 0.0f, 0.0f, 1.0f};
  float m_fRadius = 0.0f;
};
extern EarthQuakeShake_t g_EarthQuakeShake;

// The camera shake of a quake: 0 without an active party character or a current camera, or for a
// character farther from the quake centre than its radius; else 50 / (d + 1), d the distance from
// the camera's eye to the character.
float EarthQuakeShakeCurve();

class hxSpell_EarthQuakeBase_c : public hxSpell_c {
 public:
  explicit hxSpell_EarthQuakeBase_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  // The cast and touch effects; the ground quakes at the caster (a trap's at the cast position);
  // with a current camera the quake state takes that centre and the spell's radius at the cast's
  // level, and the camera shakes 1.6 for a second along the quake's curve.
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override;
  // A bare quake effect: the target is not kept and nothing plays.
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character) override;

  // The ground wave: its starting strength, distance factor, phase rate and strength change.
  static constexpr float kStrength = 0.8f;
  static constexpr float kDistanceFactor = 2.0f;
  static constexpr float kPhaseRate = 43.0f;
  static constexpr float kStrengthChange = -1.4f;
  // The camera's shake.
  static constexpr float kShakeSeconds = 1.0f;
  static constexpr float kShakeAmplitude = 1.6f;
};

template <typename Info_t>
class hxSpell_Earth_EarthQuake_c : public hxSpell_EarthQuakeBase_c {
 public:
  explicit hxSpell_Earth_EarthQuake_c(rpgSpellInfo_c* info) : hxSpell_EarthQuakeBase_c(info) {}
};

class hxSpell_StoneSpireBase_c : public hxSpell_c {
 public:
  explicit hxSpell_StoneSpireBase_c(rpgSpellInfo_c* info) : hxSpell_c(info) {}
  // Nothing touches at the cast: the spire bursts when its effect is made.
  void PlayTouchEffects(hxCast_c* cast, SceneObject_c* target) override {}
  // The first five touch effects at the target's position (free in the world), then a tosser that
  // holds the target 2 seconds, throws it up at 8 units a second under a gravity of 19.6 and plays
  // the hold's animation; it neither holds nor throws (hold 0) a target in the air, one with no
  // ground within 2 units below it, or none.
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character) override;

  static constexpr double kHoldSeconds = 2.0;
  static constexpr double kTossTimer = 1.0;
  static constexpr float kTossSpeed = 8.0f;
  static constexpr float kGravity = 19.6f;
  static constexpr float kGroundReach = 2.0f;
};

template <typename Info_t>
class hxSpell_Earth_StoneSpire_c : public hxSpell_StoneSpireBase_c {
 public:
  explicit hxSpell_Earth_StoneSpire_c(rpgSpellInfo_c* info) : hxSpell_StoneSpireBase_c(info) {}
};

// Whether the character stands on the ground with ground below it: its on-ground flag and a
// segment 2 units down through the collision world (its own collision left out) that hits.
bool SpireTargetGrounded(NPC_c* character);
