// ClientOrderDispatchBench.cpp -- the client's dispatch of the server's animation and instant
// damage messages to 200 characters, against unpacking the same packets alone.
//
// Each iteration dispatches one NET_MSG_PLAY_ANIMATION and one NET_MSG_DAMAGE_INSTANT per
// character through ClientDispatchMessage (unpack into a zeroed record, look the character up by
// its network id, act on it), then unpacks the same packets into records with their descriptors
// and does nothing more. The reported time is the dispatch; "ratio" is its time over the unpacking.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "characters/CharacterClasses.h"
#include "characters/ObjectIdTables.h"
#include "net/GameNetOrderMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/rpgCharacterInfo.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int32_t kCharacters = 200;

std::vector<uint8_t> Pack(const void* record) {
  std::vector<uint8_t> packet(kNetMaxPacketSize);
  GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet.data(), kNetMaxPacketSize);
  GameNetPackMessage(record, &buffer);
  packet.resize(static_cast<size_t>(buffer.m_iPosition));
  return packet;
}

void BM_ClientOrderDispatchVsUnpacking(benchmark::State& state) {
  GetModuleGameNet()->Init();
  ClientRegisterMessageHandlers();
  ResetObjectIdTables();
  std::vector<NPC_Walker_c*> characters;
  std::vector<std::vector<uint8_t>> packets;
  for (int32_t id = 0; id < kCharacters; ++id) {
    auto* character = new NPC_Walker_c(static_cast<uint32_t>(id), "wolf");
    auto* rpg = new rpgCharacterInfo_c;
    rpg->m_fHealth = 1.0e30f;
    character->m_pRpgData = rpg;
    ObjectIdRegister(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id), character);
    characters.push_back(character);
    const NetMsgPlayAnimation_t animation = {NET_MSG_PLAY_ANIMATION, id, 0x6B6C6177, 1, 0, 0.5f};
    const NetMsgDamageInstant_t damage = {NET_MSG_DAMAGE_INSTANT, id, (id + 1) % kCharacters, 3, 2.5f, 1, 0};
    packets.push_back(Pack(&animation));
    packets.push_back(Pack(&damage));
  }
  alignas(16) uint8_t record[256];

  double dispatchSeconds = 0, unpackSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const std::vector<uint8_t>& packet : packets)
      ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()));
    auto middle = Clock::now();
    for (const std::vector<uint8_t>& packet : packets) {
      std::memset(record, 0, sizeof(record));
      GameNetBuffer_t buffer =
          GameNetReadBuffer(1, packet.data() + 2, static_cast<int32_t>(packet.size()) - 2);
      GameNetMsgHandler_c* descriptor = GameNetGetDescriptor(packet[1]);
      descriptor->Read(record, descriptor->GetRecordSize(), &buffer);
      benchmark::DoNotOptimize(record);
    }
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    dispatchSeconds += t;
    unpackSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  for (NPC_Walker_c* character : characters) character->Release();
  ResetObjectIdTables();
  GetModuleGameNet()->Shutdown();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(packets.size()));
  state.counters["ratio"] = unpackSeconds > 0 ? dispatchSeconds / unpackSeconds : 0;
}
}  // namespace

BENCHMARK(BM_ClientOrderDispatchVsUnpacking)->UseManualTime();

BENCHMARK_MAIN();
