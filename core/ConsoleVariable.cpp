// ConsoleVariable.cpp -- the variable records and the variable table.
#include "core/ConsoleVariable.h"

#include <cstring>

namespace {
// Keeps the console's named values in one table, which owns each record from
// ConsoleRegisterVariable until ConsoleRemoveAllVariables. Names are lower-cased both when a
// record is made and when one is searched for, so "Speed" and "speed" are the same variable.
ConsoleVariableTable_t g_VariableTable;
}

ConsoleVariableTable_t& ConsoleGetVariableTable() { return g_VariableTable; }

ConsoleVariable_c::ConsoleVariable_c(const char* name, uint32_t kind) : m_sName(name), m_uKind(kind) {
  m_sName.ToLower();
  std::memset(&m_Value, 0, sizeof(m_Value));
  m_Value.m_fValue = 0.0f;
}

void ConsoleVariable_c::SetText(const char* text) {
  if (!text) text = "";
  size_t length = strnlen(text, kConsoleVariableTextSize - 1);
  // Unlike memcpy, memmove allows the source to lie in this variable's own text.
  std::memmove(m_Value.m_acText, text, length);
  m_Value.m_acText[length] = 0;
}

ConsoleVariable_c* ConsoleFindVariable(const char* name) {
  if (!name) return nullptr;
  String_T<256> lower(name);
  lower.ToLower();
  return g_VariableTable.Get(lower);
}

ConsoleVariable_c* ConsoleRegisterVariable(const char* name, uint32_t kind) {
  if (!name || ConsoleFindVariable(name)) return nullptr;
  auto* variable = new ConsoleVariable_c(name, kind);
  // A record the table does not take has no owner, so it is freed here.
  if (g_VariableTable.Insert(variable, variable->GetName()) != HASH_INSERTED) {
    delete variable;
    return nullptr;
  }
  return variable;
}

void ConsoleRemoveAllVariables() {
  // Only the records are freed during the walk; the entries stay until Clear, as Next still steps
  // from them.
  for (auto* entry = g_VariableTable.First(); entry; entry = g_VariableTable.Next(entry))
    delete entry->m_pValue;
  g_VariableTable.Clear();
}
