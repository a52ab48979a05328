// TriggerZonesBench.cpp -- one frame of 64 trigger zones over 300 moving server characters (each
// zone's run: the leavers, then the newcomers among the characters filed in the tiles under it),
// against the same box tests of every zone with every character in a plain loop.
//
// The characters stand in a 20 x 15 grid 6 units apart and sway 4 units along x and back over
// 16 frames, so zones see characters come and go; the zones are an 8 x 8 grid of 8-unit squares
// 15 units apart over the same ground. The reported time is the zones' frame; "ratio" is the
// plain loop's time over it (the zones test only the characters of their tiles); "inside" is how
// many characters the zones hold after a frame, "overlaps" what the plain loop counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchServerWorld.h"
#include "objects/ServerTrigger.h"
#include "rpg/rpgCharacter.h"
#include "scene/SceneVisibleSet.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 300;
constexpr int kZonesPerRow = 8;
constexpr int kZones = kZonesPerRow * kZonesPerRow;

D3DXVECTOR4 Home(int i, int frame) {
  const float sway = 4.0f * std::sin(static_cast<float>(frame % 16) * (6.2831853f / 16.0f));
  return D3DXVECTOR4(10.0f + static_cast<float>(i % 20) * 6.0f + sway, 0.0f,
                     10.0f + static_cast<float>(i / 20) * 6.0f, 1.0f);
}

void BM_TriggerZonesVsPlainBoxTests(benchmark::State& state) {
  std::unique_ptr<GameServerSingle_c> server;
  ServerWorld_c* world = BenchServerWorldStart(state, &server);
  if (!world) return;
  std::vector<rpgCharacter_c*> characters;
  for (int i = 0; i < kCharacters; ++i) {
    auto* character = new rpgCharacter_c(static_cast<uint32_t>(100 + i), "npc");
    character->SetPosition(Home(i, 0));
    character->AddRef();
    world->AddObject(static_cast<ServerObject_c*>(character));
    characters.push_back(character);
  }
  std::vector<ServerTrigger_c*> zones;
  for (int i = 0; i < kZones; ++i) {
    const float x = 8.0f + static_cast<float>(i % kZonesPerRow) * 15.0f;
    const float z = 8.0f + static_cast<float>(i / kZonesPerRow) * 15.0f;
    auto* zone =
        new ServerTrigger_c(BoundingBox_t(D3DXVECTOR4(x, -1, z, 1), D3DXVECTOR4(x + 8, 3, z + 8, 1)), nullptr);
    zone->AddRef();
    world->AddObject(static_cast<ServerObject_c*>(zone));
    zones.push_back(zone);
  }

  double zoneSeconds = 0, plainSeconds = 0;
  int64_t overlaps = 0, inside = 0;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kCharacters; ++i) characters[i]->SetPosition(Home(i, frame));
    auto start = Clock::now();
    for (ServerTrigger_c* zone : zones) zone->RunQueued(1.0 / 30.0);
    auto middle = Clock::now();
    int64_t count = 0;
    for (ServerTrigger_c* zone : zones)
      for (rpgCharacter_c* character : characters) count += BoxesOverlap(character->m_Box, zone->m_Box) ? 1 : 0;
    auto end = Clock::now();
    benchmark::DoNotOptimize(count);
    overlaps = count;
    const double t = std::chrono::duration<double>(middle - start).count();
    zoneSeconds += t;
    plainSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  for (ServerTrigger_c* zone : zones) inside += zone->CountInside();
  state.SetItemsProcessed(state.iterations() * kZones);
  state.counters["ratio"] = zoneSeconds > 0 ? plainSeconds / zoneSeconds : 0;
  state.counters["inside"] = static_cast<double>(inside);
  state.counters["overlaps"] = static_cast<double>(overlaps);
  for (ServerTrigger_c* zone : zones) {
    world->RemoveServerObject(zone);
    zone->Release();
  }
  for (rpgCharacter_c* character : characters) {
    world->RemoveServerObject(character);
    character->Release();
  }
  BenchServerWorldStop(&server);
}
BENCHMARK(BM_TriggerZonesVsPlainBoxTests)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
