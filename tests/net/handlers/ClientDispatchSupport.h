// ClientDispatchSupport.h -- a record packed as the game packs a message, and given to the
// client's dispatcher as the server would send it; a game client logged in on the in-process
// link, whose sends a test reads at the link's server end.
#pragma once
#include <cstdint>
#include <vector>

#include "characters/CharacterLinks.h"
#include "characters/ObjectIdTables.h"
#include "net/GameClient.h"
#include "net/GameNetTypes.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/hxCharacterInfo.h"

namespace test {
// The packet of a record (a message's whole packet, tag included); empty when it does not pack.
inline std::vector<uint8_t> PackedMessage(const void* record) {
  uint8_t packet[12000];
  GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet, sizeof(packet));
  if (!GameNetPackMessage(record, &buffer)) return {};
  return std::vector<uint8_t>(packet, packet + buffer.m_iPosition);
}

// False when the record does not pack or the client's dispatcher refuses its packet.
inline bool DispatchToClient(const void* record) {
  const std::vector<uint8_t> packet = PackedMessage(record);
  return !packet.empty() && ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()));
}

// The message module started with the client's handlers, the object-id tables empty, and a game
// client connected on a fresh in-process link and taken as logged in; false where a step fails.
inline bool StartLoggedInClient() {
  // The characters the messages make get the client's role-playing data, as the game's start
  // has it.
  g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
  if (!GetModuleGameNet()->Init()) return false;
  ClientRegisterMessageHandlers();
  ResetObjectIdTables();
  if (!NetworkStartLocal()) return false;
  CreateGameClient();
  if (!g_pNetClient->Connect("127.0.0.1", 0) || g_pNetServer->Poll(0) != 0) return false;
  g_pGameClient->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  return true;
}

// The client gone, the link stopped and the module (with its handlers) shut down.
inline void StopLoggedInClient() {
  if (g_pGameClient) g_pGameClient->Release();
  g_pGameClient = nullptr;
  NetworkStop();
  GetModuleGameNet()->Shutdown();
  g_CharacterLinks.m_pfnCreateRpgData = nullptr;
}
}  // namespace test
