// ServerWorldUpdateBench.cpp -- one frame of a server world with 500 characters and 70 trigger
// zones (the trigger queue of 64 runs, the classes' updates, the corpse check), against a bare
// walk of the same class lists that calls each object's tick.
//
// The reported time is the frame's; "ratio" is the bare walk's time over the frame's (the frame
// adds the references held across each call and the sorted trigger queue); "ticks_per_frame" what
// one frame ran (500 characters and 64 zones).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/BenchServerWorld.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 500;
constexpr int kZones = 70;

int64_t g_iTicks = 0;

class BenchCharacter_c : public ServerObject_c {
 public:
  BenchCharacter_c() : ServerObject_c(SERVER_CLASS_CHARACTER) {}
  bool Tick(double timeStep) override {
    m_dAge += timeStep;
    ++g_iTicks;
    return true;
  }
  double m_dAge = 0.0;
};

class BenchZone_c : public ServerTrigger_c {
 public:
  BenchZone_c() : ServerTrigger_c(ServerObjectBox(kLow, kHigh), nullptr) {}
  void RunQueued(double waited) override {
    m_dRan += waited;
    ++g_iTicks;
  }
  static constexpr float kLow[3] = {-1.0f, 0.0f, -1.0f};
  static constexpr float kHigh[3] = {1.0f, 2.0f, 1.0f};
  static constexpr float kAt[3] = {0.0f, 0.0f, 0.0f};
  double m_dRan = 0.0;
};

void BM_ServerWorldUpdateVsBareWalk(benchmark::State& state) {
  std::unique_ptr<GameServerSingle_c> server;
  ServerWorld_c* world = BenchServerWorldStart(state, &server);
  if (!world) return;
  for (int i = 0; i < kCharacters; ++i) world->AddObject(new BenchCharacter_c);
  for (int i = 0; i < kZones; ++i) world->AddObject(new BenchZone_c);

  double frameSeconds = 0, walkSeconds = 0;
  int64_t frameTicks = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    const int64_t before = g_iTicks;
    world->Update(server.get(), 1.0 / 30.0);
    frameTicks += g_iTicks - before;
    auto middle = Clock::now();
    // The bare walk: every listed object's tick, no references, no queue.
    for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext)
      static_cast<ServerObject_c*>(SceneObjectFromClassLink(link))->Tick(1.0 / 30.0);
    for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext)
      static_cast<ServerQueuedObject_c*>(SceneObjectFromClassLink(link))->RunQueued(1.0 / 30.0);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    frameSeconds += t;
    walkSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(g_iTicks);
  state.SetItemsProcessed(state.iterations() * (kCharacters + kZones));
  state.counters["ratio"] = frameSeconds > 0 ? walkSeconds / frameSeconds : 0;
  // What a frame ran: the 500 characters and the 64 zones of the queue.
  state.counters["ticks_per_frame"] =
      state.iterations() ? static_cast<double>(frameTicks) / static_cast<double>(state.iterations()) : 0;
  BenchServerWorldStop(&server);
}
}  // namespace

BENCHMARK(BM_ServerWorldUpdateVsBareWalk)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
