// PerceptionMemoryWords.cpp -- the "Perception" words of the event memories and timers. Every
// word keeps its weight as given.
#include "ai/PerceptionMemory.h"
#include "ai/PerceptionWordSupport.h"

namespace {
// Turns script calls into perception terms. A word function checks its Lua arguments, allocates a
// term with the weight first and the times after it, and passes it to the shared ai::Word helpers,
// which attach it and produce the script's answer. Words with a fixed argument list go through one
// template or a single WordBuild call; those with optional arguments look at the stack first and
// pick a form. The table at the end ties the script names to these functions, which have internal
// linkage and are reached through it.
double Seconds(lua_State* state, int index) { return static_cast<double>(ai::WordNumber(state, index)); }

// Works for a term constructible from a float weight and a double duration. The lambda captures
// only the state, so the arguments must still sit at stack positions 1 and 2 when WordBuild runs
// it. With std::nothrow a failed allocation comes back as null instead of an exception crossing
// Lua's C frames.
template <typename Term_t>
int MemoryWord(lua_State* state, const char* message) {
  return ai::WordBuild(state, "nn", message, [state] {
    return new (std::nothrow) Term_t(ai::WordNumber(state, 1), Seconds(state, 2));
  });
}

// The click words tell a wrong argument from a word out of place, and say nothing when only
// attaching fails.
template <typename Term_t>
int ClickWord(lua_State* state, const char* argsMessage, const char* placeMessage) {
  // The arguments are tested before the place, so a call wrong in both ways reports argsMessage.
  if (!ai::WordArgsAre(state, "nn")) return ai::WordFail(state, argsMessage);
  if (!ai::WordDefinition(state)) return ai::WordFail(state, placeMessage);
  return ai::WordAnswer(
      state, ai::WordAttach(state, new (std::nothrow) Term_t(ai::WordNumber(state, 1), Seconds(state, 2))));
}

// The word is pasted into both the function name and the class name: Hit defines PerceptionHit,
// which builds ai::PerceptionHit_c. A new word therefore needs a class or alias of that form and
// its own row in the table below.
#define MEMORY_WORD(word, message) \
  int Perception##word(lua_State* state) { return MemoryWord<ai::Perception##word##_c>(state, message); }

// UserCommandTrigger is a class of its own, not a PerceptionMemory_T alias, but it fits here
// because its constructor also takes a weight and a duration.
MEMORY_WORD(CryAlert, "Perception_CryAlert: error")
MEMORY_WORD(GeneratorAlert, "Perception_GeneratorAlert: error")
MEMORY_WORD(Cry, "Perception_Cry: error")
MEMORY_WORD(CryTrigger, "Perception_CryTrigger: error")
MEMORY_WORD(Combat, "Perception_Combat: error")
MEMORY_WORD(CombatTrigger, "Perception_CombatTrigger: error")
MEMORY_WORD(Hit, "Perception_Hit: error")
MEMORY_WORD(HitTrigger, "Perception_HitTrigger: error")
MEMORY_WORD(CastReceived, "Perception_CastReceived: error")
MEMORY_WORD(CastReceivedTrigger, "Perception_CastReceivedTrigger: error")
MEMORY_WORD(UserCommandTrigger, "Perception_UserCommandTrigger: error")

int PerceptionClick(lua_State* state) {
  return ClickWord<ai::PerceptionClick_c>(state, "Perception_Click args error",
                                          "Perception_Click unexpected here");
}
int PerceptionClickTrigger(lua_State* state) {
  return ClickWord<ai::PerceptionClickTrigger_c>(state, "Perception_ClickTrigger args error",
                                                 "Perception_ClickTrigger unexpected here");
}

// A weight, then a duration and a reset-on-cast flag when they are given as such; other extra
// arguments are ignored.
int PerceptionUserCommand(lua_State* state) {
  const char* message = "Perception_UserCommand: error";
  const int count = lua_gettop(state);
  // lua_type tells a real number from a numeric string, so a weight given as "1" is refused.
  if (count < 1 || lua_type(state, 1) != LUA_TNUMBER || !ai::WordDefinition(state))
    return ai::WordFail(state, message);
  float duration = 0.0f;
  bool resetOnCast = false;
  // The count must match exactly for the extras to be used. (1, 2.5) gives 2.5 seconds and (1,
  // 2.5, true) adds the reset, but (1, 2.5, "x") matches neither branch and keeps 0 seconds and no
  // reset.
  if (count == 3 && lua_type(state, 2) == LUA_TNUMBER && lua_type(state, 3) == LUA_TBOOLEAN) {
    duration = ai::WordNumber(state, 2);
    resetOnCast = lua_toboolean(state, 3) != 0;
  } else if (count == 2 && lua_type(state, 2) == LUA_TNUMBER) {
    duration = ai::WordNumber(state, 2);
  }
  if (!ai::WordAttach(state, new (std::nothrow) ai::Perception_UserCommand_c(ai::WordNumber(state, 1),
                                                                             duration, resetOnCast)))
    return ai::WordFail(state, message);
  return ai::WordAnswer(state, true);
}

int PerceptionAfterUseSpell(lua_State* state) {
  return ai::WordBuild(state, "nnns", "Perception_AfterUseSpell: error", [state] {
    // The text from lua_tostring belongs to Lua and lasts only while the string is still
    // referenced there, so the term must hold the name in its own m_szSpellName and not the
    // pointer.
    return new (std::nothrow) ai::PerceptionAfterUseSpell_c(ai::WordNumber(state, 1), Seconds(state, 2),
                                                            Seconds(state, 3), lua_tostring(state, 4));
  });
}

int PerceptionTimer(lua_State* state) {
  // The longer form is tried first. Without the fifth argument the phase is random; an explicit
  // false is what makes the term's Reset return it to 0.
  const bool withPhase = ai::WordArgsAre(state, "nnnnb");
  if (!withPhase && !ai::WordArgsAre(state, "nnnn")) return ai::WordFail(state, "Perception_Timer: error");
  const bool randomPhase = withPhase ? lua_toboolean(state, 5) != 0 : true;
  return ai::WordBuild(state, withPhase ? "nnnnb" : "nnnn", "Perception_Timer: error", [state, randomPhase] {
    return new (std::nothrow) ai::PerceptionTimer_c(ai::WordNumber(state, 1), Seconds(state, 2),
                                                    Seconds(state, 3), Seconds(state, 4), randomPhase);
  });
}

int PerceptionStrobe(lua_State* state) {
  const bool withDelay = ai::WordArgsAre(state, "nnn");
  // Three arguments that are not all numbers fall back to the "nn" pattern, so WordBuild judges
  // them by the short form.
  return ai::WordBuild(state, withDelay ? "nnn" : "nn", "Perception_Strobe: error", [state, withDelay] {
    // The -1.0 marks a delay that was not given, which keeps it apart from an explicit delay of 0.
    return new (std::nothrow) ai::PerceptionStrobe_c(ai::WordNumber(state, 1), Seconds(state, 2),
                                                     withDelay ? Seconds(state, 3) : -1.0);
  });
}

int PerceptionActionTime(lua_State* state) {
  // The delay comes before the window, and the term counts down their sum. With (1, 2, 3) it
  // starts at 5 and tests true once less than 3 remains, so after 2 seconds, until it reaches 0.
  return ai::WordBuild(state, "nnn", "Perception_ActionTime: error", [state] {
    return new (std::nothrow)
        ai::PerceptionActionTime_c(ai::WordNumber(state, 1), Seconds(state, 2), Seconds(state, 3));
  });
}
}  // namespace

// The header's extern declaration gives this const array external linkage. The null pair must stay
// last, since readers find the end by it.
const luaL_Reg g_PerceptionMemoryWords[] = {
    {"CryAlert", PerceptionCryAlert},
    {"GeneratorAlert", PerceptionGeneratorAlert},
    {"Cry", PerceptionCry},
    {"CryTrigger", PerceptionCryTrigger},
    {"Combat", PerceptionCombat},
    {"CombatTrigger", PerceptionCombatTrigger},
    {"Click", PerceptionClick},
    {"ClickTrigger", PerceptionClickTrigger},
    {"Hit", PerceptionHit},
    {"HitTrigger", PerceptionHitTrigger},
    {"CastReceived", PerceptionCastReceived},
    {"CastReceivedTrigger", PerceptionCastReceivedTrigger},
    {"UserCommand", PerceptionUserCommand},
    {"UserCommandTrigger", PerceptionUserCommandTrigger},
    {"AfterUseSpell", PerceptionAfterUseSpell},
    {"Timer", PerceptionTimer},
    {"Strobe", PerceptionStrobe},
    {"ActionTime", PerceptionActionTime},
    {nullptr, nullptr},
};
