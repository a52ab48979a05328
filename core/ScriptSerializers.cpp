// ScriptSerializers.cpp -- the stream records of the Lua host and their serializer factories.
//
// Records, in the streams' own terms (labels are label hashes, texts are stream strings):
// - LuaMetaTable_c: label "LuaMetaTable_c"; the owning state machine (a reference); the name (at
//   most 63 characters); the entry count (u32); per entry the key (at most 255 characters), the
//   kind (u32: 1 text, 2 integer, 3 boolean, 4 object) and the value (a text of at most 4095
//   characters; an s32; one byte; an object reference, null for an object the save does not
//   carry).
// - LuaFunctions_c: label "LuaFunctions_c"; the state machine bound as a registered pointer (so
//   the table's reference to it resolves in any stream); the file count (u32) and the names (at
//   most 255 characters each); the globals table.
// - ScriptSystem_c: label "ScriptSystem_c"; the state machine, the event manager and its
//   handlers, the timed-script manager and its demons; the LuaFunctions_c part; the trigger
//   manager and its sets. Each manager is a registered pointer, a count (u32) and its objects as
//   owning pointers, in list order.
// A saved state keeps only text, integer, boolean and object values under string keys; loading
// runs the saved files again before the saved values are put back.
#include "core/Demon.h"
#include "core/EventManager.h"
#include "core/LuaFunctions.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"
#include "core/Serializer.h"
#include "core/StaticInit.h"
#include "core/TriggerSet.h"

namespace {

constexpr int kSavedTextSize = 4096;

void LuaMetaTableBody(Serializeable_c& stream, LuaMetaTable_c*& table) {
  if (!table) {
    stream.SetError();
    return;
  }
  table->Transfer(stream);
}

void LuaFunctionsBody(Serializeable_c& stream, LuaFunctions_c*& functions) {
  if (!functions) {
    stream.SetError();
    return;
  }
  functions->TransferState(stream);
}

// The script system is made by the game (the server's and the client's derive from it); its
// record is read into the existing object.
void ScriptSystemBody(Serializeable_c& stream, ScriptSystem_c*& system) {
  if (!system) {
    stream.SetError();
    return;
  }
  system->TransferState(stream);
}

void TriggerSetBody(Serializeable_c& stream, TriggerSet_c*& set) {
  if (!set) {
    stream.SetError();
    return;
  }
  set->Transfer(stream);
}

void LuaEventHandlerBody(Serializeable_c& stream, LuaEventHandler_c*& handler) {
  if (!handler) {
    stream.SetError();
    return;
  }
  String_T<32> name(handler->GetName());
  uint32_t kind = handler->GetKind();
  String_T<256> function(handler->GetFunctionName());
  stream.TransferString(name);
  stream.TransferValue(kind);
  stream.TransferString(function);
  if (stream.IsReading() && !stream.HasError()) {
    handler->SetName(name.Get());
    handler->SetKind(kind);
    handler->SetFunctionName(function.Get());
  }
}

// Demons of the game derive from Demon_c; an object of the base alone cannot be made.
void DemonBody(Serializeable_c& stream, Demon_c*& demon) {
  if (!demon) {
    stream.SetError();
    return;
  }
  demon->TransferBase(stream);
}

STATIC_INIT(STATIC_INIT_GAME_LUA)
SerializerInstance_c<LuaMetaTable_c> g_LuaMetaTableSerializer("LuaMetaTable_c", LuaMetaTableBody);
STATIC_INIT(STATIC_INIT_GAME_LUA)
SerializerInstance_c<LuaFunctions_c> g_LuaFunctionsSerializer("LuaFunctions_c", LuaFunctionsBody);
STATIC_INIT(STATIC_INIT_GAME_LUA)
SerializerInstance_c<ScriptSystem_c> g_ScriptSystemSerializer("ScriptSystem_c", ScriptSystemBody);
STATIC_INIT(STATIC_INIT_GAME_LUA)
SerializerInstance_c<TriggerSet_c> g_TriggerSetSerializer("TriggerSet_c", TriggerSetBody);
STATIC_INIT(STATIC_INIT_GAME_LUA)
SerializerInstance_c<LuaEventHandler_c> g_LuaEventHandlerSerializer("LuaEventHandler_c", LuaEventHandlerBody);
STATIC_INIT(STATIC_INIT_GAME_LUA)
SerializerInstance_c<Demon_c> g_DemonSerializer("Demon_c", DemonBody);

// Writes one entry of a table; the walk runs twice, once to count.
struct EntryWriter_t {
  Serializeable_c* m_pStream;
  uint32_t m_uCount;
};

void CountEntry(const LuaMetaTable_c::Entry_t& entry, void* context) {
  ++static_cast<EntryWriter_t*>(context)->m_uCount;
}

void WriteEntry(const LuaMetaTable_c::Entry_t& entry, void* context) {
  Serializeable_c& stream = *static_cast<EntryWriter_t*>(context)->m_pStream;
  String_T<256> key(entry.m_pKey);
  uint32_t kind = entry.m_uKind;
  stream.TransferString(key);
  stream.TransferValue(kind);
  switch (kind) {
    case LuaMetaTable_c::ENTRY_TEXT: {
      String_T<kSavedTextSize> text(entry.m_pText);
      stream.TransferString(text);
      break;
    }
    case LuaMetaTable_c::ENTRY_INTEGER: {
      int32_t value = entry.m_iInteger;
      stream.TransferValue(value);
      break;
    }
    case LuaMetaTable_c::ENTRY_BOOLEAN: {
      uint8_t value = entry.m_bBoolean ? 1 : 0;
      stream.TransferValue(value);
      break;
    }
    default: {
      // Only objects that this save carries can be found again when it is read.
      void* object = SerializerTableHolds(entry.m_pObject) ? entry.m_pObject : nullptr;
      SerializerTransferPointer(stream, object);
      break;
    }
  }
}

}  // namespace

Serializer_c* LuaMetaTable_c::GetSerializer() { return &g_LuaMetaTableSerializer; }
Serializer_c* LuaFunctions_c::GetSerializer() { return &g_LuaFunctionsSerializer; }
Serializer_c* ScriptSystem_c::GetSerializer() { return &g_ScriptSystemSerializer; }
Serializer_c* TriggerSet_c::GetSerializer() { return &g_TriggerSetSerializer; }
Serializer_c* LuaEventHandler_c::GetSerializer() { return &g_LuaEventHandlerSerializer; }

void LuaMetaTable_c::Transfer(Serializeable_c& stream) {
  stream.TransferLabel("LuaMetaTable_c");
  LuaStateMachine_c* machine = m_pMachine;
  SerializerTransferPointer(stream, machine);
  String_T<64> name(m_Name.Get());
  stream.TransferString(name);

  if (!stream.IsReading()) {
    EntryWriter_t writer{&stream, 0};
    ForEach(CountEntry, &writer);
    stream.TransferValue(writer.m_uCount);
    ForEach(WriteEntry, &writer);
    return;
  }

  if (stream.HasError()) return;
  Attach(name.Get(), machine, false);
  uint32_t count = 0;
  // An entry takes at least a key (5 bytes), its kind (4) and a value (1).
  if (!stream.TransferValue(count) || !stream.CheckCount(count, 10)) return;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    String_T<256> key;
    uint32_t kind = 0;
    if (!stream.TransferString(key) || !stream.TransferValue(kind)) return;
    switch (kind) {
      case ENTRY_TEXT: {
        String_T<kSavedTextSize> text;
        if (stream.TransferString(text)) SetString(key.Get(), text.Get());
        break;
      }
      case ENTRY_INTEGER: {
        int32_t value = 0;
        if (stream.TransferValue(value)) SetInt(key.Get(), value);
        break;
      }
      case ENTRY_BOOLEAN: {
        uint8_t value = 0;
        if (stream.TransferValue(value)) SetBool(key.Get(), value != 0);
        break;
      }
      case ENTRY_OBJECT: {
        void* object = nullptr;
        SerializerTransferPointer(stream, object);
        if (object) SetPointer(key.Get(), object);
        break;
      }
      default:
        stream.SetError();
        return;
    }
  }
}

void LuaFunctions_c::TransferState(Serializeable_c& stream) {
  stream.TransferLabel("LuaFunctions_c");
  SerializerTransferRegistered(stream, m_pStateMachine);
  uint32_t count = static_cast<uint32_t>(m_LoadedFiles.Count());
  stream.TransferValue(count);
  if (!stream.IsReading()) {
    for (int i = 0; i < m_LoadedFiles.Count(); ++i) stream.TransferString(m_LoadedFiles[i]);
  } else if (!stream.HasError() && stream.CheckCount(count, 5)) {
    GrowArray_T<String_T<256>, 4> files;
    for (uint32_t i = 0; i < count; ++i) {
      String_T<256> name;
      if (!stream.TransferString(name)) break;
      files.Push(name);
    }
    m_LoadedFiles.Empty();
    if (!stream.HasError())
      for (int i = 0; i < files.Count(); ++i) RunFile(files[i].Get());
  }
  if (stream.HasError()) return;
  m_pStateMachine->GetGlobals()->Transfer(stream);
}

void ScriptSystem_c::TransferState(Serializeable_c& stream) {
  stream.TransferLabel("ScriptSystem_c");
  SerializerTransferRegistered(stream, m_pStateMachine);
  SerializerTransferRegistered(stream, m_pEventManager);
  m_pEventManager->Transfer(stream, this);
  SerializerTransferRegistered(stream, m_pDemonManager);
  m_pDemonManager->Transfer(stream);

  int restored = m_pEventManager->GetCount();
  LuaFunctions_c::TransferState(stream);
  if (stream.IsReading()) {
    // Running the files again registers their handlers a second time: a script handler equal to
    // one the save brought back goes again.
    for (int i = m_pEventManager->GetCount() - 1; i >= restored; --i) {
      auto* added = dynamic_cast<LuaEventHandler_c*>(m_pEventManager->GetHandler(i));
      if (!added) continue;
      for (int j = 0; j < restored; ++j) {
        auto* saved = dynamic_cast<LuaEventHandler_c*>(m_pEventManager->GetHandler(j));
        if (saved && saved->GetKind() == added->GetKind() && StrEqual(saved->GetName(), added->GetName()) &&
            StrEqual(saved->GetFunctionName(), added->GetFunctionName())) {
          m_pEventManager->DeleteHandler(added);
          break;
        }
      }
    }
  }

  SerializerTransferRegistered(stream, m_pTriggerManager);
  m_pTriggerManager->Transfer(stream);
}

void EventManager_c::Transfer(Serializeable_c& stream, ScriptSystem_c* system) {
  if (!stream.IsReading()) {
    uint32_t count = 0;
    for (int i = 0; i < m_Handlers.Count(); ++i)
      if (m_Handlers[i]->GetSerializer()) ++count;
    stream.TransferValue(count);
    for (int i = 0; i < m_Handlers.Count(); ++i) {
      EventHandler_c* handler = m_Handlers[i];
      if (handler->GetSerializer()) SerializerTransferObject(stream, handler);
    }
    return;
  }
  Clear();
  uint32_t count = 0;
  if (!stream.TransferValue(count) || !stream.CheckCount(count, 8)) return;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    EventHandler_c* handler = nullptr;
    const bool made = SerializerTransferObject(stream, handler);
    if (!handler) continue;
    // A handler whose record is damaged (a name too long, an object of another class) is not
    // kept half read.
    if (stream.HasError()) {
      if (made) delete handler;
      break;
    }
    AddHandler(handler);
    handler->Attach(system);
  }
}

void Demon_c::TransferBase(Serializeable_c& stream) {
  stream.TransferValue(m_dTimeLeft);
  stream.TransferValue(m_dPeriod);
  stream.TransferValue(m_uCount);
}

void DemonManager_c::Transfer(Serializeable_c& stream) {
  if (!stream.IsReading()) {
    uint32_t count = 0;
    for (Demon_c* demon = m_pHead; demon; demon = demon->m_pNext)
      if (!demon->m_bEnded && demon->GetSerializer()) ++count;
    stream.TransferValue(count);
    for (Demon_c* demon = m_pHead; demon; demon = demon->m_pNext) {
      if (demon->m_bEnded || !demon->GetSerializer()) continue;
      Demon_c* written = demon;
      SerializerTransferObject(stream, written);
    }
    return;
  }
  Clear();
  uint32_t count = 0;
  if (!stream.TransferValue(count) || !stream.CheckCount(count, 8)) return;
  GrowArray_T<Demon_c*, 16> read;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    Demon_c* demon = nullptr;
    SerializerTransferObject(stream, demon);
    if (demon && read.Find(demon) < 0) read.Push(demon);
  }
  // New demons go to the front: adding the last first keeps the saved order.
  for (int i = read.Count() - 1; i >= 0; --i) Add(read[i]);
}

void TriggerSet_c::Transfer(Serializeable_c& stream) {
  stream.TransferString(m_Name);
  if (!m_pTable) m_pTable = new LuaMetaTable_c();
  m_pTable->Transfer(stream);
}

void TriggerManager_c::Transfer(Serializeable_c& stream) {
  if (!stream.IsReading()) {
    uint32_t count = static_cast<uint32_t>(GetCount());
    stream.TransferValue(count);
    for (TriggerSet_c* set = m_pHead; set; set = set->m_pNext) {
      TriggerSet_c* written = set;
      SerializerTransferObject(stream, written);
    }
    return;
  }
  Clear();
  uint32_t count = 0;
  if (!stream.TransferValue(count) || !stream.CheckCount(count, 8)) return;
  GrowArray_T<TriggerSet_c*, 16> read;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    TriggerSet_c* set = nullptr;
    SerializerTransferObject(stream, set);
    if (set && read.Find(set) < 0) read.Push(set);
  }
  for (int i = read.Count() - 1; i >= 0; --i) {
    if (!AddSet(read[i])) {
      // Two sets of one name: the stream is damaged.
      stream.SetError();
      delete read[i];
    }
  }
}
