// LobbyLoginFuzz.cpp -- fuzz target: the single-play lobby takes any packets from a client that is
// logging in, then as a logged-in client.
//
// The input is a sequence of packets, each a 2-byte little-endian length and its bytes, sent one
// lobby step apart over a fresh link and lobby; a game the packets start runs its frames too.
#include <cstdint>
#include <cstdlib>

#include "net/GameServer.h"
#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetPacket.h"
#include "net/ServerList.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "tools/MessageSeeds.h"

namespace {
bool Setup() {
  if (!GetModuleGameNet()->Init()) std::abort();
  ServerRegisterMessageHandlers();
  LobbyRegisterMessageHandlers();
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_ready = Setup();
  (void)s_ready;
  if (!NetworkStartLocal() || !g_pNetClient->Connect("127.0.0.1", 0)) std::abort();
  g_pLobbyServer = new LobbyServerSingle_c;
  SeedStreamForEachPacket(data, size, kNetMaxPacketSize, [](const uint8_t* packet, int32_t length) {
    g_pNetClient->Send(packet, length, true);
    static_cast<LobbyServer_c*>(g_pLobbyServer)->Step();
    for (int32_t id = 0; id < GetGameServerCount(); ++id)
      if (auto* server = static_cast<GameServer_c*>(GetGameServer(id))) server->Frame(1.0 / 30.0);
    uint8_t drain[kNetMaxPacketSize];
    while (g_pNetClient->Receive(drain, sizeof(drain)) > 0) {
    }
  });
  DeleteAllServers();
  NetworkStop();
  return 0;
}
