// GameServerMapValues.cpp -- the scripts' values of the trigger set "map" that a world keeps while
// its party is on another map.
#include "core/LuaMetaTable.h"
#include "core/ScriptSystem.h"
#include "core/TriggerSet.h"
#include "net/GameServerWorld.h"

namespace {
// Moves a world's scripted values out of the live "map" table and back. StoreMapValues copies the
// table into m_MapValues, RemoveMapValues sets the keys of that list to nil in the table, and
// RestoreMapValues writes the list back and empties it. The list is all that links the three, so a
// removal before a store clears nothing of the current table.
constexpr const char kMapSet[] = "map";

LuaMetaTable_c* MapTable(ScriptSystem_c* scripts) {
  TriggerSet_c* set = scripts ? scripts->GetTriggerManager()->FindSet(kMapSet) : nullptr;
  return set ? set->GetTable() : nullptr;
}

// Every value under a non-empty key: ForEach passes tables and functions over and gives numbers
// truncated toward zero (those out of range as INT32_MIN).
void KeepValue(const LuaMetaTable_c::Entry_t& entry, void* context) {
  if (!entry.m_pKey || !entry.m_pKey[0]) return;
  GameServerMapValue_t value = {};
  value.m_szKey = entry.m_pKey;
  value.m_uType = entry.m_uKind;
  switch (entry.m_uKind) {
    case LuaMetaTable_c::ENTRY_TEXT:
      value.m_szText = entry.m_pText;
      break;
    case LuaMetaTable_c::ENTRY_INTEGER:
      value.m_iInteger = entry.m_iInteger;
      break;
    case LuaMetaTable_c::ENTRY_BOOLEAN:
      value.m_bBoolean = entry.m_bBoolean;
      break;
    case LuaMetaTable_c::ENTRY_OBJECT:
      value.m_pObject = entry.m_pObject;
      break;
    // Returns before the Push, so the list holds just the four kinds that RestoreMapValues can
    // write back.
    default:
      return;
  }
  // The context is the m_MapValues that StoreMapValues passes; the cast is unchecked, so the two
  // types must change together.
  static_cast<GrowArray_T<GameServerMapValue_t, 8>*>(context)->Push(value);
}
}  // namespace

void GameServerWorld_c::StoreMapValues(ScriptSystem_c* scripts) {
  // Emptied before the table is looked up: with no script system or no set the world keeps
  // nothing, not the values of an earlier store.
  m_MapValues.Empty();
  if (LuaMetaTable_c* table = MapTable(scripts)) table->ForEach(KeepValue, &m_MapValues);
}

void GameServerWorld_c::RemoveMapValues(ScriptSystem_c* scripts) {
  LuaMetaTable_c* table = MapTable(scripts);
  if (!table) return;
  // Clears the stored keys alone; a key added since the store stays. The list itself is kept for
  // the restore.
  for (const GameServerMapValue_t& value : m_MapValues) table->SetNil(value.m_szKey.Get());
}

void GameServerWorld_c::RestoreMapValues(ScriptSystem_c* scripts) {
  if (!scripts) return;
  TriggerManager_c* triggers = scripts->GetTriggerManager();
  if (!triggers->FindSet(kMapSet)) {
    auto* set = new TriggerSet_c(kMapSet, scripts->GetStateMachine());
    // A refused set still belongs to this function. The table is therefore looked up afresh below
    // and not taken from the set, which may be gone.
    if (!triggers->AddSet(set)) delete set;
  }
  LuaMetaTable_c* table = MapTable(scripts);
  if (!table) return;
  for (const GameServerMapValue_t& value : m_MapValues) {
    const char* key = value.m_szKey.Get();
    switch (value.m_uType) {
      case LuaMetaTable_c::ENTRY_TEXT:
        table->SetString(key, value.m_szText.Get());
        break;
      case LuaMetaTable_c::ENTRY_INTEGER:
        table->SetInt(key, value.m_iInteger);
        break;
      case LuaMetaTable_c::ENTRY_BOOLEAN:
        table->SetBool(key, value.m_bBoolean);
        break;
      case LuaMetaTable_c::ENTRY_OBJECT:
        if (value.m_pObject) table->SetPointer(key, value.m_pObject);
        break;
      default:
        break;
    }
  }
  // Reached only once the values are written; the early returns above leave the list whole for
  // another try.
  m_MapValues.Empty();
}
