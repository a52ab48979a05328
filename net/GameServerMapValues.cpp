// GameServerMapValues.cpp -- the scripts' values of the trigger set "map" that a world keeps while
// its party is on another map.
#include "core/LuaMetaTable.h"
#include "core/ScriptSystem.h"
#include "core/TriggerSet.h"
#include "net/GameServerWorld.h"

namespace {
constexpr const char kMapSet[] = "map";

LuaMetaTable_c* MapTable(ScriptSystem_c* scripts) {
  TriggerSet_c* set = scripts ? scripts->GetTriggerManager()->FindSet(kMapSet) : nullptr;
  return set ? set->GetTable() : nullptr;
}

// Texts, numbers and booleans; objects belong to the map they were made on.
void KeepValue(const LuaMetaTable_c::Entry_t& entry, void* context) {
  if (entry.m_uKind == LuaMetaTable_c::ENTRY_OBJECT) return;
  GameServerMapValue_t value = {};
  value.m_szKey = entry.m_pKey;
  value.m_uKind = entry.m_uKind;
  if (entry.m_uKind == LuaMetaTable_c::ENTRY_TEXT) value.m_szText = entry.m_pText;
  value.m_fNumber = entry.m_fNumber;
  value.m_bBoolean = entry.m_bBoolean;
  static_cast<GrowArray_T<GameServerMapValue_t, 8>*>(context)->Push(value);
}
}  // namespace

void GameServerWorld_c::StoreMapValues(ScriptSystem_c* scripts) {
  m_MapValues.Empty();
  if (LuaMetaTable_c* table = MapTable(scripts)) table->ForEach(KeepValue, &m_MapValues);
}

void GameServerWorld_c::RemoveMapValues(ScriptSystem_c* scripts) {
  LuaMetaTable_c* table = MapTable(scripts);
  if (!table) return;
  for (const GameServerMapValue_t& value : m_MapValues) table->SetNil(value.m_szKey.Get());
}

void GameServerWorld_c::RestoreMapValues(ScriptSystem_c* scripts) {
  if (!scripts) return;
  TriggerManager_c* triggers = scripts->GetTriggerManager();
  if (!triggers->FindSet(kMapSet)) {
    auto* set = new TriggerSet_c(kMapSet, scripts->GetStateMachine());
    if (!triggers->AddSet(set)) delete set;
  }
  LuaMetaTable_c* table = MapTable(scripts);
  if (!table) return;
  for (const GameServerMapValue_t& value : m_MapValues) {
    const char* key = value.m_szKey.Get();
    if (value.m_uKind == LuaMetaTable_c::ENTRY_TEXT) table->SetString(key, value.m_szText.Get());
    if (value.m_uKind == LuaMetaTable_c::ENTRY_INTEGER) table->SetNumber(key, value.m_fNumber);
    if (value.m_uKind == LuaMetaTable_c::ENTRY_BOOLEAN) table->SetBool(key, value.m_bBoolean);
  }
  m_MapValues.Empty();
}
