// BehaviorTimedSpells.h -- the timed behaviours named after area spells, used in staged scenes:
// each holds its character for its duration after its cast; the circle of light also casts the
// owner's selected spell at the owner's own position, once, at the start of that time.
//
// A negative duration (the default) finishes the behaviour in its first update. The last breath
// and the water sphere make no cast, so their time never runs: with a duration of 0 or more they
// end only when the brain stops them. Main thread only.
#pragma once
#include "ai/BehaviorBase.h"
#include "platform/d3dx/D3DXMath.h"

struct luaL_Reg;

namespace ai {
class BehaviorTimedSpell_c : public Behavior_c {
 public:
  BehaviorTimedSpell_c(const char* name, double duration) : Behavior_c(name), m_dDuration(duration) {}
  BehaviorTimedSpell_c(const BehaviorTimedSpell_c&) = default;
  // Each run starts afresh: no cast, no time.
  bool Start(AIContext* context) override;
  // The time counts from the cast; finished once it passed the duration.
  bool Update(double dt, AIContext* context) override;

  bool m_bCast = false;
  double m_dDuration;
  double m_dElapsed = 0.0;
  D3DXVECTOR4 m_vCastPoint{0.0f, 0.0f, 0.0f, 0.0f};
};

class BehaviorPentagramLastBreath_c : public BehaviorTimedSpell_c {
 public:
  explicit BehaviorPentagramLastBreath_c(double duration) : BehaviorTimedSpell_c("PentagramLastBreath", duration) {}
  BehaviorPentagramLastBreath_c(const BehaviorPentagramLastBreath_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorPentagramLastBreath_c(*this); }
  // With no target selected, the actors are gathered (once per sense step).
  void SelectDefaultTarget(AIContext* context) override;
};

class BehaviorWaterSphere_c : public BehaviorTimedSpell_c {
 public:
  explicit BehaviorWaterSphere_c(double duration) : BehaviorTimedSpell_c("WaterSphere", duration) {}
  BehaviorWaterSphere_c(const BehaviorWaterSphere_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorWaterSphere_c(*this); }
};

class BehaviorCircleOfLight_c : public BehaviorTimedSpell_c {
 public:
  explicit BehaviorCircleOfLight_c(double duration) : BehaviorTimedSpell_c("CircleOfLight", duration) {}
  BehaviorCircleOfLight_c(const BehaviorCircleOfLight_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorCircleOfLight_c(*this); }
  // Until its cast: the selected spell is cast at the owner's position once the rules let it
  // (no selected spell: never); the time counts from the next update on.
  bool Update(double dt, AIContext* context) override;
};
}  // namespace ai

// "PentagramLastBreath", "WaterSphere", "CircleOfLight"; ends with a null name.
extern const luaL_Reg g_BehaviorTimedSpellWords[];
