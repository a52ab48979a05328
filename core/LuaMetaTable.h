// LuaMetaTable.h -- a named table kept in a Lua state, or the state's globals table itself.
//
// A named table lives in the state as the global variable of its name; the object only knows the
// name, so a script may replace the table and the object then works on the new one (when the
// global is not a table the operations do nothing). Every operation pushes the table, does its
// work with raw accesses and puts the stack back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"

class LuaStateMachine_c;
class Serializeable_c;
class Serializer_c;

class LuaMetaTable_c {
 public:
  // The kinds of value that ForEach reports and a saved table holds.
  enum EntryKind_e : uint32_t {
    ENTRY_TEXT = 1,
    ENTRY_INTEGER = 2,
    ENTRY_BOOLEAN = 3,
    ENTRY_OBJECT = 4,
  };
  struct Entry_t {
    const char* m_pKey;
    uint32_t m_uKind;
    const char* m_pText;  // ENTRY_TEXT
    int32_t m_iInteger;   // ENTRY_INTEGER: the number truncated toward zero
    bool m_bBoolean;      // ENTRY_BOOLEAN
    void* m_pObject;      // ENTRY_OBJECT: light or full user data
    float m_fNumber;      // ENTRY_INTEGER: the number itself
  };
  using ForEachCallback_t = void (*)(const Entry_t& entry, void* context);

  // Not yet in any state: a table read from a stream attaches itself when its name is read.
  LuaMetaTable_c();
  // A null or empty name stands for the globals table. A named table is created as an empty
  // global table, or shared (with a warning) when the global exists already.
  LuaMetaTable_c(const char* name, LuaStateMachine_c* machine);
  // A named table's global is set to nil.
  virtual ~LuaMetaTable_c();
  LuaMetaTable_c(const LuaMetaTable_c&) = delete;
  LuaMetaTable_c& operator=(const LuaMetaTable_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  virtual Serializer_c* GetSerializer();

  void SetInt(const char* key, int value);
  void SetNumber(const char* key, float value);
  void SetString(const char* key, const char* text);
  void SetBool(const char* key, bool value);
  void SetPointer(const char* key, void* pointer);
  void SetNil(const char* key);
  // True when the value is a number; it is truncated toward zero.
  bool GetInt(const char* key, int* value);

  // Calls the callback for every entry with a string key whose value is a text, a number, a
  // boolean or user data; other entries are passed over. The callback may read the table but must
  // not add entries to it.
  void ForEach(ForEachCallback_t callback, void* context);

  // The table's stream record in the stream's direction. Reading attaches the object to the
  // state and the name the record holds (a missing table is made) and sets the entries; object
  // values that come back null are not set.
  void Transfer(Serializeable_c& stream);

  const char* GetName() const { return m_Name.Get(); }
  bool IsGlobals() const { return m_bGlobals; }
  LuaStateMachine_c* GetStateMachine() const { return m_pMachine; }

 protected:
  // Binds the object to a state: the globals for an empty name, else the named table, made when
  // missing. warnWhenPresent reports a table that exists already.
  void Attach(const char* name, LuaStateMachine_c* machine, bool warnWhenPresent);

 private:
  // Pushes the table and remembers the stack top; false (nothing pushed) when it is not a table.
  bool PushTable();
  void RestoreStack();
  // Pushes the table and the key; false when there is no table or no key.
  bool BeginSet(const char* key);
  // Stores the value pushed after BeginSet and puts the stack back.
  void EndSet();

  String_T<64> m_Name;
  bool m_bGlobals = false;
  LuaStateMachine_c* m_pMachine = nullptr;
  int m_iTop = -1;
};
