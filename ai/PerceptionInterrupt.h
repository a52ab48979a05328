// PerceptionInterrupt.h -- the interrupt terms: on one kind of event they hand the event to
// another brain of the owner and make that brain the running one, at once, without waiting for a
// think step.
//
// They add nothing to their behaviour's priority (weight 0, a reading of 1) and choose no target.
// Because the named brain hears the event first, its own hit, cry and cast memories are set when
// it starts to think. The fan-out keeps one event from reaching a brain twice, so an interrupt
// naming its own brain, or a ring of them, ends. Main thread only.
#pragma once
#include "ai/Brain.h"
#include "ai/Perception.h"
#include "core/String.h"

namespace ai {
// Finds the owner's brain of the name (none: nothing more), passes it the event with the same
// context and notice, then switches the owner to it (on top: nothing; lower: the levels above
// popped; absent: pushed).
void InterruptToBrain(AIContext* context, const char* brain, BrainNotice_t event,
                      const CharacterBrainNotice_t& notice);

class PerceptionInterrupt_c : public Perception_c {
 public:
  explicit PerceptionInterrupt_c(const char* brain) : Perception_c(0.0f), m_szBrain(brain ? brain : "") {}
  PerceptionInterrupt_c(const PerceptionInterrupt_c&) = default;

  String_T<32> m_szBrain;
};

class PerceptionInterrupt_AlertCry_c : public PerceptionInterrupt_c {
 public:
  using PerceptionInterrupt_c::PerceptionInterrupt_c;
  Perception_c* Clone() const override { return new PerceptionInterrupt_AlertCry_c(*this); }
  void OnCry(AIContext* context, const CharacterBrainNotice_t& notice) override {
    InterruptToBrain(context, m_szBrain.Get(), BRAIN_NOTICE_CRY, notice);
  }
};

class PerceptionInterrupt_AlertGenerator_c : public PerceptionInterrupt_c {
 public:
  using PerceptionInterrupt_c::PerceptionInterrupt_c;
  Perception_c* Clone() const override { return new PerceptionInterrupt_AlertGenerator_c(*this); }
  void OnGeneratorAlert(AIContext* context, const CharacterBrainNotice_t& notice) override {
    InterruptToBrain(context, m_szBrain.Get(), BRAIN_NOTICE_GENERATOR_ALERT, notice);
  }
};

class PerceptionInterrupt_ContainerHit_c : public PerceptionInterrupt_c {
 public:
  using PerceptionInterrupt_c::PerceptionInterrupt_c;
  Perception_c* Clone() const override { return new PerceptionInterrupt_ContainerHit_c(*this); }
  void OnContainerHit(AIContext* context, const CharacterBrainNotice_t& notice) override {
    InterruptToBrain(context, m_szBrain.Get(), BRAIN_NOTICE_CONTAINER_HIT, notice);
  }
};

class PerceptionInterrupt_Damage_c : public PerceptionInterrupt_c {
 public:
  using PerceptionInterrupt_c::PerceptionInterrupt_c;
  Perception_c* Clone() const override { return new PerceptionInterrupt_Damage_c(*this); }
  void OnHit(AIContext* context, const CharacterBrainNotice_t& notice) override {
    InterruptToBrain(context, m_szBrain.Get(), BRAIN_NOTICE_DAMAGE, notice);
  }
};

class PerceptionInterrupt_CastReceived_c : public PerceptionInterrupt_c {
 public:
  using PerceptionInterrupt_c::PerceptionInterrupt_c;
  Perception_c* Clone() const override { return new PerceptionInterrupt_CastReceived_c(*this); }
  void OnCastReceived(AIContext* context, const CharacterBrainNotice_t& notice) override {
    InterruptToBrain(context, m_szBrain.Get(), BRAIN_NOTICE_CAST_RECEIVED, notice);
  }
};
}  // namespace ai

// The "Perception" words of the interrupts ("InterruptOnAlertCry" ... "InterruptOnContainerHit"),
// ending with a null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionInterruptWords[];
