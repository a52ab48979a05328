// BehaviorPentagrams.h -- the timed stances of pentagram scenes: the character stands for a time
// (Protection, PetersGate), or places one spell on the ground near its enemy or near itself after
// a delay (DemonWeb, DemonWebSelf) and keeps the behaviour for the rest of the time.
//
// Each counts the time of its own updates and finishes once it exceeds the duration; a negative
// duration (the default) finishes on the first update. Protection's time is never reset: once a
// run passed its duration, later runs finish as soon as the character stands still. Main thread
// only.
#pragma once
#include <cstdint>

#include "ai/BehaviorBase.h"

struct luaL_Reg;
class hxSpell_c;

namespace ai {
class BehaviorPentagramProtection_c : public Behavior_c {
 public:
  BehaviorPentagramProtection_c(double duration, double second)
      : Behavior_c("PentagramProtection"), m_dDuration(duration), m_dSecond(second) {}
  BehaviorPentagramProtection_c(const BehaviorPentagramProtection_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorPentagramProtection_c(*this); }
  // Stops the character.
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  double m_dDuration;
  double m_dSecond;  // kept from the word, of no effect
  double m_dElapsed = 0.0;
};

class BehaviorPentagramPetersGate_c : public Behavior_c {
 public:
  explicit BehaviorPentagramPetersGate_c(double duration)
      : Behavior_c("PentagramPetersGate"), m_dDuration(duration) {}
  BehaviorPentagramPetersGate_c(const BehaviorPentagramPetersGate_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorPentagramPetersGate_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  double m_dDuration;
  double m_dElapsed = 0.0;
};

// The teleport skill (page 0, index 0) cast once per run at a free spot within the spread around
// the character, after the delay (a negative delay never casts).
class BehaviorPentagramDemonWebSelf_c : public Behavior_c {
 public:
  BehaviorPentagramDemonWebSelf_c(double duration, double delay, float spread)
      : Behavior_c("PentagramDemonWebSelf"), m_dDuration(duration), m_dDelay(delay), m_fSpread(spread) {}
  BehaviorPentagramDemonWebSelf_c(const BehaviorPentagramDemonWebSelf_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorPentagramDemonWebSelf_c(*this); }
  bool Start(AIContext* context) override;
  // While the spell cannot be cast now, a due cast keeps the behaviour running past its duration;
  // an update whose free-spot search fails casts nothing and tries again.
  bool Update(double dt, AIContext* context) override;

  double m_dDuration;
  double m_dDelay;
  float m_fSpread;
  double m_dElapsed = 0.0;
  bool m_bCast = false;
};

// The spell cast once per run, on the first update past the delay with a target (the selected one,
// else the nearest enemy), at a free spot for the target where it stands (the spot itself when
// none is free); the cast waits while the rules refuse it.
class BehaviorPentagramDemonWeb_c : public Behavior_c {
 public:
  BehaviorPentagramDemonWeb_c(double duration, const char* spell, double delay);
  BehaviorPentagramDemonWeb_c(const BehaviorPentagramDemonWeb_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorPentagramDemonWeb_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  hxSpell_c* m_pSpell = nullptr;
  double m_dDelay;
  double m_dDuration;
  double m_dElapsed = 0.0;
  bool m_bCast = false;
};
}  // namespace ai

// "PentagramProtection", "PentagramDemonWeb", "PentagramDemonWebSelf", "PentagramPetersGate";
// ends with a null name.
extern const luaL_Reg g_BehaviorPentagramWords[];
