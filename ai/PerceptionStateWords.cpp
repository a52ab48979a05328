// PerceptionStateWords.cpp -- the "Perception" words of the state and spell terms, and
// "ControlLag", which tunes the lag of the two-state term attached last. Every word keeps its
// weight as given; spell names are looked up when the term is made.
#include "ai/BehaviorBase.h"
#include "ai/PerceptionState.h"
#include "ai/PerceptionWordSupport.h"
#include "core/FloatToInt.h"

namespace {
// Reads one argument as a float. Call it after the types have been checked, because lua_tonumber
// gives 0 for a value it cannot convert, and that would pass as a real weight.
float N(lua_State* state, int index) { return ai::WordNumber(state, index); }

// The four plain words tell wrong arguments from a word out of place.
template <typename Make_t>
int PlainWord(lua_State* state, const char* types, const char* argsMessage, const char* placeMessage,
              Make_t&& make) {
  // The types are tested first, so a wrong argument outside a behaviour still reports argsMessage.
  // The match is exact: for "n", the string "5" is refused although Lua could convert it, and so
  // is an extra argument.
  if (!ai::WordArgsAre(state, types)) return ai::WordFail(state, argsMessage);
  if (!ai::WordDefinition(state)) return ai::WordFail(state, placeMessage);
  // make runs only after both checks, so a refused call allocates nothing. A failed allocation or
  // a refused attach also ends with placeMessage, and WordFail then clears the pending operators.
  if (!ai::WordAttach(state, make())) return ai::WordFail(state, placeMessage);
  return ai::WordAnswer(state, true);
}

template <typename Term_t>
int QuestionWord(lua_State* state, const char* argsMessage, const char* placeMessage) {
  return PlainWord(state, "n", argsMessage, placeMessage,
                   [state] { return new (std::nothrow) Term_t(N(state, 1)); });
}

int PerceptionIsSelf(lua_State* state) {
  return QuestionWord<ai::PerceptionIsSelf_c>(state, "Perception_IsSelf: args error",
                                              "Perception_IsSelf: unexpected here");
}
int PerceptionIsAlive(lua_State* state) {
  return QuestionWord<ai::PerceptionIsAlive_c>(state, "Perception_IsAlive: args error",
                                               "Perception_IsAlive: unexpected here");
}
int PerceptionIsPartyMember(lua_State* state) {
  return QuestionWord<ai::PerceptionIsPartyMember_c>(state, "Perception_IsPartyMember: args error",
                                                     "Perception_IsPartyMember: unexpected here");
}
int PerceptionLevelInRange(lua_State* state) {
  // The three numbers reach the term in script order; nothing here compares the second with the
  // third.
  return PlainWord(
      state, "nnn", "PerceptionLevelInRange: args error", "PerceptionLevelInRange: unexpected here", [state] {
        return new (std::nothrow) ai::PerceptionLevelInRange_c(N(state, 1), N(state, 2), N(state, 3));
      });
}

// Scripts call this IsUnderCast, but a failure is reported as Perception_IsUnderSpell. The "s"
// check accepts real strings only, so lua_tostring cannot return null here, and the argument stays
// on the stack while the term is built.
int PerceptionIsUnderCast(lua_State* state) {
  return ai::WordBuild(state, "ns", "Perception_IsUnderSpell: error", [state] {
    return new (std::nothrow) ai::PerceptionIsUnderSpell_c(N(state, 1), lua_tostring(state, 2));
  });
}
// Builds the same term as IsUnderCast with the spell name fixed: IsPoisoned(0.5) equals
// IsUnderCast(0.5, "unofficial_poison").
int PerceptionIsPoisoned(lua_State* state) {
  return ai::WordBuild(state, "n", "PerceptionIsPoisoned_c error", [state] {
    return new (std::nothrow) ai::PerceptionIsUnderSpell_c(N(state, 1), "unofficial_poison");
  });
}
int PerceptionCharacterItem(lua_State* state) {
  return ai::WordBuild(state, "ns", "Perception_CharacterItem: error", [state] {
    return new (std::nothrow) ai::PerceptionCharacterItem_c(N(state, 1), lua_tostring(state, 2));
  });
}
int PerceptionHasSpellInSlot(lua_State* state) {
  return ai::WordBuild(state, "nn", "Perception_HasSpellInSlot: error", [state] {
    // The slot passes through float before it becomes an integer, so whole numbers are exact only
    // up to 16777216.
    return new (std::nothrow) ai::PerceptionHasSpellInSlot_c(N(state, 1), FloatToInt(N(state, 2)));
  });
}

// Both mass words take a weight, a spell name and a number turned into an integer; only the term
// type and the message differ.
template <typename Term_t>
int CanCastMassWord(lua_State* state, const char* message) {
  return ai::WordBuild(state, "nsn", message, [state] {
    return new (std::nothrow) Term_t(N(state, 1), lua_tostring(state, 2), FloatToInt(N(state, 3)));
  });
}
int PerceptionCanCastMassHorizontal(lua_State* state) {
  return CanCastMassWord<ai::PerceptionCanCastMassHorizontal_c>(state,
                                                                "Perception_CanCastMassHorizontal error");
}
int PerceptionCanCastMassVertical(lua_State* state) {
  return CanCastMassWord<ai::PerceptionCanCastMassVertical_c>(state, "Perception_CanCastMassVertical error");
}

int PerceptionUnsummonSelfDamage(lua_State* state) {
  return ai::WordBuild(state, "nn", "Perception_UnsummonSelfDamage: error", [state] {
    return new (std::nothrow) ai::PerceptionUnsummonSelfDamage_c(N(state, 1), N(state, 2));
  });
}

// The time constant of the behaviour's last term, when that term is a two-state one.
int PerceptionControlLag(lua_State* state) {
  const char* message = "Perception_ControlLag error";
  ai::DefinitionState_t* definition = ai::WordDefinition(state);
  if (!ai::WordArgsAre(state, "n") || !definition) return ai::WordFail(state, message);
  ai::Behavior_c* behavior = definition->m_pBehavior;
  const int32_t count = behavior->m_iTermCount;
  // With 3 terms this looks at m_apTerms[2] alone. The count test keeps an empty behaviour from
  // reading index -1, and the cast gives null for a last term of another kind, which is then
  // refused instead of written to.
  auto* binary = count > 0 ? dynamic_cast<ai::PerceptionBinary_c*>(behavior->m_apTerms[count - 1]) : nullptr;
  if (!binary) return ai::WordFail(state, message);
  // A lag of 0, below 0 or not a number follows the bare test (the binary update's rule).
  binary->m_fTimeConstant = N(state, 1);
  return ai::WordAnswer(state, true);
}
}  // namespace

// The keys are the names scripts use, so renaming one breaks its callers. The null pair marks the
// end and must stay last.
const luaL_Reg g_PerceptionStateWords[] = {
    {"IsSelf", PerceptionIsSelf},
    {"IsAlive", PerceptionIsAlive},
    {"IsPartyMember", PerceptionIsPartyMember},
    {"LevelInRange", PerceptionLevelInRange},
    {"IsUnderCast", PerceptionIsUnderCast},
    {"IsPoisoned", PerceptionIsPoisoned},
    {"CharacterItem", PerceptionCharacterItem},
    {"HasSpellInSlot", PerceptionHasSpellInSlot},
    {"CanCastMassHorizontal", PerceptionCanCastMassHorizontal},
    {"CanCastMassVertical", PerceptionCanCastMassVertical},
    {"UnsummonSelfDamage", PerceptionUnsummonSelfDamage},
    {"ControlLag", PerceptionControlLag},
    {nullptr, nullptr},
};
