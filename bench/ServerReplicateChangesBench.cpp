// ServerReplicateChangesBench.cpp -- one replication round of a server world with 200 changed
// characters and 500 changed items (the partial and the full character replicates of the 32 that
// waited longest, each character recomputed before its record, then the item replicate), against
// writing the same characters' and items' states raw into a plain stream.
//
// Every iteration changes each character's health and each item's count. The reported time is the
// round's; "ratio" is the plain writes' time over the round's (the round adds the choice of the 32,
// the recompute, the deltas and the packets).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchServerWorld.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgServerItem.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 200;
constexpr int kItems = 500;

void BM_ReplicateChangesVsPlainWrites(benchmark::State& state) {
  std::unique_ptr<GameServerSingle_c> server;
  ServerWorld_c* world = BenchServerWorldStart(state, &server);
  if (!world) return;
  std::vector<rpgCharacter_c*> characters;
  for (int i = 0; i < kCharacters; ++i) {
    auto* character = new rpgCharacter_c(0xFFFFFFFFu, "npc");
    character->m_pServer = server.get();
    character->m_fHealth = 100.0f;
    server->KeepCharacter(character);
    character->SetWorld(0);
    characters.push_back(character);
  }
  std::vector<rpgServerItem_c*> items;
  for (int i = 0; i < kItems; ++i) {
    auto* item = new rpgServerItem_c(static_cast<uint32_t>(1000 + i), nullptr);
    world->AddObject(static_cast<ServerObject_c*>(item));
    items.push_back(item);
  }
  world->SendChangedReplicates(server.get());

  std::vector<uint8_t> plain(kCharacters * sizeof(rpgCharacterInfo_c) + kItems * 16);
  double roundSeconds = 0, plainSeconds = 0;
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < kCharacters; ++i) {
      characters[i]->m_fHealth = static_cast<float>(10 + (round + i) % 80);
      characters[i]->m_dSinceReplicated = 1.0 + i;
    }
    for (int i = 0; i < kItems; ++i) items[i]->m_iCount = 1 + (round + i) % 60;
    auto start = Clock::now();
    world->SendChangedReplicates(server.get());
    auto middle = Clock::now();
    size_t at = 0;
    for (rpgCharacter_c* character : characters) {
      std::memcpy(plain.data() + at, static_cast<rpgCharacterInfo_c*>(character), sizeof(rpgCharacterInfo_c));
      at += sizeof(rpgCharacterInfo_c);
    }
    for (rpgServerItem_c* item : items) {
      const int32_t values[3] = {item->m_iPrice, item->m_bFlag, item->m_iCount};
      std::memcpy(plain.data() + at, values, sizeof(values));
      at += 16;
    }
    benchmark::DoNotOptimize(plain.data());
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    roundSeconds += t;
    plainSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = roundSeconds > 0 ? plainSeconds / roundSeconds : 0;
  for (rpgServerItem_c* item : items) world->RemoveServerObject(item);
  for (rpgCharacter_c* character : characters) character->LeaveWorld();
  BenchServerWorldStop(&server);
}
}  // namespace

BENCHMARK(BM_ReplicateChangesVsPlainWrites)->UseManualTime();

BENCHMARK_MAIN();
