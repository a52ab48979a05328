// ClientVariables.cpp -- the client variable table: one record per slot, keyed by its own name.
#include "ai/ClientVariables.h"

#include <functional>

namespace {
constinit ClientVariableTable_t g_Table;
ClientVariable_t g_aRecords[ClientVariableTable_t::Size()];

// The name as the table keys it: at most 31 characters.
String_T<32> KeyOf(const char* name) { return String_T<32>(name ? name : ""); }
}  // namespace

ClientVariableTable_t* ClientVariablesInit() {
  ClientVariablesClear();
  return &g_Table;
}

void ClientVariablesClear() {
  g_Table.Clear();
  for (ClientVariable_t& record : g_aRecords) record = ClientVariable_t{};
}

bool ClientVariableSet(const char* name, float value) {
  const String_T<32> key = KeyOf(name);
  if (ClientVariable_t* held = g_Table.Get(key.Get())) {
    held->m_fValue = value;
    return true;
  }
  ClientVariableTable_t::Entry_t* entry = g_Table.FindSlot(key.Get());
  if (!entry) return false;
  // A new name takes the record of its slot, whose name the slot then keys on.
  ClientVariable_t* record = &g_aRecords[entry - g_Table.GetEntries()];
  record->m_szName = key;
  record->m_fValue = value;
  return g_Table.Insert(record, record->m_szName.Get()) == HASH_INSERTED;
}

const ClientVariable_t* ClientVariableFind(const char* name) { return g_Table.Get(KeyOf(name).Get()); }

ClientVariableTable_t* ClientVariables() { return &g_Table; }

const ClientVariable_t* ClientVariableNext(const ClientVariable_t* previous) {
  // A record lives at its slot's index, so the slot after it is where the walk goes on.
  const ClientVariableTable_t::Entry_t* entries = g_Table.GetEntries();
  const int32_t size = static_cast<int32_t>(ClientVariableTable_t::Size());
  int32_t slot = 0;
  if (previous) {
    if (std::less<const ClientVariable_t*>()(previous, g_aRecords) ||
        !std::less<const ClientVariable_t*>()(previous, g_aRecords + size))
      return nullptr;
    slot = static_cast<int32_t>(previous - g_aRecords) + 1;
  }
  for (; slot < size; ++slot)
    if (entries[slot].m_pValue) return entries[slot].m_pValue;
  return nullptr;
}
