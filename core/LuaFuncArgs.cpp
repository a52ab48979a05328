// LuaFuncArgs.cpp -- how each kind of script argument is pushed onto a state.
#include "core/LuaFuncArgs.h"

#include "core/LuaStateMachine.h"

// Pushes a stored script argument by its C++ type, with one Push specialisation for each type that
// calls the machine's matching push.
template <>
void ElementTyped_t<int>::Push(LuaStateMachine_c* machine) const {
  machine->PushInteger(m_Value);
}

template <>
void ElementTyped_t<float>::Push(LuaStateMachine_c* machine) const {
  machine->PushNumber(m_Value);
}

template <>
void ElementTyped_t<bool>::Push(LuaStateMachine_c* machine) const {
  machine->PushBoolean(m_Value);
}

// Light userdata is a bare address to Lua: the collector does not manage it, so the script never
// keeps the object alive.
template <>
void ElementTyped_t<rpgCharacter_c*>::Push(LuaStateMachine_c* machine) const {
  machine->PushLightUserData(m_Value);
}

template <>
void ElementTyped_t<NPC_c*>::Push(LuaStateMachine_c* machine) const {
  machine->PushLightUserData(m_Value);
}
