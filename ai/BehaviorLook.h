// BehaviorLook.h -- the behaviours that change how a character looks or what the player sees:
// play an animation (for everyone, or on this client alone), play an effect between two
// characters, shake the camera, fade, set the transparency, scale, hide from the minimap and
// dissolve.
//
// What every client must see goes to the server as a request, sent only for an owner simulated
// here (the transparency's from any client); the local forms act on this client alone. Main
// thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorBase.h"
#include "core/String.h"

struct luaL_Reg;

namespace ai {
// The distance within which a camera shake reaches the party's active character.
constexpr float kCameraShakeRadius = 16.0f;
// Render flag bit: not shown on the minimap.
constexpr uint32_t kRenderHiddenOnMinimap = 0x1000;

class BehaviorPlayAnimation_c : public Behavior_c {
 public:
  // A name of four characters is the code; any other warns and leaves none (it never starts).
  BehaviorPlayAnimation_c(const char* animation, bool flagA, bool flagB, bool turnFirst, float speed,
                          const char* name = "PlayAnimation");
  BehaviorPlayAnimation_c(const BehaviorPlayAnimation_c&) = default;
  void OnAnimationStarted(AIContext*, const CharacterBrainNotice_t&) override {
    if (m_bRequested) m_bStarted = true;
  }
  void OnAnimationEnded(AIContext*, const CharacterBrainNotice_t&) override {
    m_bFinished = true, m_bStarted = m_bRequested = false;
  }
  Behavior_c* Clone() const override { return new BehaviorPlayAnimation_c(*this); }
  // Refused without a code and, asking at once, for a busy owner.
  bool Start(AIContext* context) override;
  // Refused while the animation or the turn before it runs.
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  float GetWeight(AIContext* context) override;

  // The animation asked for: of the server, or on the owner here.
  virtual void Play(NPC_c* owner);
  // Whether the owner may not start it now.
  virtual bool Busy(NPC_c* owner) const;

  uint32_t m_uAnimCode = 0;
  bool m_bFlagA;
  bool m_bFlagB;
  bool m_bTurnFirst;
  float m_fSpeed;
  bool m_bTurning = false;
  bool m_bRequested = false;
  bool m_bStarted = false;
  bool m_bFinished = false;
};

// Plays on the owner here, with no busy test.
class BehaviorPlayAnimationLocal_c : public BehaviorPlayAnimation_c {
 public:
  BehaviorPlayAnimationLocal_c(const char* animation, bool flagA, bool flagB, bool turnFirst, float speed)
      : BehaviorPlayAnimation_c(animation, flagA, flagB, turnFirst, speed, "PlayAnimationLocal") {}
  BehaviorPlayAnimationLocal_c(const BehaviorPlayAnimationLocal_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorPlayAnimationLocal_c(*this); }
  void Play(NPC_c* owner) override;
  bool Busy(NPC_c*) const override { return false; }
};

class BehaviorSetMinimapVisibility_c : public Behavior_c {
 public:
  explicit BehaviorSetMinimapVisibility_c(bool visible) : Behavior_c("SetMinimapVisibility"), m_bVisible(visible) {}
  BehaviorSetMinimapVisibility_c(const BehaviorSetMinimapVisibility_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorSetMinimapVisibility_c(*this); }
  bool Update(double dt, AIContext* context) override;
  float GetWeight(AIContext* context) override;

  bool m_bVisible;
};

class BehaviorScaleCharacter_c : public Behavior_c {
 public:
  explicit BehaviorScaleCharacter_c(float scale) : Behavior_c("ScaleCharacter"), m_fScale(scale) {}
  BehaviorScaleCharacter_c(const BehaviorScaleCharacter_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorScaleCharacter_c(*this); }
  bool Update(double dt, AIContext* context) override;
  float GetWeight(AIContext* context) override;

  float m_fScale;
};

// The effect from the owner on the Target: asked of the server, or played here (local).
class BehaviorPlayEffect_c : public Behavior_c {
 public:
  BehaviorPlayEffect_c(const char* effect, bool local)
      : Behavior_c(local ? "PlayEffectLocal" : "PlayEffect"), m_szEffectName(effect), m_bLocal(local) {}
  BehaviorPlayEffect_c(const BehaviorPlayEffect_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorPlayEffect_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double, AIContext*) override { return true; }

  String_T<32> m_szEffectName;
  bool m_bLocal;
};

// Finished once the shake came back from the server, shaking the camera when the party's active
// character stands within the radius of the owner.
class BehaviorCameraShake_c : public Behavior_c {
 public:
  BehaviorCameraShake_c(float amplitude, float second)
      : Behavior_c("CameraShake"), m_fAmplitude(amplitude), m_fSecond(second) {}
  BehaviorCameraShake_c(const BehaviorCameraShake_c&) = default;
  void OnCameraShake(AIContext* context, const CharacterBrainNotice_t& notice) override;
  Behavior_c* Clone() const override { return new BehaviorCameraShake_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double, AIContext*) override { return m_bDone; }

  float m_fAmplitude;
  float m_fSecond;  // kept, read nowhere
  bool m_bDone = true;
};

class BehaviorFade_c : public Behavior_c {
 public:
  BehaviorFade_c(float from, float to, double time, bool wait)
      : Behavior_c("Fade"), m_fFrom(from), m_fTo(to), m_dTime(time), m_bWait(wait) {}
  BehaviorFade_c(const BehaviorFade_c&) = default;
  void OnMotionEventC(AIContext*, const CharacterBrainNotice_t&) override { m_bWaiting = false; }
  Behavior_c* Clone() const override { return new BehaviorFade_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext*) override { return !(m_bWaiting = false); }
  bool Update(double, AIContext*) override { return !m_bWaiting; }
  float GetWeight(AIContext*) override { return m_bWaiting ? 0.0f : 1.0f; }

  float m_fFrom;
  float m_fTo;
  double m_dTime;
  bool m_bWait;
  bool m_bWaiting = false;
};

class BehaviorSetTransparency_c : public Behavior_c {
 public:
  // A value outside 0..1 is clamped with a warning.
  BehaviorSetTransparency_c(float value, double time, bool local);
  BehaviorSetTransparency_c(const BehaviorSetTransparency_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorSetTransparency_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double, AIContext*) override { return true; }

  float m_fTransparency;
  double m_dTime;
  bool m_bLocal;
};

// Asks the server to remove the owner; never finishes by itself.
class BehaviorDissolve_c : public Behavior_c {
 public:
  BehaviorDissolve_c() : Behavior_c("Dissolve") {}
  BehaviorDissolve_c(const BehaviorDissolve_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorDissolve_c(*this); }
  bool Start(AIContext* context) override;
};
}  // namespace ai

// "PlayAnimation", "PlayAnimationLocal", "SetMinimapVisibility", "ScaleCharacter", "PlayEffect",
// "PlayEffectLocal", "CameraShake", "Fade", "SetTransparency", "Dissolve"; ends with a null name.
extern const luaL_Reg g_BehaviorLookWords[];
