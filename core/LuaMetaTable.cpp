// LuaMetaTable.cpp -- named tables of a Lua state: creation, typed access and the entry walk.
#include "core/LuaMetaTable.h"

#include "core/FloatToInt.h"
#include "core/LuaStateMachine.h"
#include "core/Report.h"

// Reads, writes and walks one table of a Lua state, looking it up by name each time. Attach binds
// name and state; a setter then runs BeginSet, pushes one value and runs EndSet, while GetInt and
// ForEach start from PushTable directly. They share m_iTop, the stack height noted by PushTable
// and put back by RestoreStack, where -1 means nothing is pending.
LuaMetaTable_c::LuaMetaTable_c() = default;

LuaMetaTable_c::LuaMetaTable_c(const char* name, LuaStateMachine_c* machine) { Attach(name, machine, true); }

// The machine must still be alive here. The global is cleared even when Attach found the table
// already there and shared it.
LuaMetaTable_c::~LuaMetaTable_c() {
  if (m_bGlobals || !m_pMachine || m_Name.IsEmpty()) return;
  lua_State* state = m_pMachine->GetState();
  if (!state) return;
  lua_pushstring(state, m_Name.Get());
  lua_pushnil(state);
  lua_rawset(state, LUA_GLOBALSINDEX);
}

void LuaMetaTable_c::Attach(const char* name, LuaStateMachine_c* machine, bool warnWhenPresent) {
  m_pMachine = machine;
  m_bGlobals = !name || !name[0];
  m_Name.Assign(m_bGlobals ? "" : name);
  m_iTop = -1;
  if (m_bGlobals || !machine) return;

  lua_State* state = machine->GetState();
  lua_pushstring(state, m_Name.Get());
  lua_rawget(state, LUA_GLOBALSINDEX);
  bool present = !lua_isnil(state, -1);
  bool table = lua_istable(state, -1);
  lua_pop(state, 1);
  if (present && warnWhenPresent)
    Warning("LuaMetaTable_c ctor: Creating table %s. ALREADY EXISTS.", m_Name.Get());
  // An existing table keeps its entries; a global of another type, say a number, is replaced by
  // the empty table below.
  if (table) return;
  lua_pushstring(state, m_Name.Get());
  lua_newtable(state);
  lua_rawset(state, LUA_GLOBALSINDEX);
}

bool LuaMetaTable_c::PushTable() {
  if (!m_pMachine || !m_pMachine->GetState()) return false;
  lua_State* state = m_pMachine->GetState();
  m_iTop = lua_gettop(state);
  if (m_bGlobals) {
    // The globals get a real stack slot too, so relative indices such as the -3 in EndSet fit both
    // kinds of table.
    lua_pushvalue(state, LUA_GLOBALSINDEX);
  } else {
    lua_pushstring(state, m_Name.Get());
    lua_rawget(state, LUA_GLOBALSINDEX);
  }
  if (lua_istable(state, -1)) return true;
  RestoreStack();
  return false;
}

void LuaMetaTable_c::RestoreStack() {
  if (m_iTop < 0) return;
  lua_settop(m_pMachine->GetState(), m_iTop);
  m_iTop = -1;
}

bool LuaMetaTable_c::BeginSet(const char* key) {
  if (!key || !PushTable()) return false;
  lua_pushstring(m_pMachine->GetState(), key);
  return true;
}

void LuaMetaTable_c::EndSet() {
  // From the bottom up the stack holds table, key and value, so -3 is the table; the store pops
  // the other two.
  lua_rawset(m_pMachine->GetState(), -3);
  RestoreStack();
}

// The value passes through a 32-bit float: 16777217 is stored as 16777216.
void LuaMetaTable_c::SetInt(const char* key, int value) {
  if (!BeginSet(key)) return;
  m_pMachine->PushInteger(value);
  EndSet();
}

void LuaMetaTable_c::SetNumber(const char* key, float value) {
  if (!BeginSet(key)) return;
  m_pMachine->PushNumber(value);
  EndSet();
}

// A null text is pushed as nil, which removes the entry.
void LuaMetaTable_c::SetString(const char* key, const char* text) {
  if (!BeginSet(key)) return;
  m_pMachine->PushString(text);
  EndSet();
}

void LuaMetaTable_c::SetBool(const char* key, bool value) {
  if (!BeginSet(key)) return;
  m_pMachine->PushBoolean(value);
  EndSet();
}

void LuaMetaTable_c::SetPointer(const char* key, void* pointer) {
  if (!BeginSet(key)) return;
  m_pMachine->PushLightUserData(pointer);
  EndSet();
}

void LuaMetaTable_c::SetNil(const char* key) {
  if (!BeginSet(key)) return;
  m_pMachine->PushNil();
  EndSet();
}

bool LuaMetaTable_c::GetInt(const char* key, int* value) {
  if (!key || !PushTable()) return false;
  lua_State* state = m_pMachine->GetState();
  lua_pushstring(state, key);
  lua_rawget(state, -2);
  // The text "12" does not count as a number here, although Lua could convert it.
  bool number = lua_type(state, -1) == LUA_TNUMBER;
  if (number && value) *value = FloatToInt(m_pMachine->ToNumber(-1));
  RestoreStack();
  return number;
}

void LuaMetaTable_c::ForEach(ForEachCallback_t callback, void* context) {
  if (!callback || !PushTable()) return;
  lua_State* state = m_pMachine->GetState();
  // The walk keeps its own stack top, so a callback may use the table's other operations.
  int restore = m_iTop;
  m_iTop = -1;
  // An absolute index, because the key and value pushed during the walk shift the relative ones.
  int table = lua_gettop(state);
  lua_pushnil(state);
  while (lua_next(state, table)) {
    // Only real strings may reach lua_tostring: it converts a number key in place, which would
    // confuse lua_next.
    if (lua_type(state, -2) == LUA_TSTRING) {
      Entry_t entry{lua_tostring(state, -2), 0, nullptr, 0, false, nullptr, 0.0f};
      switch (lua_type(state, -1)) {
        case LUA_TSTRING:
          entry.m_uKind = ENTRY_TEXT;
          entry.m_pText = lua_tostring(state, -1);
          break;
        case LUA_TNUMBER:
          entry.m_uKind = ENTRY_INTEGER;
          entry.m_fNumber = m_pMachine->ToNumber(-1);
          entry.m_iInteger = FloatToInt(entry.m_fNumber);
          break;
        case LUA_TBOOLEAN:
          entry.m_uKind = ENTRY_BOOLEAN;
          entry.m_bBoolean = lua_toboolean(state, -1) != 0;
          break;
        case LUA_TLIGHTUSERDATA:
        case LUA_TUSERDATA:
          entry.m_uKind = ENTRY_OBJECT;
          entry.m_pObject = lua_touserdata(state, -1);
          break;
        default:
          break;
      }
      if (entry.m_uKind) callback(entry, context);
    }
    // Drops the value but keeps the key, from which lua_next finds the following entry.
    lua_pop(state, 1);
  }
  lua_settop(state, restore);
}
