// DefinitionState.cpp -- attaching terms to the behaviour being defined, and finding a state's
// definition record.
#include "ai/DefinitionState.h"

#include "ai/AILinks.h"
#include "ai/BehaviorBase.h"
#include "ai/Perception.h"

namespace ai {
bool AttachPerception(DefinitionState_t* state, Perception_c* term) {
  if (!term) return false;
  term->m_iUnaryOp = state->m_iPendingUnary;
  term->m_iBinaryOp = state->m_iPendingBinary;
  state->m_iPendingUnary = PERCEPTION_UNARY_NONE;
  state->m_iPendingBinary = PERCEPTION_BINARY_ADD;
  if (state->m_pBrain && state->m_pBehavior && state->m_pBehavior->AddTerm(term)) return true;
  delete term;
  return false;
}
}  // namespace ai

ai::DefinitionState_t* DefinitionStateOf(lua_State* state) {
  return state && g_AILinks.m_pfnDefinitionState ? g_AILinks.m_pfnDefinitionState(state) : nullptr;
}
