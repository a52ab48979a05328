// TriggerSet.h -- named sets of script values (quest and world flags) and their manager.
//
// A trigger set is a named table in the script state; its entries are the triggers. The manager
// owns its sets, newest first. A full trigger name is "set.key": the set name (at most 31
// characters) before the first ".", the key (at most 32 characters) after it.
#pragma once
#include <cstddef>

#include "core/Memory.h"
#include "core/String.h"

class LuaMetaTable_c;
class LuaStateMachine_c;
class Serializeable_c;
class Serializer_c;

class TriggerSet_c {
 public:
  // Not yet in any state (made by the stream reader).
  TriggerSet_c();
  TriggerSet_c(const char* name, LuaStateMachine_c* machine);
  // Deletes the table, which removes the global table from the state.
  virtual ~TriggerSet_c();
  TriggerSet_c(const TriggerSet_c&) = delete;
  TriggerSet_c& operator=(const TriggerSet_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  virtual Serializer_c* GetSerializer();

  const char* GetName() const { return m_Name.Get(); }
  LuaMetaTable_c* GetTable() const { return m_pTable; }
  // Sets the key to nil.
  void Remove(const char* key);
  // The set's stream record: its name, then its table.
  void Transfer(Serializeable_c& stream);

 private:
  friend class TriggerManager_c;
  TriggerSet_c* m_pNext = nullptr;
  TriggerSet_c* m_pPrev = nullptr;
  String_T<32> m_Name;
  LuaMetaTable_c* m_pTable = nullptr;
};

class TriggerManager_c {
 public:
  TriggerManager_c() = default;
  ~TriggerManager_c();
  TriggerManager_c(const TriggerManager_c&) = delete;
  TriggerManager_c& operator=(const TriggerManager_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  // False when a set of that name exists (the caller keeps the set); otherwise links it first.
  bool AddSet(TriggerSet_c* set);
  // The first set whose name equals the name exactly, or null.
  TriggerSet_c* FindSet(const char* name) const;
  // False when the set is missing (nothing is created).
  bool SetValue(const char* setName, const char* key, int value);
  // False when the set is missing or the value is not a number.
  bool GetValue(const char* setName, const char* key, int* value) const;
  // Calls the function the set's table holds under the key with the integer, in a protected call;
  // false when the set is missing, the key holds no function or the call fails.
  bool Fire(const char* setName, const char* key, int value) const;
  // "set.key" = value; false when the name does not split or the set is missing.
  bool SetTrigger(const char* fullName, int value);
  // Unlinks and deletes every set.
  void Clear();
  // The sets as owning pointers, in list order. Reading replaces every set with the ones read.
  void Transfer(Serializeable_c& stream);

  TriggerSet_c* GetFirst() const { return m_pHead; }
  static TriggerSet_c* GetNext(const TriggerSet_c* set) { return set->m_pNext; }
  int GetCount() const;

 private:
  TriggerSet_c* m_pHead = nullptr;
};

// Splits "set.key" at the first "."; false without a "." or when a part is too long.
bool TriggerSplitName(const char* fullName, String_T<32>* setName, String_T<33>* key);
