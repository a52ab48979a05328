// ServerList.cpp -- the lobby pointer and the game server array.
#include "net/ServerList.h"

#include <cstring>

#include "core/PointerArray.h"
#include "net/CommonServer.h"

// Keeps the lobby pointer and an array in which a game server's index is its id. Removing a server
// therefore empties its place instead of shifting the others, and every lookup has to expect null
// entries.
CommonServer_c* g_pLobbyServer = nullptr;

namespace {
GrowArray_T<CommonServer_c*, 1> g_GameServers;
}  // namespace

void AddGameServer(CommonServer_c* server) {
  if (!server || server->GetId() < 0) return;
  while (g_GameServers.Count() <= server->GetId()) g_GameServers.Push(nullptr);
  // The array now reaches the id: adding id 3 to an empty array makes four entries, the first
  // three null.
  g_GameServers[server->GetId()] = server;
}

CommonServer_c* FindGameServerByName(const char* name) {
  if (!name) return nullptr;
  for (CommonServer_c* server : g_GameServers)
    if (server && std::strcmp(server->GetName(), name) == 0) return server;
  return nullptr;
}

CommonServer_c* GetGameServer(int32_t id) {
  return id >= 0 && id < g_GameServers.Count() ? g_GameServers[id] : nullptr;
}

int32_t GetGameServerCount() { return g_GameServers.Count(); }

void DeleteAllServers() {
  delete g_pLobbyServer;
  g_pLobbyServer = nullptr;
  // A server's destructor may look servers up: each place is emptied before its server goes.
  for (int i = 0; i < g_GameServers.Count(); ++i) {
    CommonServer_c* server = g_GameServers[i];
    g_GameServers[i] = nullptr;
    delete server;
  }
  g_GameServers.Free();
}

void RemoveGameServer(int32_t id) {
  if (id < 0 || id >= g_GameServers.Count()) return;
  CommonServer_c* server = g_GameServers[id];
  // Emptied before the delete, so a lookup made by the destructor gets null rather than the dying
  // server.
  g_GameServers[id] = nullptr;
  delete server;
  // Only trailing places go, as the ids of the others must hold: removing 2 from {A, null, B}
  // leaves {A}, while removing 0 leaves three entries.
  while (g_GameServers.Count() > 0 && !g_GameServers[g_GameServers.Count() - 1])
    g_GameServers.RemoveAt(g_GameServers.Count() - 1);
}

bool AnyGameServer() {
  for (int32_t id = 0; id < GetGameServerCount(); ++id)
    if (GetGameServer(id)) return true;
  return false;
}
