// ProjectileRelayBench.cpp -- the game server's handling of one frame's projectile hits: 100
// NET_MSG_PROJECTILE_HIT from the managing client, each checked, relayed to the world's playing
// client over the in-process link and handed to its projectile, against dispatching the same
// packets to a handler that does nothing.
//
// The reported time is the relaying frame's; "ratio" is its time over the empty handler's (what
// the checks, the repacking and the link add to unpacking and dispatch).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetPacket.h"
#include "net/handlers/ServerMessageHandlers.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int32_t kProjectiles = 100;

class Projectile_c : public GameServerProjectile_i {
 public:
  int32_t GetManager() override { return 0; }
  int32_t GetWorld() override { return 0; }
  void OnHit(GameServerCharacter_i*, const D3DXVECTOR4& position) override { m_fLast = position.x; }
  void Explode() override {}
  void Vanish() override {}
  void OnFlyBy(GameServerCharacter_i*) override {}
  void ProduceCast(GameServerCharacter_i*, const D3DXVECTOR4&, const D3DXVECTOR4&, int32_t) override {}
  float m_fLast = 0.0f;
};

class Empty_c : public ServerMessage_c {
 public:
  Empty_c() : ServerMessage_c(NET_MSG_PROJECTILE_HIT) {}
  void Execute(void*, int32_t, GameServer_c*) override {}
};

std::vector<uint8_t> Pack(const void* record) {
  std::vector<uint8_t> packet(kNetMaxPacketSize);
  GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet.data(), kNetMaxPacketSize);
  GameNetPackMessage(record, &buffer);
  packet.resize(static_cast<size_t>(buffer.m_iPosition));
  return packet;
}

// Dispatches the frame's packets from slot 0, then empties the client's end of the link; seconds.
double Frame(GameServer_c* server, const std::vector<std::vector<uint8_t>>& packets) {
  const auto start = Clock::now();
  for (const std::vector<uint8_t>& packet : packets)
    GameServerDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()), 0, server);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  uint8_t drain[kNetMaxPacketSize];
  while (g_pNetClient->Receive(drain, sizeof(drain)) > 0) {
  }
  return seconds;
}

void BM_ProjectileHitRelayVsEmptyHandler(benchmark::State& state) {
  GetModuleGameNet()->Init();
  ServerRegisterMessageHandlers();
  NetworkStartLocal();
  g_pNetClient->Connect("127.0.0.1", 0);
  g_pNetServer->Poll(0);
  auto server = std::make_unique<GameServerSingle_c>("bench", -1);
  server->GetClientRecord().m_iState = SERVER_CLIENT_LOGGED_IN;
  server->GetClientRecord().m_iConnection = 0;
  server->GetGameClient().m_iFlags = GAME_CLIENT_REGISTERED;
  GameServerWorld_c* world = server->StartMapForClient(0, "bench");
  world->m_iState = SERVER_WORLD_RUNNING;
  server->GetGameClient().m_iFlags = GAME_CLIENT_PLAYING;

  std::vector<Projectile_c> projectiles(kProjectiles);
  std::vector<std::vector<uint8_t>> packets;
  for (int32_t id = 0; id < kProjectiles; ++id) {
    server->m_Projectiles.m_Table.Insert(static_cast<uint32_t>(id), &projectiles[static_cast<size_t>(id)]);
    const NetMsgProjectileHit_t hit = {NET_MSG_PROJECTILE_HIT, id, {1.0f * id, 2, 3}, {0, 0, 1}, -1};
    packets.push_back(Pack(&hit));
  }
  double relaySeconds = 0;
  for (auto _ : state) {
    const double t = Frame(server.get(), packets);
    relaySeconds += t;
    state.SetIterationTime(t);
  }
  // The same number of frames through a handler that does nothing.
  GameNetRegisterServerMessage(new Empty_c);
  double emptySeconds = 0;
  for (int64_t i = 0; i < static_cast<int64_t>(state.iterations()); ++i)
    emptySeconds += Frame(server.get(), packets);
  server.reset();
  NetworkStop();
  GetModuleGameNet()->Shutdown();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kProjectiles);
  state.counters["ratio"] = emptySeconds > 0 ? relaySeconds / emptySeconds : 0;
}
}  // namespace

BENCHMARK(BM_ProjectileHitRelayVsEmptyHandler)->UseManualTime();

BENCHMARK_MAIN();
