// GameNetTables_local.h -- the message module's four tables, indexed by message id.
#pragma once
#include "net/GameNetDescriptor.h"
#include "net/NetworkMessage.h"

struct GameNetTables_t {
  GameNetMsgHandler_c* m_apDescriptors[kGameNetMessageIds];
  ClientMessage_c* m_apClient[kGameNetMessageIds];
  ServerMessage_c* m_apServer[kGameNetMessageIds];
  LobbyMessage_c* m_apLobby[kGameNetMessageIds];
};

extern GameNetTables_t g_GameNetTables;

inline bool GameNetValidId(int32_t id) { return id >= 0 && id < kGameNetMessageIds; }
