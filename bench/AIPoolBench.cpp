// AIPoolBench.cpp -- the AI pools against the heap: allocate/free pairs at each pool's item size,
// and cloning a brain of 32 behaviours with 16 terms each.
//
// Each iteration times a batch through the AI pools and the same batch on the heap back to back,
// so both see the same machine load; the reported time is the pools', and the "ratio" counter is
// the heap's time divided by the pools' (above 1: the pools are faster). A window of live blocks
// keeps both off their trivial one-block path. The clone's heap batch runs with the pools taken
// away (every AI object then comes from the heap); the pools are made again, warmed, before the
// pool batch.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ai/AIPools.h"
#include "ai/Behavior.h"
#include "ai/BehaviorBase.h"
#include "ai/BrainFuzzy.h"
#include "ai/Perception.h"
#include "bench/AllocBatchTiming.h"
#include "core/Memory.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSizes[] = {16, 32, 64, 128, 256, 512, 1024};
constexpr int kWindow = bench::kAllocWindow;
constexpr int kBatch = bench::kAllocBatch;
constexpr int kClones = 8;

void BM_AIAllocVsHeap(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  AIPoolsCreate();
  auto poolAlloc = [size] { return AIAlloc(size); };
  auto poolFree = [](void* p) { AIFree(p); };
  auto heapAlloc = [size] { return MemAlloc(size); };
  auto heapFree = [](void* p) { MemFree(p); };
  void* pooled[kWindow];
  void* heaped[kWindow];
  for (int i = 0; i < kWindow; ++i) {
    pooled[i] = poolAlloc();
    heaped[i] = heapAlloc();
  }
  double poolSeconds = 0, heapSeconds = 0;
  for (auto _ : state) {
    const double p = bench::TimeAllocBatch(pooled, poolAlloc, poolFree);
    heapSeconds += bench::TimeAllocBatch(heaped, heapAlloc, heapFree);
    poolSeconds += p;
    state.SetIterationTime(p);
  }
  for (int i = 0; i < kWindow; ++i) {
    poolFree(pooled[i]);
    heapFree(heaped[i]);
  }
  AIPoolsRelease();
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["ratio"] = poolSeconds > 0 ? heapSeconds / poolSeconds : 0;
}

class BenchBehavior_c : public ai::Behavior_c {
 public:
  explicit BenchBehavior_c(const char* name) : Behavior_c(name) {}
  BenchBehavior_c(const BenchBehavior_c&) = default;
  ai::Behavior_c* Clone() const override { return new BenchBehavior_c(*this); }
};

double TimeClones(const ai::Brain_c& prototype) {
  CharacterBrain_i* clones[kClones];
  auto start = Clock::now();
  for (CharacterBrain_i*& clone : clones) clone = prototype.Clone();
  for (CharacterBrain_i* clone : clones) delete clone;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_CloneBrainPoolsVsHeap(benchmark::State& state) {
  // The prototype is made before the pools exist: it lives on the heap through every pass.
  auto* prototype = new ai::BrainFuzzy_c("bench");
  for (int b = 0; b < kBrainBehaviors; ++b) {
    auto* behavior = new BenchBehavior_c("behaviour");
    for (int t = 0; t < ai::kBehaviorTerms; ++t) behavior->AddTerm(new ai::PerceptionPriority_c(0.5f));
    BrainAddBehavior(prototype, behavior);
  }
  double poolSeconds = 0, heapSeconds = 0;
  for (auto _ : state) {
    AIPoolsCreate();
    TimeClones(*prototype);  // the pages are made
    const double p = TimeClones(*prototype);
    AIPoolsRelease();
    heapSeconds += TimeClones(*prototype);
    poolSeconds += p;
    state.SetIterationTime(p);
  }
  delete prototype;
  state.SetItemsProcessed(state.iterations() * kClones);
  state.counters["ratio"] = poolSeconds > 0 ? heapSeconds / poolSeconds : 0;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
}
}  // namespace

BENCHMARK(BM_AIAllocVsHeap)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_CloneBrainPoolsVsHeap)->UseManualTime();

BENCHMARK_MAIN();
