// BrainScripted.h -- the scripted brain: after each state is done, a global Lua function of the
// client's script system names the next state; without an answer it goes on with the next
// behaviour in order. It finishes once the position is past the last behaviour.
#pragma once
#include "ai/BrainOrdered.h"
#include "core/String.h"

class ScriptSystem_c;

namespace ai {
class BrainScripted_c : public BrainOrdered_c {
 public:
  // The function name is cut to 63 characters.
  BrainScripted_c(const char* name, const char* function)
      : BrainOrdered_c(name), m_szStateFunction(function) {}

  // Once the current state is done: asks the function for the next one and starts it. A step
  // ends after as many answers as the brain has behaviours: from then on the position moves on
  // one by one, so a function that keeps naming states that do not start cannot hold it.
  bool Think(double dt, AIContext* context) override;
  Brain_c* CloneKind() const override { return new BrainScripted_c(*this); }

  String_T<64> m_szStateFunction;

 protected:
  BrainScripted_c(const BrainScripted_c& other) = default;
};
}  // namespace ai

// Calls the global function of the script system with the character and the state's name; true
// with the name it answered (cut to 63 characters) when the function exists, the call raised no
// error and the answer is a string.
bool StateCall(ScriptSystem_c* scripts, const char* function, NPC_c* character, const char* state,
               String_T<64>* next);
