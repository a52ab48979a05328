// ServerScriptSerializers.cpp -- the saved records of the server scripts: the system's own part,
// the character handlers and the world-event demons.
#include "core/LuaStateMachine.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/StaticInit.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"
#include "scripting/ServerScriptSystem.h"
#include "scripting/rpgCharacterEventHandler.h"

namespace {
// A non-owning pointer the writing stream may not have carried (a stream that writes the scripts
// before the worlds): such a pointer is written as none, as writing an unknown one would end the
// program.
template <typename T>
void TransferKnownPointer(Serializeable_c& stream, T*& object) {
  T* written = object;
  if (!stream.IsReading() && !SerializerWrittenHolds(written)) written = nullptr;
  SerializerTransferPointer(stream, written);
  if (stream.IsReading()) object = written;
}

void ServerScriptSystemBody(Serializeable_c& stream, ServerScriptSystem_c*& scripts) {
  if (!scripts) {
    stream.SetError();
    return;
  }
  scripts->TransferState(stream);
}

void DemonBody(Serializeable_c& stream, ServerDemon_GenerateWorldEvent_c*& demon) {
  if (!demon) demon = new ServerDemon_GenerateWorldEvent_c;
  stream.TransferLabel("ServerDemon_GenerateWorldEvent_c");
  TransferKnownPointer(stream, demon->m_pWorld);
  stream.TransferString(demon->m_szEvent);
  demon->TransferBase(stream);
}
}  // namespace

void RpgCharacterEventHandlerBody(Serializeable_c& stream, rpgCharacterEventHandler_c*& handler) {
  if (!handler) handler = new rpgCharacterEventHandler_c;
  stream.TransferLabel("rpgCharacterEventHandler_c");
  // A save binds its characters as the game server's characters (their id tables hold them so).
  GameServerCharacter_i* carried = handler->m_pCharacter;
  TransferKnownPointer(stream, carried);
  rpgCharacter_c* character = dynamic_cast<rpgCharacter_c*>(carried);
  String_T<256> function(handler->GetFunctionName());
  stream.TransferString(function);
  stream.TransferLabel("LuaEventHandler_c");
  stream.TransferString(function);
  ScriptSystem_c* system = handler->m_pServerScripts;
  TransferKnownPointer(stream, system);
  uint32_t kind = handler->GetKind();
  stream.TransferValue(kind);
  String_T<32> name(handler->GetName());
  stream.TransferString(name);
  if (!stream.IsReading() || stream.HasError()) return;
  handler->SetFunctionName(function.Get());
  handler->SetKind(kind);
  handler->SetName(name.Get());
  // The handler goes with its character; one the character's full list refuses stays inert, so
  // that nothing outlives the character pointing at it.
  handler->m_pCharacter = character;
  if (character && !character->m_ScriptHandlers.Add(handler)) handler->m_pCharacter = nullptr;
}

STATIC_INIT(STATIC_INIT_GAME_LUA + 1)
SerializerInstance_c<ServerScriptSystem_c> g_ServerScriptSystemSerializer("ServerScriptSystem_c",
                                                                          ServerScriptSystemBody);
STATIC_INIT(STATIC_INIT_GAME_LUA + 1)
SerializerInstance_c<rpgCharacterEventHandler_c> g_RpgCharacterEventHandlerSerializer(
    "rpgCharacterEventHandler_c", RpgCharacterEventHandlerBody);
STATIC_INIT(STATIC_INIT_GAME_LUA + 1)
SerializerInstance_c<ServerDemon_GenerateWorldEvent_c> g_ServerDemonSerializer(
    "ServerDemon_GenerateWorldEvent_c", DemonBody);

Serializer_c* ServerScriptSystem_c::GetSerializer() { return &g_ServerScriptSystemSerializer; }
Serializer_c* rpgCharacterEventHandler_c::GetSerializer() { return &g_RpgCharacterEventHandlerSerializer; }
Serializer_c* ServerDemon_GenerateWorldEvent_c::GetSerializer() { return &g_ServerDemonSerializer; }

void ServerScriptSystem_c::TransferState(Serializeable_c& stream) {
  if ((stream.GetVersion() & 0xFFFFu) >= kSavedGameServerScriptsMinor) {
    stream.TransferLabel("ServerScriptSystem_c");
    // The owner is the server the record is read into; the stream names it only to bind it.
    GameServer_c* owner = m_pOwner;
    TransferKnownPointer(stream, owner);
    GameServerWorld_c* world = GetCurrentWorld() >= 0 ? g_pScriptWorld : nullptr;
    TransferKnownPointer(stream, world);
    int32_t player = g_iScriptPlayer;
    stream.TransferValue(player);
    if (stream.IsReading()) {
      if (stream.HasError()) return;
      g_pScriptWorld = world;
      // The game server serves slot 0 alone; any other saved slot is no player.
      g_iScriptPlayer = player == 0 ? 0 : -1;
    }
  }
  ScriptSystem_c::TransferState(stream);
}
