// ConsoleCommand.cpp -- command objects, their argument slots, the name and key tables, and calls
// from code.
#include "core/ConsoleCommand.h"

#include <cstdarg>
#include <cstring>

#include "core/FloatToInt.h"

namespace {
// The two tables are filled independently, so a command may be held by both or by just one of
// them; removal and shutdown have to allow for that.
ConsoleCommandTable_t g_CommandTable;
ConsoleBinaryParser_c g_KeyTable;
}  // namespace

ConsoleCommandTable_t& ConsoleGetCommandTable() { return g_CommandTable; }
ConsoleBinaryParser_c& ConsoleGetKeyTable() { return g_KeyTable; }

bool ConArgs_c::AddFloat(float value) {
  if (m_iCount >= kConsoleMaxArgs) return false;
  Slot_t& slot = m_aSlots[m_iCount++];
  slot.m_uKind = CONARG_NUMBER;
  slot.m_fValue = value;
  return true;
}

// The buffer lies inside this object, so it is valid only as long as the arguments are. The slot
// counts as filled at once, even if the caller writes nothing.
char* ConArgs_c::AddStringBuffer() {
  if (m_iCount >= kConsoleMaxArgs) return nullptr;
  Slot_t& slot = m_aSlots[m_iCount++];
  slot.m_uKind = CONARG_STRING;
  slot.m_acText[0] = 0;
  return slot.m_acText;
}

bool ConArgs_c::AddString(const char* text) {
  char* buffer = AddStringBuffer();
  if (!buffer) return false;
  // A null text still takes its slot, as an empty string, so the arguments after it keep their
  // positions.
  if (text) {
    size_t length = strnlen(text, kConsoleArgTextSize - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
  }
  return true;
}

// Number and text share storage in a slot, so the kind is checked first and a string slot reads as
// 0.
float ConArgs_c::GetFloat(int index) const {
  if (!Valid(index) || m_aSlots[index].m_uKind != CONARG_NUMBER) return 0.0f;
  return m_aSlots[index].m_fValue;
}

int32_t ConArgs_c::GetInt(int index) const { return FloatToInt(GetFloat(index)); }

const char* ConArgs_c::GetString(int index) const {
  if (!Valid(index) || m_aSlots[index].m_uKind != CONARG_STRING) return "";
  return m_aSlots[index].m_acText;
}

D3DXVECTOR2 ConArgs_c::GetVector2(int index) const {
  return D3DXVECTOR2(GetFloat(index), GetFloat(index + 1));
}

D3DXVECTOR4 ConArgs_c::GetVector3(int index) const {
  return D3DXVECTOR4(GetFloat(index), GetFloat(index + 1), GetFloat(index + 2), 1.0f);
}

D3DXVECTOR4 ConArgs_c::GetVector4(int index) const {
  return D3DXVECTOR4(GetFloat(index), GetFloat(index + 1), GetFloat(index + 2), GetFloat(index + 3));
}

// A signature "n, s" gives two arguments, a number and then a string; the comma and the blank add
// nothing.
ConsoleCommand_c::ConsoleCommand_c(const char* name, const char* signature) : m_sName(name) {
  m_sName.ToLower();
  if (!signature) return;
  for (const char* c = signature; *c && m_iArgCount < kConsoleMaxArgs; ++c) {
    if (*c == 'n' || *c == 'N')
      m_auArgKinds[m_iArgCount++] = CONARG_NUMBER;
    else if (*c == 's' || *c == 'S')
      m_auArgKinds[m_iArgCount++] = CONARG_STRING;
  }
}

// Execute runs only after the count and every kind match, so commands can read their slots by
// fixed index without checking.
bool ConsoleCommand_c::Run(const ConArgs_c& args) {
  if (args.Count() != m_iArgCount) return false;
  for (int i = 0; i < m_iArgCount; ++i)
    if (args.GetKind(i) != m_auArgKinds[i]) return false;
  bool result = true;
  Execute(args, result);
  return result;
}

// A command "move" taking a number and a string hashes "move@ns", so commands of one name with
// different signatures have different keys. The longest text, 63 + 1 + 64 characters, fits the
// buffer.
uint32_t ConsoleCommand_c::GetKey() const {
  String_T<256> text(m_sName);
  text.Append("@");
  char letters[kConsoleMaxArgs + 1];
  for (int i = 0; i < m_iArgCount; ++i) letters[i] = m_auArgKinds[i] == CONARG_NUMBER ? 'n' : 's';
  letters[m_iArgCount] = 0;
  text.Append(letters);
  return NameHash(text);
}

void ConsoleCommand_c::Register(ConsoleCommand_c* command, bool isStatic) {
  if (!command) return;
  command->m_bStatic = isStatic;
  // Both inserts are tried whatever the first gives. With "move" (n) registered, a "move" (s) is
  // refused by the name table but still held by the key table under "move@s".
  bool named = g_CommandTable.Insert(command, command->m_sName) == HASH_INSERTED;
  bool keyed = g_KeyTable.Insert(command) == HASH_INSERTED;
  // A command that neither table took is held by nothing: one made for the registry goes.
  if (!named && !keyed && !isStatic) delete command;
}

int ConsoleBinaryParser_c::Insert(ConsoleCommand_c* command) {
  return m_Table.Insert(command->GetKey(), command);
}

void ConsoleBinaryParser_c::Remove(ConsoleCommand_c* command) {
  auto* entry = m_Table.Lookup(command->GetKey());
  // The key may belong to another command that was registered first; without the comparison that
  // one would lose its entry.
  if (entry && entry->m_Value == command) m_Table.Remove(command->GetKey());
}

ConsoleCommand_c* ConsoleBinaryParser_c::Find(uint32_t key) {
  auto* entry = m_Table.Lookup(key);
  return entry ? entry->m_Value : nullptr;
}

ConsoleCommand_c* ConsoleFindCommand(const char* name) { return name ? g_CommandTable.Get(name) : nullptr; }

void ConsoleRemoveCommand(const char* name) {
  if (!name) return;
  auto* entry = g_CommandTable.Find(name);
  if (!entry || !entry->m_pValue) return;
  ConsoleCommand_c* command = entry->m_pValue;
  if (command->IsStatic()) return;
  // The key is worked out from the command's name and argument kinds, so this has to happen before
  // the delete.
  g_KeyTable.Remove(command);
  g_CommandTable.Remove(entry);
  delete command;
}

void ConsoleRemoveAllCommands() {
  // A command whose name was taken may still be held by the key table alone: delete those first,
  // then every command of the name table, each once.
  for (auto* entry = g_KeyTable.First(); entry; entry = g_KeyTable.Next()) {
    ConsoleCommand_c* command = entry->m_Value;
    // Commands the name table holds are left for the second loop, so none is deleted twice. The
    // loops cannot change places: this one reads names, which would then belong to deleted
    // commands.
    if (g_CommandTable.Get(command->GetName()) != command && !command->IsStatic()) delete command;
  }
  for (auto* entry = g_CommandTable.First(); entry; entry = g_CommandTable.Next(entry)) {
    if (!entry->m_pValue->IsStatic()) delete entry->m_pValue;
  }
  // Until these calls the tables still hold pointers to the deleted commands. Static commands
  // leave the tables too, but their objects remain.
  g_CommandTable.Clear();
  g_KeyTable.Clear();
}

bool ConsoleCommandCall(const char* name, ...) {
  if (!name) return false;
  String_T<256> lower(name);
  lower.ToLower();
  ConsoleCommand_c* command = g_CommandTable.Get(lower);
  if (!command) return false;
  ConArgs_c args;
  va_list list;
  va_start(list, name);
  // The signature alone decides how many values are read and as which type, so the caller must
  // pass exactly those; a missing or wrongly typed value cannot be detected here. The check in Run
  // then matches by construction.
  for (int i = 0; i < command->GetArgCount(); ++i) {
    if (command->GetArgKind(i) == CONARG_NUMBER) {
      args.AddFloat(DoubleToFloat(va_arg(list, double)));
    } else {
      args.AddString(va_arg(list, const char*));
    }
  }
  va_end(list);
  return command->Run(args);
}
