// ConsoleVariable.h -- console variables: named numbers and texts that console lines can read.
//
// A variable record belongs to the console (the variable table); the settings bindings of the
// configuration point at records and never free them. A token of a console line that names a
// variable passes the variable's value in its place. Main thread only.
#pragma once
#include <cstdint>

#include "core/ConsoleCommand.h"
#include "core/HashTable.h"
#include "core/Memory.h"
#include "core/String.h"

constexpr int kConsoleVariableTextSize = 1024;  // at most 1023 characters

class ConsoleVariable_c {
 public:
  // The name is lower-cased (at most 63 characters); the value starts at 0.0 (an empty text).
  ConsoleVariable_c(const char* name, uint32_t kind);

  const char* GetName() const { return m_sName; }
  // CONARG_NUMBER or CONARG_STRING.
  uint32_t GetKind() const { return m_uKind; }
  float GetFloat() const { return m_Value.m_fValue; }
  void SetFloat(float value) { m_Value.m_fValue = value; }
  const char* GetText() const { return m_Value.m_acText; }
  // Cut at 1023 characters.
  void SetText(const char* text);

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  String_T<64> m_sName;
  uint32_t m_uKind;
  union {
    float m_fValue;
    char m_acText[kConsoleVariableTextSize];
  } m_Value;
};

using ConsoleVariableTable_t = StringHash_T<4096, ConsoleVariable_c>;
ConsoleVariableTable_t& ConsoleGetVariableTable();

// The variable of the name (lower-cased, at most 255 characters), or null.
ConsoleVariable_c* ConsoleFindVariable(const char* name);

// A new variable of the name and kind, or null when one of that name exists (or the table is
// full); callers then use ConsoleFindVariable.
ConsoleVariable_c* ConsoleRegisterVariable(const char* name, uint32_t kind);

// Frees every variable record and empties the table.
void ConsoleRemoveAllVariables();
