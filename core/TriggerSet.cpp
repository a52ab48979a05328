// TriggerSet.cpp -- trigger sets, their lookup by name and the "set.key" trigger names.
#include "core/TriggerSet.h"

#include <cstring>

#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"

// Keeps named script tables in a linked list and reads, writes or calls their entries. Value
// access and firing go through FindSet, a linear walk with an exact string compare, and then
// through the LuaMetaTable_c of the set found; a set without a table makes them return false. A
// set accepted by AddSet belongs to the list, and Clear, which the destructor also runs, deletes
// it.
TriggerSet_c::TriggerSet_c() = default;

// m_Name is declared before m_pTable, so it is already built when the table takes its name from
// it; keep the members in that order.
TriggerSet_c::TriggerSet_c(const char* name, LuaStateMachine_c* machine)
    : m_Name(name), m_pTable(new LuaMetaTable_c(m_Name.Get(), machine)) {}

TriggerSet_c::~TriggerSet_c() { delete m_pTable; }

void TriggerSet_c::Remove(const char* key) {
  if (m_pTable) m_pTable->SetNil(key);
}

TriggerManager_c::~TriggerManager_c() { Clear(); }

bool TriggerManager_c::AddSet(TriggerSet_c* set) {
  if (!set || FindSet(set->GetName())) return false;
  set->m_pPrev = nullptr;
  set->m_pNext = m_pHead;
  if (m_pHead) m_pHead->m_pPrev = set;
  m_pHead = set;
  return true;
}

TriggerSet_c* TriggerManager_c::FindSet(const char* name) const {
  if (!name) return nullptr;
  for (TriggerSet_c* set = m_pHead; set; set = set->m_pNext)
    if (std::strcmp(set->GetName(), name) == 0) return set;
  return nullptr;
}

bool TriggerManager_c::SetValue(const char* setName, const char* key, int value) {
  TriggerSet_c* set = FindSet(setName);
  if (!set || !set->GetTable()) return false;
  set->GetTable()->SetInt(key, value);
  return true;
}

bool TriggerManager_c::GetValue(const char* setName, const char* key, int* value) const {
  TriggerSet_c* set = FindSet(setName);
  return set && set->GetTable() && set->GetTable()->GetInt(key, value);
}

bool TriggerManager_c::Fire(const char* setName, const char* key, int value) const {
  TriggerSet_c* set = FindSet(setName);
  LuaMetaTable_c* table = set ? set->GetTable() : nullptr;
  LuaStateMachine_c* machine = table ? table->GetStateMachine() : nullptr;
  lua_State* state = machine ? machine->GetState() : nullptr;
  // Four slots cover the pushes below: the table, the function that replaces the key, and the
  // number make three.
  if (!state || !key || !lua_checkstack(state, 4)) return false;
  const int top = lua_gettop(state);
  lua_getglobal(state, table->GetName());
  bool called = false;
  if (lua_istable(state, -1)) {
    lua_pushstring(state, key);
    lua_gettable(state, -2);
    if (lua_isfunction(state, -1)) {
      lua_pushnumber(state, value);
      called = machine->Call(1, 0) != 0;
    }
  }
  // Puts the stack back to its height on entry whichever branch ran, so a missing table or a value
  // that is no function leaves nothing behind.
  lua_settop(state, top);
  return called;
}

// "quest.door.open" gives the set "quest" and the key "door.open", since later dots stay in the
// key. The outputs are written after both length checks, so a false return leaves them unchanged.
bool TriggerSplitName(const char* fullName, String_T<32>* setName, String_T<33>* key) {
  if (!fullName) return false;
  const char* dot = std::strchr(fullName, '.');
  if (!dot) return false;
  size_t setLength = static_cast<size_t>(dot - fullName);
  size_t keyLength = std::strlen(dot + 1);
  if (setLength > 31 || keyLength > 32) return false;
  char buffer[32];
  std::memcpy(buffer, fullName, setLength);
  buffer[setLength] = 0;
  setName->Assign(buffer);
  key->Assign(dot + 1);
  return true;
}

bool TriggerManager_c::SetTrigger(const char* fullName, int value) {
  String_T<32> setName;
  String_T<33> key;
  if (!TriggerSplitName(fullName, &setName, &key)) return false;
  return SetValue(setName.Get(), key.Get(), value);
}

void TriggerManager_c::Clear() {
  while (TriggerSet_c* set = m_pHead) {
    // The head moves on before the delete, because the link is stored in the set being deleted.
    m_pHead = set->m_pNext;
    if (m_pHead) m_pHead->m_pPrev = nullptr;
    delete set;
  }
}

int TriggerManager_c::GetCount() const {
  int count = 0;
  for (TriggerSet_c* set = m_pHead; set; set = set->m_pNext) ++count;
  return count;
}
