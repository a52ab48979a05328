// PerceptionCrowdWords.cpp -- the "Perception" words of the crowd and sight terms. Only the two
// visibility words clamp their weight and cosines to 0..1; the others keep the weight as given.
#include "ai/PerceptionCrowd.h"
#include "ai/PerceptionWordSupport.h"

namespace {
// Lets Lua scripts make the crowd and sight terms. g_PerceptionCrowdWords maps each script name to
// a function that reads its arguments from the Lua stack and constructs one term. Shared templates
// fix the argument pattern and the term's class; apart from PerceptionItemInRange, which runs its
// steps by hand, they all end in WordBuild with a type string, an error message and a callable
// that makes the term. The functions keep no state between calls.
constexpr float kDefaultItemRange = 7.0f;
constexpr float kHeightMargin = 0.1f;

float N(lua_State* state, int index) { return ai::WordNumber(state, index); }

// A weight, then a range only when exactly one more number follows; other extras are ignored.
int PerceptionItemInRange(lua_State* state) {
  const char* message = "Perception_ItemInRange: error";
  const int count = lua_gettop(state);
  // lua_type is strict, so a numeric string such as "1" is refused as a weight. WordDefinition
  // comes last and is asked only once the arguments fit.
  if (count < 1 || lua_type(state, 1) != LUA_TNUMBER || !ai::WordDefinition(state))
    return ai::WordFail(state, message);
  // Extra arguments fall back to the default without an error: (0.5, 12) gives a range of 12,
  // while (0.5, 12, 1) and (0.5, "12") both give 7.
  const float range = count == 2 && lua_type(state, 2) == LUA_TNUMBER ? N(state, 2) : kDefaultItemRange;
  if (!ai::WordAttach(state, new (std::nothrow) ai::PerceptionItemInRange_c(N(state, 1), range)))
    return ai::WordFail(state, message);
  return ai::WordAnswer(state, true);
}

template <typename Term_t>
int ThreeNumbers(lua_State* state, const char* message) {
  // The lambda reads the Lua stack when it is called, not here, so the arguments must still sit at
  // indices 1 to 3 by then.
  return ai::WordBuild(state, "nnn", message,
                       [state] { return new (std::nothrow) Term_t(N(state, 1), N(state, 2), N(state, 3)); });
}

// The offset is added to the second number before the term sees it. Only the above-ground word
// passes one: a script height of 2 is stored as a threshold of 2.1.
template <typename Term_t>
int TwoNumbers(lua_State* state, const char* message, float offset = 0.0f) {
  return ai::WordBuild(state, "nn", message, [state, offset] {
    return new (std::nothrow) Term_t(N(state, 1), N(state, 2) + offset);
  });
}

// The sight words tell wrong arguments first ("... args error"), then the word's error.
template <typename Make_t>
int SightWord(lua_State* state, const char* types, const char* argsMessage, const char* message,
              Make_t&& make) {
  // Checked here ahead of WordBuild so that wrong arguments produce both messages; a failure
  // inside WordBuild has only the second one to give. Both calls take the same type string and so
  // ask for the same arguments.
  if (!ai::WordArgsAre(state, types)) {
    ai::WordReport(state, argsMessage);
    return ai::WordFail(state, message);
  }
  return ai::WordBuild(state, types, message, make);
}

// All three numbers are clamped: (1.5, -0.2, 0.8) makes a term of weight 1, low 0 and high 0.8. A
// cosine of 0 is a right angle, so a script cannot set a ramp that starts behind the observer.
template <typename Term_t>
int VisibilityWord(lua_State* state, const char* argsMessage, const char* message) {
  return SightWord(state, "nnn", argsMessage, message, [state] {
    return new (std::nothrow) Term_t(ai::ClampedWeight(N(state, 1)), ai::ClampedWeight(N(state, 2)),
                                     ai::ClampedWeight(N(state, 3)));
  });
}

template <typename Term_t>
int SeenWord(lua_State* state, const char* argsMessage, const char* message) {
  return SightWord(state, "n", argsMessage, message,
                   [state] { return new (std::nothrow) Term_t(N(state, 1)); });
}

int PerceptionCharactersEnemyNear(lua_State* state) {
  return ThreeNumbers<ai::PerceptionCharactersEnemyNear_c>(state, "Perception_CharactersEnemyNear: error");
}
int PerceptionCharactersEnemiesNum(lua_State* state) {
  return ThreeNumbers<ai::PerceptionCharactersEnemyNum_c>(state, "Perception_CharactersEnemyNum args error");
}
int PerceptionCharactersFriendsNear(lua_State* state) {
  return TwoNumbers<ai::PerceptionCharactersFriendsNear_c>(state, "Perception_CharactersFriendsNear: error");
}
int PerceptionCharactersFriendsStrategyNear(lua_State* state) {
  return TwoNumbers<ai::PerceptionCharactersFriendsStrategyNear_c>(
      state, "Perception_CharactersFriendsStrategyNear: error");
}
int PerceptionSelfFriendsStrategyNear(lua_State* state) {
  return TwoNumbers<ai::PerceptionSelfFriendsStrategyNear_c>(state,
                                                             "Perception_SelfFriendsStrategyNear: error");
}
int PerceptionCharacterAboveGround(lua_State* state) {
  return TwoNumbers<ai::PerceptionCharacterAboveGround_c>(state, "Perception_CharacterAboveGround: error",
                                                          kHeightMargin);
}
int PerceptionCharacterVisibility(lua_State* state) {
  return VisibilityWord<ai::PerceptionCharacterVisibility_c>(
      state, "Perception_CharacterVisibility args error", "Perception_CharacterVisibility error");
}
int PerceptionOwnVisibility(lua_State* state) {
  return VisibilityWord<ai::PerceptionSelfVisibility_c>(state, "Perception_OwnVisibility args error",
                                                        "Perception_OwnVisibility error");
}
int PerceptionCharacterSeen(lua_State* state) {
  return SeenWord<ai::PerceptionCharacterSeen_c>(state, "Perception_CharacterSeen args error",
                                                 "Perception_CharacterSeen error");
}
int PerceptionSelfSeen(lua_State* state) {
  return SeenWord<ai::PerceptionSelfSeen_c>(state, "Perception_SelfSeen args error",
                                            "Perception_SelfSeen error");
}
}  // namespace

// The null pair marks the end for whoever walks the table, so new words go above it. The header's
// extern declaration gives this const array external linkage; without it the array would be local
// to this file.
const luaL_Reg g_PerceptionCrowdWords[] = {
    {"ItemInRange", PerceptionItemInRange},
    {"CharactersEnemyNear", PerceptionCharactersEnemyNear},
    {"CharactersEnemiesNum", PerceptionCharactersEnemiesNum},
    {"CharactersFriendsNear", PerceptionCharactersFriendsNear},
    {"CharactersFriendsStrategyNear", PerceptionCharactersFriendsStrategyNear},
    {"SelfFriendsStrategyNear", PerceptionSelfFriendsStrategyNear},
    {"CharacterAboveGround", PerceptionCharacterAboveGround},
    {"CharacterVisibility", PerceptionCharacterVisibility},
    {"OwnVisibility", PerceptionOwnVisibility},
    {"CharacterSeen", PerceptionCharacterSeen},
    {"SelfSeen", PerceptionSelfSeen},
    {nullptr, nullptr},
};
