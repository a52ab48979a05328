// DefinitionState.h -- where a brain script is in defining brains: the character it runs for, the
// brain set, brain and behaviour being defined, and the operators waiting for the next term.
//
// Brain scripts are flat sequences of words whose effect depends on this record. The client's
// script system owns one for its Lua state; the words find it through the AI's link
// (g_AILinks.m_pfnDefinitionState). Everything starts null or 0. Main thread only.
#pragma once
#include <cstdint>

struct lua_State;
class NPC_c;

namespace ai {
class Behavior_c;
class Brain_c;
class BrainSet_c;
class Perception_c;

struct DefinitionState_t {
  NPC_c* m_pCharacter = nullptr;  // the character the script runs for; not a reference
  BrainSet_c* m_pSet = nullptr;   // the brain set being prefetched
  Brain_c* m_pBrain = nullptr;    // the brain being defined, of any kind
  Brain_c* m_pFuzzy = nullptr;    // and, one per kind, the brain of that kind being defined
  Brain_c* m_pOneByOne = nullptr;
  Brain_c* m_pScripted = nullptr;
  Behavior_c* m_pBehavior = nullptr;  // the behaviour being defined, owned until it is closed
  int32_t m_iPendingUnary = 0;        // for the next term attached
  int32_t m_iPendingBinary = 0;
};

// Attaches the term to the behaviour being defined with the pending operators, which return to 0
// whether or not it was attached. A term that cannot be attached (no brain or behaviour being
// defined, or the behaviour holds 16 terms) is destroyed; false then.
bool AttachPerception(DefinitionState_t* state, Perception_c* term);
}  // namespace ai

// The definition record of the Lua state's script system, through the AI's link; null when there
// is none.
ai::DefinitionState_t* DefinitionStateOf(lua_State* state);
// The words of the library "Perception" that build the constant term and set the pending
// operators ("Priority", "Or", "And", "Not"), and the words of the library "Behavior" that set
// fields of the behaviour being defined or close it ("SwitchDelay", "WorkTimes", "WalkState",
// "PathPriority", "Probability", "InheritFrom", "End"); each list ends with a null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionTermWords[];
extern const luaL_Reg g_BehaviorFieldWords[];
