// ConsoleCommand.h -- console commands, their typed arguments and the tables that find them.
//
// The console is the engine's command language: level and building scripts, interface layouts,
// key bindings, the settings file and material patches are files of console lines, and code runs
// commands by name. A command is an object of a class derived from ConsoleCommand_c that declares
// an argument signature ("n" a number, "s" a string); the console keeps every command in a name
// table (lower-case names) and in a key table that compiled scripts use, parses lines into
// ConArgs_c, checks them against the signature and runs the command.
//
// Ownership: a command registered with the static flag lives in static storage and is never
// deleted by the console; every other registered command is owned by the console and deleted by
// ConsoleRemoveCommand or the console module's shutdown. The tables are static and constant-
// initialised, so static command objects may register themselves during static construction.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/HashTable.h"
#include "core/Memory.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

enum ConArgKind_e : uint32_t {
  CONARG_NUMBER = 0,
  CONARG_STRING = 1,
};

constexpr int kConsoleMaxArgs = 64;
constexpr int kConsoleArgTextSize = 1024;  // a string argument holds at most 1023 characters

// The parsed arguments of one call: up to 64 slots, each a number (32-bit float) or a string.
// Built on the stack for each call. The accessors trust the signature check and read the slot as
// asked; an index past the filled slots reads as 0 or the empty text.
class ConArgs_c {
 public:
  ConArgs_c() = default;
  ConArgs_c(const ConArgs_c&) = delete;
  ConArgs_c& operator=(const ConArgs_c&) = delete;

  void Reset() { m_iCount = 0; }
  int Count() const { return m_iCount; }
  uint32_t GetKind(int index) const { return Valid(index) ? m_aSlots[index].m_uKind : CONARG_NUMBER; }

  // False when all 64 slots are filled. A text is cut at 1023 characters.
  bool AddFloat(float value);
  bool AddString(const char* text);
  // Adds a string slot and returns its buffer (1024 bytes, empty) for the caller to fill; null
  // when all slots are filled.
  char* AddStringBuffer();

  float GetFloat(int index) const;
  // The float truncated toward zero; NaN and values out of the 32-bit range give INT32_MIN.
  int32_t GetInt(int index) const;
  // The truncated integer is non-zero (so 0.5 is false).
  bool GetBool(int index) const { return GetInt(index) != 0; }
  const char* GetString(int index) const;
  D3DXVECTOR2 GetVector2(int index) const;
  // Slots index .. index + 2 as x, y, z, with w = 1.
  D3DXVECTOR4 GetVector3(int index) const;
  D3DXVECTOR4 GetVector4(int index) const;

 private:
  struct Slot_t {
    uint32_t m_uKind;
    union {
      float m_fValue;
      char m_acText[kConsoleArgTextSize];
    };
  };
  bool Valid(int index) const { return index >= 0 && index < m_iCount; }

  Slot_t m_aSlots[kConsoleMaxArgs];
  int32_t m_iCount = 0;
};

class ConsoleCommand_c {
 public:
  // The name is lower-cased (at most 63 characters). Each "n" or "N" of the signature adds a
  // number argument, each "s" or "S" a string argument; other characters are ignored, and kinds
  // past the 64th are dropped. Without a signature the command takes no arguments.
  explicit ConsoleCommand_c(const char* name, const char* signature = nullptr);
  virtual ~ConsoleCommand_c() = default;
  ConsoleCommand_c(const ConsoleCommand_c&) = delete;
  ConsoleCommand_c& operator=(const ConsoleCommand_c&) = delete;

  // Runs the command; result comes in as true and is cleared to report failure.
  virtual void Execute(const ConArgs_c& args, bool& result) = 0;

  // False when the arguments do not match the signature (count and every kind); otherwise the
  // result of Execute.
  bool Run(const ConArgs_c& args);

  // Stores the static flag and enters the command into the name table and the key table; where
  // a name or key is already taken the first command stays (in that table only).
  static void Register(ConsoleCommand_c* command, bool isStatic);

  const char* GetName() const { return m_sName; }
  const char* GetHelp() const { return m_pHelp; }
  bool IsStatic() const { return m_bStatic; }
  int GetArgCount() const { return m_iArgCount; }
  uint32_t GetArgKind(int index) const { return m_auArgKinds[index]; }
  // A command whose texts are names (interface layouts name objects "3daudio_check" or "512")
  // takes a word that reads as a number whole, as its text, where it declares a string.
  bool TakesNumberWordsAsText() const { return m_bNumberWordsAsText; }
  // The key of compiled scripts: NameHash of the name, "@" and one letter per argument.
  uint32_t GetKey() const;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  String_T<64> m_sName;
  const char* m_pHelp = "";
  bool m_bStatic = false;
  bool m_bNumberWordsAsText = false;
  uint32_t m_auArgKinds[kConsoleMaxArgs] = {};
  int32_t m_iArgCount = 0;
};

// The key table of compiled scripts: 4096 entries keyed by a command's key, probed like the id
// tables (start at the CRC-32 of the key, step 117, at most 2730 probes).
class ConsoleBinaryParser_c {
 public:
  constexpr ConsoleBinaryParser_c() = default;

  // HASH_INSERTED, HASH_KEY_PRESENT (the first command stays) or HASH_TABLE_FULL.
  int Insert(ConsoleCommand_c* command);
  // Removes the key's entry when it holds this very command.
  void Remove(ConsoleCommand_c* command);
  ConsoleCommand_c* Find(uint32_t key);
  void Clear() { m_Table.Clear(); }
  int Count() const { return m_Table.Count(); }
  // Iteration over the held entries in slot order.
  auto* First() { return m_Table.First(); }
  auto* Next() { return m_Table.Next(); }

 private:
  IdHash_T<4096, ConsoleCommand_c*, uint32_t> m_Table;
};

using ConsoleCommandTable_t = StringHash_T<4096, ConsoleCommand_c>;

ConsoleCommandTable_t& ConsoleGetCommandTable();
ConsoleBinaryParser_c& ConsoleGetKeyTable();

// The command registered under the name exactly as written, or null.
ConsoleCommand_c* ConsoleFindCommand(const char* name);

// When the name (as written) is found and the command is not static: takes it out of both tables
// and deletes it. A static command stays registered.
void ConsoleRemoveCommand(const char* name);

// Deletes every registered command that is not static and empties both tables.
void ConsoleRemoveAllCommands();

// Runs a command by name from code: the name is lower-cased (at most 255 characters); then one
// value per signature entry in order, a float for a number (passed as a double, as C promotes
// it) and a const char* for a string. False when the command is missing or fails.
bool ConsoleCommandCall(const char* name, ...);

// Parses and runs one text line (see ConsoleLineParser.cpp). True for a blank or comment line and
// for a command that succeeded; false for a missing command, a bad line or a failing command.
// Nothing is printed.
bool ConsoleExecuteLine(const char* line);
