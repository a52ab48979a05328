// GameClientSendBench.cpp -- game messages from the client to a server: the client's SendMessage,
// the common receive loop and the dispatch to the handler, against the same packets over the bare
// link.
//
// Each iteration the logged-in client sends a batch of one eight-field message (NET_MSG_GAME_RUN:
// two texts, a password, three integers, a double and a flag) through SendMessage, and the server's
// receive loop reads them and dispatches each to its lobby handler, which unpacks it into a zeroed
// record; then the same packets, packed once beforehand, go through the link's Send and Receive and
// the handler is called on a copy of the record. The reported time is the engine's path; "ratio" is
// its time over the bare link's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "net/CommonServer.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetPacket.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kBatch = 256;

int64_t g_iSum = 0;

class RunHandler_c : public LobbyMessage_c {
 public:
  RunHandler_c() : LobbyMessage_c(NET_MSG_GAME_RUN) {}
  void Execute(void* record, int32_t, LobbyServer_c*) override {
    g_iSum += static_cast<const NetMsgGameRun_t*>(record)->m_iDifficulty;
  }
};

class BenchServer_c : public CommonServer_c {
 public:
  BenchServer_c() : CommonServer_c("benchserver", -1, &m_Client) {}
  void Logout(int32_t slot) override { LogoutClient(slot); }
  bool HandlePacket(int32_t slot, const uint8_t* packet, int32_t length) override {
    if (packet[0] != kGameNetMessageTag) return false;
    LobbyDispatchMessage(packet, length, slot, nullptr);
    return true;
  }
  ServerClient_t m_Client;
};

void BM_ClientSendReceiveDispatchVsBareLink(benchmark::State& state) {
  GetModuleGameNet()->Init();
  RunHandler_c* handler = new RunHandler_c;
  GameNetRegisterLobbyMessage(handler);
  NetworkStartLocal();
  g_pNetClient->Connect("127.0.0.1", 0);
  g_pNetServer->Poll(0);
  GameClient_c* client = new GameClient_c;
  client->m_szName = "hero";
  client->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  BenchServer_c* server = new BenchServer_c;
  server->m_Client.m_szName = "hero";
  server->m_Client.m_iConnection = 0;
  server->m_Client.m_iState = SERVER_CLIENT_LOGGED_IN;

  NetMsgGameRun_t record = {};
  record.m_uId = NET_MSG_GAME_RUN;
  std::strcpy(record.m_szGameName, "the long night");
  std::strcpy(record.m_szMapName, "valley_of_the_kings");
  record.m_iDifficulty = 2;
  record.m_iPlayerSetting = 4;
  record.m_iLevelSetting = 17;
  record.m_dTimeLimit = -1.0;
  record.m_bFlag = 1;
  alignas(16) uint8_t packet[kNetMaxPacketSize];
  GameNetBuffer_t packed = GameNetWriteBuffer(1, packet, sizeof(packet));
  GameNetPackMessage(&record, &packed);
  const int32_t size = packed.m_iPosition;
  alignas(16) uint8_t received[kNetMaxPacketSize];
  alignas(16) uint8_t copy[sizeof(NetMsgGameRun_t)];

  double engineSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) client->SendMessage(&record);
    g_pNetClient->Flush();
    server->ReceiveLoop();
    auto middle = Clock::now();
    for (int i = 0; i < kBatch; ++i) g_pNetClient->Send(packet, size, true);
    g_pNetClient->Flush();
    for (int32_t n; (n = g_pNetServer->Receive(0, received, sizeof(received))) > 0;) {
      std::memset(copy, 0, sizeof(copy));
      std::memcpy(copy, &record, sizeof(record));
      benchmark::ClobberMemory();
      handler->Execute(copy, 0, nullptr);
    }
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    engineSeconds += t;
    bareSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(g_iSum);
  delete server;
  client->Release();
  NetworkStop();
  GetModuleGameNet()->Shutdown();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatch);
  state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
}
}  // namespace

BENCHMARK(BM_ClientSendReceiveDispatchVsBareLink)->UseManualTime();

BENCHMARK_MAIN();
