// AppSession.cpp -- starting and ending the application's network session.
#include "game/AppSession.h"

#include "core/ModuleQrnConfig.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameServer.h"
#include "net/GameClient.h"
#include "net/LobbyServer.h"
#include "net/ModuleClient.h"
#include "net/ModuleServer.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/ServerList.h"

namespace {
String256_c g_szLocalPlayerName;
}  // namespace

String256_c& AppLocalPlayerName() { return g_szLocalPlayerName; }

bool AppStartLocalGame() {
  GetModuleServer()->Clear();
  GetModuleClient()->Clear();
  ApplyNetConfig();
  if (!NetworkStartLocal() || !CreateLobbyServer()) return false;
  CreateGameClient();
  const char* name =
      g_szLocalPlayerName.IsEmpty() ? g_EngineSettings.m_szNetPlayerName : g_szLocalPlayerName.Get();
  return g_pGameClient && g_pGameClient->ConnectToServer(name);
}

void AppEndSession(bool releaseModules) {
  if (g_pGameClient) g_pGameClient->Logout();
  if (releaseModules) {
    GetModuleServer()->Clear();
    GetModuleClient()->Clear();
    return;
  }
  // A pump that is running holds its own reference on the client.
  GameClient_c* client = g_pGameClient;
  g_pGameClient = nullptr;
  if (client) client->Release();
}

void SerializeClientPointer(Serializeable_c& stream) {
  if (!stream.IsReading()) {
    SerializerTransferObject(stream, g_pGameClient);
    return;
  }
  GameClient_c* client = g_pGameClient;
  const bool made = SerializerReadObject(stream, client);
  if (client == g_pGameClient) return;
  if (made && !g_pGameClient) {
    g_pGameClient = client;
  } else if (!client && !stream.HasError()) {
    // A pump that is running holds its own reference on the client.
    g_pGameClient->Release();
    g_pGameClient = nullptr;
  } else {
    // Another client than the session's: the stream is not one of a session.
    if (made) client->Release();
    stream.SetError();
  }
}

bool AppTransferSession(Serializeable_c& stream) {
  if (stream.IsReading() && !AppStartLocalGame()) stream.SetError();
  if (stream.HasError()) return false;
  SerializeClientPointer(stream);
  GameServer_c* server = nullptr;
  for (int32_t id = 0; id < GetGameServerCount() && !server; ++id)
    server = static_cast<GameServer_c*>(GetGameServer(id));
  if (!SerializerTransferObject(stream, server)) return !stream.HasError();
  // Reading made the server.
  if (stream.HasError()) {
    delete server;
    return false;
  }
  AddGameServer(server);
  return true;
}
