// GameClientSerializer.cpp -- the game client's record in a saved game.
//
// Record (labels are label hashes): label "GameClient_c"; the eight object-id tables; the name (256
// characters); the game state word (4 bytes); the last replicate time and the replicate interval
// (8 bytes each); the script system bound as a registered pointer; label "ClientScriptSystem_c";
// the script system's own record, read after every dialogue is gone. A client without a script
// system cannot be saved or read: the stream fails.
#include "core/ScriptSystem.h"
#include "core/Serializer.h"
#include "net/GameClient.h"

namespace {
void GameClientBody(Serializeable_c& stream, GameClient_c*& client) {
  if (!client) {
    stream.SetError();
    return;
  }
  client->TransferState(stream);
}

SerializerInstance_c<GameClient_c> g_GameClientSerializer("GameClient_c", GameClientBody);
}  // namespace

Serializer_c* GameClient_c::GetSerializer() { return &g_GameClientSerializer; }

void GameClient_c::TransferState(Serializeable_c& stream) {
  stream.TransferLabel("GameClient_c");
  if (g_GameClientHooks.m_pfnTransferObjectIds) g_GameClientHooks.m_pfnTransferObjectIds(stream);
  stream.TransferString(m_szName);
  stream.TransferValue(m_iGameState);
  stream.TransferValue(m_dLastReplicateTime);
  stream.TransferValue(m_dReplicateInterval);
  if (!m_pScripts || stream.HasError()) {
    stream.SetError();
    return;
  }
  SerializerTransferRegistered(stream, m_pScripts);
  stream.TransferLabel("ClientScriptSystem_c");
  if (stream.HasError()) return;
  if (stream.IsReading() && g_GameClientHooks.m_pfnClearDialogs) g_GameClientHooks.m_pfnClearDialogs();
  m_pScripts->TransferState(stream);
}
