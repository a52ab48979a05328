// BrainScripted.cpp -- the scripted brain's choice of the next state and its call into Lua.
#include "ai/BrainScripted.h"

#include "ai/AILinks.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"
#include "core/StrNoCase.h"
#include "characters/NPC.h"

namespace {
// Picks the next state by passing a Lua function the shown name of the current one and taking
// another shown name as the answer. Think turns that answer into an index and tries to start the
// behaviour there; when it refuses, the loop asks again with the refused one's name. StateCall
// does the Lua side.
const char* ShownName(const ai::Behavior_c* behavior) {
  return behavior->m_szDisplayName.Get()[0] ? behavior->m_szDisplayName.Get() : behavior->m_szName.Get();
}
}  // namespace

namespace ai {
bool BrainScripted_c::Think(double, AIContext* context) {
  if (BrainRestartFlagged(this, context)) return true;
  if (m_iIndex >= m_iBehaviorCount) return false;
  if (GetCurrent() && !m_bDone) return false;
  m_bDone = 0;
  ScriptSystem_c* scripts = g_AILinks.m_pfnClientScripts ? g_AILinks.m_pfnClientScripts() : nullptr;
  NPC_c* owner = context ? context->m_pOwner : nullptr;
  int32_t answers = 0;
  for (;;) {
    Behavior_c* current = GetCurrent();
    String_T<64> next;
    const char* state = current ? ShownName(current) : "";
    // Before the first state there is no name to pass, so the index goes from -1 to 0 without
    // asking Lua.
    const bool asked = current && state[0] && answers < m_iBehaviorCount;
    if (asked && StateCall(scripts, m_szStateFunction.Get(), owner, state, &next)) {
      ++answers;
      // The first match wins. A name that matches nothing leaves the index alone, so the same
      // behaviour is tried again, and the answer still counts towards the limit.
      for (int32_t i = 0; i < m_iBehaviorCount; ++i) {
        if (StrEqualNoCase(ShownName(m_apBehaviors[i]), next.Get())) {
          m_iIndex = i;
          break;
        }
      }
    } else {
      ++m_iIndex;
    }
    if (!GetCurrent()) return false;
    if (TryCurrent(context)) return true;
  }
}
}  // namespace ai

bool StateCall(ScriptSystem_c* scripts, const char* function, NPC_c* character, const char* state,
               String_T<64>* next) {
  if (!scripts || !function || !function[0] || !next) return false;
  LuaStateMachine_c* machine = scripts->GetStateMachine();
  if (!machine || !machine->GetState()) return false;
  const int top = machine->GetTop();
  bool answered = false;
  if (lua_checkstack(machine->GetState(), 3) && machine->GetGlobalFunction(function)) {
    machine->PushLightUserData(character);
    machine->PushString(state);
    if (machine->Call(2, 1) && machine->IsString(-1)) {
      *next = machine->ToString(-1);
      answered = true;
    }
  }
  // Drops whatever the call left, on success or failure; the answer is copied out earlier because
  // Lua may free a popped string.
  lua_settop(machine->GetState(), top);
  return answered;
}
