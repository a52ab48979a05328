// BrainFuzzy.h -- the fuzzy brain: each think step makes the behaviour of the highest priority
// current, with hysteresis (a switch waits out a delay drawn when the current one started, and a
// rival must beat it by more than 10 per cent); a refused start tries the next best at once.
#pragma once
#include "ai/Brain.h"

namespace ai {
class BrainFuzzy_c : public Brain_c {
 public:
  explicit BrainFuzzy_c(const char* name, bool repeat = false) : Brain_c(name), m_bRepeat(repeat ? 1 : 0) {}

  // Stops the current behaviour and lets go of it (also when the stop is refused).
  void Reset(AIContext* context) override;
  // Runs the current behaviour; when it has not finished, ticks every inherited and own
  // behaviour. A repeating brain never finishes: it resets and restarts instead.
  bool RunStep(double dt, AIContext* context) override;
  bool Think(double dt, AIContext* context) override;
  // Prepares every inherited and own behaviour.
  void Sense(AIContext* context) override;
  // The others by priority from high to low, the current one in front.
  int32_t ListPriorities(AIContext* context, BrainPriority_t* list, int32_t capacity) override;
  // The copy has no current behaviour: the original's points into the original's list.
  Brain_c* CloneKind() const override;
  Behavior_c* GetCurrent() const override { return m_pCurrent; }
  // The base state, then Elapsed and DrawnSwitchDelay (4 bytes each).
  bool Serialize(Serializeable_c* stream) override;
  // The base, then the current behaviour's display name (empty for none, 255 characters at most).
  bool Write(Serializeable_c* stream) override;
  // The base, then the name: a name that is not empty makes the behaviour it finds current (null
  // when none); an empty one leaves the current behaviour as it is.
  bool Read(Serializeable_c* stream) override;

  // Makes the behaviour current and draws its switch delay from "BrainRandom".
  void SetCurrent(Behavior_c* behavior);

  Behavior_c* m_pCurrent = nullptr;  // one of the brain's own behaviours
  float m_fBrainSwitchDelay = 0.0f;
  float m_fElapsed = 0.0f;
  float m_fDrawnSwitchDelay = 0.0f;
  uint8_t m_bRepeat = 0;

 protected:
  BrainFuzzy_c(const BrainFuzzy_c& other) = default;
};
}  // namespace ai
