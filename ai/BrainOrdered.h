// BrainOrdered.h -- what the one-by-one and the scripted brain share: a position in the behaviour
// list, whether the state there is done, and how the state at that position runs, stops and
// streams. Only the choice of the next state differs between the two.
#pragma once
#include "ai/Brain.h"

namespace ai {
class BrainOrdered_c : public Brain_c {
 public:
  explicit BrainOrdered_c(const char* name) : Brain_c(name) {}

  // Stops the current state unless it is done; back to before the first state.
  void Reset(AIContext* context) override;
  // Finished once the position is past the last behaviour; otherwise runs the current state
  // (a state whose priority fell to 0 or below is done), stops it when done, else ticks it and
  // its parent.
  bool RunStep(double dt, AIContext* context) override;
  // Prepares the current state's parent and the current state.
  void Sense(AIContext* context) override;
  // Restore: the saved state counts as done, so the brain goes on with the one after it.
  void StackState(int32_t* value, bool restore) override;
  // Only the current state.
  int32_t ListPriorities(AIContext* context, BrainPriority_t* list, int32_t capacity) override;
  Behavior_c* GetCurrent() const override;
  // The base state, then Index (4 bytes) and Done (1 byte).
  bool Serialize(Serializeable_c* stream) override;

  int32_t m_iIndex = -1;
  uint8_t m_bDone = 0;

 protected:
  BrainOrdered_c(const BrainOrdered_c& other) = default;
  // Prepares the behaviour at the position and starts it unless its priority is 0; true when it
  // started.
  bool TryCurrent(AIContext* context);
};
}  // namespace ai
