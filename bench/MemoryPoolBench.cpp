// MemoryPoolBench.cpp -- pool allocate/free pairs against malloc/free at the program's pool sizes.
//
// Each iteration times one batch of pool pairs and one batch of malloc pairs back to back, so
// both see the same machine load; the reported time is the pool's, and the "ratio" counter is
// malloc's time divided by the pool's (above 1: the pool is faster; the aim is 2). A window of
// live items keeps both allocators off their trivial one-block path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/AllocBatchTiming.h"
#include "core/MemoryPool.h"

namespace {
// Item sizes of the program's pool table, each with the group count it has there.
constexpr int kSizes[][2] = {{64, 65536},  {128, 712},  {192, 4},     {208, 1536}, {320, 160},  {480, 5120},
                             {512, 45056}, {560, 1536}, {1024, 5120}, {1296, 512}, {3072, 192}, {4096, 512},
                             {6144, 192},  {6608, 256}, {12288, 64},  {16384, 32}, {98304, 2},  {196608, 2}};
constexpr int kWindow = bench::kAllocWindow;
constexpr int kBatch = bench::kAllocBatch;

void BM_PoolVsMalloc(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  StaticMemoryPool_c pool("bench");
  pool.AddGroup(size, static_cast<int>(state.range(1)));
  auto poolAlloc = [&] { return pool.Alloc(size); };
  auto poolFree = [&](void* p) { pool.Free(p); };
  auto mallocAlloc = [size] { return std::malloc(size); };
  auto mallocFree = [](void* p) { std::free(p); };

  void* pooled[kWindow];
  void* malloced[kWindow];
  for (int i = 0; i < kWindow; ++i) {
    pooled[i] = poolAlloc();
    malloced[i] = mallocAlloc();
  }
  double poolSeconds = 0, mallocSeconds = 0;
  for (auto _ : state) {
    double p = bench::TimeAllocBatch(pooled, poolAlloc, poolFree);
    mallocSeconds += bench::TimeAllocBatch(malloced, mallocAlloc, mallocFree);
    poolSeconds += p;
    state.SetIterationTime(p);
  }
  for (int i = 0; i < kWindow; ++i) {
    poolFree(pooled[i]);
    mallocFree(malloced[i]);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["pool_ns"] = poolSeconds * 1e9 / (static_cast<double>(state.iterations()) * kBatch);
  state.counters["malloc_ns"] = mallocSeconds * 1e9 / (static_cast<double>(state.iterations()) * kBatch);
  state.counters["ratio"] = poolSeconds > 0 ? mallocSeconds / poolSeconds : 0;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const auto& s : kSizes) b->Args({s[0], s[1]});
}
}  // namespace

BENCHMARK(BM_PoolVsMalloc)->Apply(Sizes)->UseManualTime();

BENCHMARK_MAIN();
