// PerceptionWordSupport.h -- what the "Perception" words of the term families share: reading
// their arguments, attaching the term they built and answering the script.
//
// A word checks its argument count and types first, then that a behaviour is being defined, then
// builds the term and attaches it with the pending operators; any refusal reports the word's own
// text through the state's script system and answers false. No word raises a script error.
#pragma once
#include <new>

#include "ai/DefinitionState.h"
#include "ai/Perception.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"

namespace ai {
inline int WordAnswer(lua_State* state, bool ok) {
  lua_pushboolean(state, ok ? 1 : 0);
  return 1;
}

// Reports the text (when the state has a script system) without answering.
inline void WordReport(lua_State* state, const char* message) {
  if (ScriptSystem_c* system = ScriptSystemFind(state)) system->ReportError("%s", message);
}

// Reports the text and answers false. The pending operators were meant for the term that was
// refused: they return to 0, so they never land on the next term by mistake.
inline int WordFail(lua_State* state, const char* message) {
  if (DefinitionState_t* definition = DefinitionStateOf(state)) {
    definition->m_iPendingUnary = PERCEPTION_UNARY_NONE;
    definition->m_iPendingBinary = PERCEPTION_BINARY_ADD;
  }
  WordReport(state, message);
  return WordAnswer(state, false);
}

// The argument types a word takes, in order: 'n' number, 's' string, 'b' boolean.
inline bool WordArgsAre(lua_State* state, const char* types) {
  int count = 0;
  for (const char* type = types; *type; ++type) {
    ++count;
    const int actual = lua_type(state, count);
    if ((*type == 'n' && actual != LUA_TNUMBER) || (*type == 's' && actual != LUA_TSTRING) ||
        (*type == 'b' && actual != LUA_TBOOLEAN))
      return false;
  }
  return lua_gettop(state) == count;
}

inline float WordNumber(lua_State* state, int index) { return LuaNumberToFloat(lua_tonumber(state, index)); }

// min(max(weight, 0), 1); a weight that is not a number reads 0.
inline float ClampedWeight(float weight) { return weight > 1.0f ? 1.0f : weight >= 0.0f ? weight : 0.0f; }

// The behaviour being defined, or null (then the word refuses).
inline DefinitionState_t* WordDefinition(lua_State* state) {
  DefinitionState_t* definition = DefinitionStateOf(state);
  return definition && definition->m_pBrain && definition->m_pBehavior ? definition : nullptr;
}

// Attaches a term the word made (null when no memory was left: refused); the term is destroyed
// when it cannot be attached.
inline bool WordAttach(lua_State* state, Perception_c* term) {
  DefinitionState_t* definition = WordDefinition(state);
  if (!definition) {
    delete term;
    return false;
  }
  return AttachPerception(definition, term);
}

// The common pattern: arguments of the types, a behaviour being defined, then the term made by
// make (called only when both hold) attached; else the message and false.
template <typename Make_t>
int WordBuild(lua_State* state, const char* types, const char* message, Make_t&& make) {
  if (!WordArgsAre(state, types) || !WordDefinition(state)) return WordFail(state, message);
  if (!WordAttach(state, make())) return WordFail(state, message);
  return WordAnswer(state, true);
}
}  // namespace ai
