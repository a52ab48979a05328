// BrainOneByOne.h -- the one-by-one brain: its behaviours run in the order they were defined, each
// once, then the brain finishes; a state of priority 0, or one that refuses to start, is skipped.
#pragma once
#include "ai/BrainOrdered.h"

namespace ai {
class BrainOneByOne_c : public BrainOrdered_c {
 public:
  explicit BrainOneByOne_c(const char* name) : BrainOrdered_c(name) {}

  // Once the current state is done: the next state that starts; true when one did.
  bool Think(double dt, AIContext* context) override;
  Brain_c* CloneKind() const override { return new BrainOneByOne_c(*this); }

 protected:
  BrainOneByOne_c(const BrainOneByOne_c& other) = default;
};
}  // namespace ai
