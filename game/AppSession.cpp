// AppSession.cpp -- starting and ending the application's network session.
#include "game/AppSession.h"

#include "core/ModuleQrnConfig.h"
#include "net/GameClient.h"
#include "net/LobbyServer.h"
#include "net/ModuleClient.h"
#include "net/ModuleServer.h"
#include "net/NetLink.h"
#include "net/NetLog.h"

bool AppStartLocalGame() {
  GetModuleServer()->Clear();
  GetModuleClient()->Clear();
  ApplyNetConfig();
  if (!NetworkStartLocal() || !CreateLobbyServer()) return false;
  CreateGameClient();
  return g_pGameClient && g_pGameClient->ConnectToServer(g_EngineSettings.m_szNetPlayerName);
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
