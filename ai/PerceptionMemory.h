// PerceptionMemory.h -- the event memories and timers: a cry heard, a fight nearby, a click, a
// hit, a spell cast at the owner, a command of the player, a spell the owner just used; and
// periodic or delayed signals.
//
// An event restarts a countdown; the fading forms read how much of it is left, the Trigger forms
// only whether anything is. Timers run on the Update every term gets once per brain run. Times
// are seconds. Durations, rises, falls and periods of 0 or less never divide: a memory of no
// duration reads 0, a rise or fall of none is a step at its edge, a timer of no period stays at
// phase 0. No term streams its state. Main thread only.
#pragma once
#include "ai/Perception.h"
#include "core/String.h"

namespace ai {
constexpr float kMemoryTimeConstant = 0.125f;

// The event memories by kind: which hooks restart them and how they read.
enum MemoryKind_t : int32_t {
  MEMORY_CRY_ALERT,
  MEMORY_GENERATOR_ALERT,
  MEMORY_CRY,
  MEMORY_CRY_TRIGGER,
  MEMORY_COMBAT,
  MEMORY_COMBAT_TRIGGER,
  MEMORY_CLICK,
  MEMORY_CLICK_TRIGGER,
  MEMORY_HIT,
  MEMORY_HIT_TRIGGER,
  MEMORY_CAST_RECEIVED,
  MEMORY_CAST_RECEIVED_TRIGGER,
};

// An event memory: every event of its hooks restarts the full duration.
class PerceptionMemory_c : public Perception_c {
 public:
  PerceptionMemory_c(float weight, double duration, MemoryKind_t kind)
      : Perception_c(weight), m_dDuration(duration), m_eKind(kind) {}
  PerceptionMemory_c(const PerceptionMemory_c&) = default;

  void Update(double dt, AIContext* context) override;
  void Reset() override { m_dRemaining = 0.0; }
  // Hit and cast memories forget when their behaviour stops; the others keep their memory.
  void OnBehaviorStop() override;
  Perception_c* Clone() const override { return new PerceptionMemory_c(*this); }
  void OnCry(AIContext*, const CharacterBrainNotice_t&) override;
  void OnGeneratorAlert(AIContext*, const CharacterBrainNotice_t&) override;
  void OnCombat(AIContext*, const CharacterBrainNotice_t&) override;
  void OnClick(AIContext*, const CharacterBrainNotice_t&) override;
  void OnHit(AIContext*, const CharacterBrainNotice_t&) override;
  void OnCastReceived(AIContext*, const CharacterBrainNotice_t&) override;
  float Evaluate(AIContext* context) override;

  double m_dRemaining = 0.0;
  double m_dDuration;
  MemoryKind_t m_eKind;

 private:
  void Restart(MemoryKind_t a, MemoryKind_t b, MemoryKind_t c = MEMORY_CRY);
};

template <MemoryKind_t Kind>
class PerceptionMemory_T : public PerceptionMemory_c {
 public:
  PerceptionMemory_T(float weight, double duration) : PerceptionMemory_c(weight, duration, Kind) {}
  Perception_c* Clone() const override { return new PerceptionMemory_T(*this); }
};
using PerceptionCryAlert_c = PerceptionMemory_T<MEMORY_CRY_ALERT>;
using PerceptionGeneratorAlert_c = PerceptionMemory_T<MEMORY_GENERATOR_ALERT>;
using PerceptionCry_c = PerceptionMemory_T<MEMORY_CRY>;
using PerceptionCryTrigger_c = PerceptionMemory_T<MEMORY_CRY_TRIGGER>;
using PerceptionCombat_c = PerceptionMemory_T<MEMORY_COMBAT>;
using PerceptionCombatTrigger_c = PerceptionMemory_T<MEMORY_COMBAT_TRIGGER>;
using PerceptionClick_c = PerceptionMemory_T<MEMORY_CLICK>;
using PerceptionClickTrigger_c = PerceptionMemory_T<MEMORY_CLICK_TRIGGER>;
using PerceptionHit_c = PerceptionMemory_T<MEMORY_HIT>;
using PerceptionHitTrigger_c = PerceptionMemory_T<MEMORY_HIT_TRIGGER>;
using PerceptionCastReceived_c = PerceptionMemory_T<MEMORY_CAST_RECEIVED>;
using PerceptionCastReceivedTrigger_c = PerceptionMemory_T<MEMORY_CAST_RECEIVED_TRIGGER>;

// A command of the player (the notice's first value: the command flag): holds while the flag is
// true and for Duration seconds after it turned false; a received cast may end that time.
class Perception_UserCommand_c : public PerceptionBinary_c {
 public:
  Perception_UserCommand_c(float weight, float duration, bool resetOnCast)
      : PerceptionBinary_c(weight, kMemoryTimeConstant), m_bResetOnCast(resetOnCast), m_fDuration(duration) {}
  void Update(double dt, AIContext* context) override;
  void Reset() override;
  void OnBehaviorStop() override { Reset(); }
  Perception_c* Clone() const override { return new Perception_UserCommand_c(*this); }
  void OnUserCommand(AIContext*, const CharacterBrainNotice_t& notice) override;
  void OnCastReceived(AIContext*, const CharacterBrainNotice_t&) override;
  bool Test(AIContext*) override { return m_dRemaining > 0.0 || m_bActive; }

  bool m_bActive = false;
  bool m_bResetOnCast;
  float m_fDuration;
  double m_dRemaining = 0.0;
};

class PerceptionUserCommandTrigger_c : public PerceptionBinary_c {
 public:
  PerceptionUserCommandTrigger_c(float weight, double duration)
      : PerceptionBinary_c(weight, kMemoryTimeConstant), m_dDuration(duration) {}
  void Update(double dt, AIContext* context) override;
  void Reset() override;
  Perception_c* Clone() const override { return new PerceptionUserCommandTrigger_c(*this); }
  void OnUserCommand(AIContext*, const CharacterBrainNotice_t& notice) override;
  bool Test(AIContext*) override { return m_dRemaining > 0.0 || m_bActive; }

  bool m_bActive = false;
  double m_dDuration;
  double m_dRemaining = 0.0;
};

// A ramp up over the rise time after the owner used the spell (any spell for an empty name), then
// down over the fall time. The use's notice names the spell by its information (m_pRecord, an
// rpgSpellInfo_c); its tech name compares exactly.
class PerceptionAfterUseSpell_c : public Perception_c {
 public:
  PerceptionAfterUseSpell_c(float weight, double rise, double fall, const char* spell);
  void Update(double dt, AIContext*) override { m_dElapsed += dt; }
  void Reset() override { m_dElapsed = LongAgo(); }
  Perception_c* Clone() const override { return new PerceptionAfterUseSpell_c(*this); }
  void OnSpellUsed(AIContext*, const CharacterBrainNotice_t& notice) override;
  float Evaluate(AIContext* context) override;
  double LongAgo() const { return 2.0 * (m_dRiseTime + m_dFallTime); }

  double m_dRiseTime;
  double m_dFallTime;
  String_T<64> m_szSpellName;
  double m_dElapsed;
};

// The per-term number 0..255 of the Timer's and the Strobe's start phase: spread over the terms in
// the order they are built (clones keep their prototype's), so a replay of the same scripts repeats.
uint32_t PerceptionPhaseNumber();

// 1 at the start of each period, falling to 0 over the fall time, 0 until the last rise time of
// the period, over which it climbs back to 1.
class PerceptionTimer_c : public Perception_c {
 public:
  PerceptionTimer_c(float weight, double rise, double fall, double period, bool randomPhase);
  void Update(double dt, AIContext*) override;
  void Reset() override {
    if (!m_bRandomPhase) m_dPhase = 0.0;
  }
  Perception_c* Clone() const override { return new PerceptionTimer_c(*this); }
  float Evaluate(AIContext* context) override;

  double m_dRiseTime;
  double m_dFallTime;
  double m_dPeriod;
  bool m_bRandomPhase;
  double m_dPhase;
};

// True once its countdown has run out, until its behaviour stops, which starts the next interval.
class PerceptionStrobe_c : public PerceptionBinary_c {
 public:
  PerceptionStrobe_c(float weight, double interval, double initialDelay);
  void Update(double dt, AIContext* context) override;
  void OnBehaviorStop() override;
  Perception_c* Clone() const override { return new PerceptionStrobe_c(*this); }
  bool Test(AIContext*) override { return m_dRemaining == 0.0; }

  double m_dInterval;
  double m_dInitialDelay;
  double m_dRemaining;
};

// False for Delay seconds, true for the following Window seconds, then false until its behaviour
// starts again after the countdown ended.
class PerceptionActionTime_c : public PerceptionBinary_c {
 public:
  PerceptionActionTime_c(float weight, double delay, double window)
      : PerceptionBinary_c(weight, kMemoryTimeConstant),
        m_dDelay(delay),
        m_dWindow(window),
        m_dRemaining(delay + window) {}
  void Update(double dt, AIContext* context) override;
  void OnBehaviorStart() override {
    if (m_dRemaining == 0.0) m_dRemaining = m_dDelay + m_dWindow;
  }
  Perception_c* Clone() const override { return new PerceptionActionTime_c(*this); }
  bool Test(AIContext*) override { return m_dRemaining != 0.0 && m_dRemaining < m_dWindow; }

  double m_dDelay;
  double m_dWindow;
  double m_dRemaining;
};
}  // namespace ai

// The "Perception" words of the event memories and timers ("CryAlert" ... "ActionTime"), ending
// with a null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionMemoryWords[];
