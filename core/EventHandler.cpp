// EventHandler.cpp -- event records, the handler base and the script-function handler.
#include "core/EventHandler.h"

#include "core/EventManager.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"

// Builds event records and ties handlers to their holders: a destroyed handler takes itself out of
// its manager and its owner list, and the script handler passes an event's arguments to a named
// global function through the state machine that Attach last gave it.
ScriptEvent_s ScriptEventMake(const char* name, uint32_t kind) {
  ScriptEvent_s event{};
  String_T<32> text(name);
  for (int i = 0; i < 32; ++i) event.m_szName[i] = text.Get()[i];
  event.m_uKind = kind;
  return event;
}

EventHandler_c::EventHandler_c(const char* name, uint32_t kind) : m_Name(name), m_uKind(kind) {}

EventHandler_c::~EventHandler_c() {
  // Both pointers are already null when EventManager_c::DeleteHandler detached the handler first,
  // so neither holder is touched twice.
  if (m_pManager) m_pManager->RemoveHandler(this);
  if (m_pOwnerList) m_pOwnerList->Forget(this);
}

LuaEventHandler_c::LuaEventHandler_c(const char* name, uint32_t kind, const char* functionName)
    : EventHandler_c(name, kind), m_FunctionName(functionName) {}

bool LuaEventHandler_c::Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) {
  if (!m_pStateMachine) return false;
  return m_pStateMachine->CallFunction(m_FunctionName.Get(), arguments);
}

void LuaEventHandler_c::Attach(ScriptSystem_c* system) {
  m_pStateMachine = system ? system->GetStateMachine() : nullptr;
}
