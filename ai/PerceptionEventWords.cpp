// PerceptionEventWords.cpp -- the "Perception" words of the event, timer and random terms. Every
// word keeps its weight as given; names are cut to 31 characters.
#include <cstring>

#include "ai/PerceptionEvent.h"
#include "ai/PerceptionWordSupport.h"

namespace {
// Turns the arguments of each Lua word into one newly allocated perception term. Each function
// picks a type string and passes it to ai::WordBuild with an error message and a lambda, which
// reads the arguments by their index and constructs the term. The two templates serve the words
// whose arguments have the same shape. The table at the end ties the script names to these
// functions.
double Seconds(lua_State* state, int index) { return static_cast<double>(ai::WordNumber(state, index)); }

// A weight, a duration and a dialogue name, or the first two for any dialogue.
template <typename Term_t>
int DialogWord(lua_State* state, const char* message) {
  // One test decides both the signature and whether argument 3 is read, so the two cannot
  // disagree: (1, 5, "x") goes through as "nns", while (1, 5) goes through as "nn" and never
  // touches index 3.
  const bool named = ai::WordArgsAre(state, "nns");
  return ai::WordBuild(state, named ? "nns" : "nn", message, [state, named] {
    return new (std::nothrow)
        Term_t(ai::WordNumber(state, 1), Seconds(state, 2), named ? lua_tostring(state, 3) : "");
  });
}

template <typename Term_t>
int ContainerWord(lua_State* state, const char* message) {
  return ai::WordBuild(state, "nn", message, [state] {
    return new (std::nothrow) Term_t(ai::WordNumber(state, 1), Seconds(state, 2));
  });
}

int PerceptionAfterDialogBegin(lua_State* state) {
  return DialogWord<ai::PerceptionAfterDialogBegin_c>(state, "Perception_AfterDialogBegin: error");
}
int PerceptionAfterDialogEnd(lua_State* state) {
  return DialogWord<ai::PerceptionAfterDialogEnd_c>(state, "Perception_AfterDialogEnd: error");
}
int PerceptionContainerHit(lua_State* state) {
  return ContainerWord<ai::PerceptionContainerHit_c>(state, "Perception_ContainerHit: error");
}
int PerceptionContainerHitTrigger(lua_State* state) {
  return ContainerWord<ai::PerceptionContainerHitTrigger_c>(state, "Perception_ContainerHitTrigger: error");
}

int PerceptionAfterEvent(lua_State* state) {
  return ai::WordBuild(state, "nnns", "Perception_AfterEvent: error", [state] {
    // Two durations stand between the weight and the name here, so the name is argument 4; the
    // trigger form below takes one duration and has it at 3.
    return new (std::nothrow) ai::PerceptionAfterEvent_c(ai::WordNumber(state, 1), Seconds(state, 2),
                                                         Seconds(state, 3), lua_tostring(state, 4));
  });
}

int PerceptionAfterEventTrigger(lua_State* state) {
  return ai::WordBuild(state, "nns", "Perception_AfterEventTrigger: error", [state] {
    return new (std::nothrow) ai::PerceptionAfterEventTrigger_c(ai::WordNumber(state, 1), Seconds(state, 2),
                                                                lua_tostring(state, 3));
  });
}

// base, spread; then both re-roll flags; then the period.
int PerceptionRandom(lua_State* state) {
  // The longest form is tried first, and whatever matches neither long form goes to WordBuild as
  // "nn".
  const char* types = ai::WordArgsAre(state, "nnbbn")  ? "nnbbn"
                      : ai::WordArgsAre(state, "nnbb") ? "nnbb"
                                                       : "nn";
  return ai::WordBuild(state, types, "Perception_Random: error", [state, types] {
    // The signature has one letter per argument, so its length is the argument count: 5, 4 or 2.
    // The strings are literals, so the captured pointer stays valid.
    const size_t count = std::strlen(types);
    const bool onRestart = count >= 4 && lua_toboolean(state, 3) != 0;
    // The defaults differ when the flags are left out: the restart flag becomes false, but the
    // reset flag becomes true. The period falls back to 0.
    const bool onReset = count >= 4 ? lua_toboolean(state, 4) != 0 : true;
    return new (std::nothrow)
        ai::PerceptionRandom_c(ai::WordNumber(state, 1), ai::WordNumber(state, 2), onRestart, onReset,
                               count == 5 ? Seconds(state, 5) : 0.0);
  });
}

int PerceptionTimeIn(lua_State* state) {
  return ai::WordBuild(state, "nnn", "Perception_TimeIn: error", [state] {
    return new (std::nothrow)
        ai::PerceptionTimeIn_c(ai::WordNumber(state, 1), Seconds(state, 2), Seconds(state, 3));
  });
}
}  // namespace

// New words go before the null pair, which marks the end of the table.
const luaL_Reg g_PerceptionEventWords[] = {
    {"AfterDialogBegin", PerceptionAfterDialogBegin},
    {"AfterDialogEnd", PerceptionAfterDialogEnd},
    {"ContainerHit", PerceptionContainerHit},
    {"ContainerHitTrigger", PerceptionContainerHitTrigger},
    {"AfterEvent", PerceptionAfterEvent},
    {"AfterEventTrigger", PerceptionAfterEventTrigger},
    {"Random", PerceptionRandom},
    {"TimeIn", PerceptionTimeIn},
    {nullptr, nullptr},
};
