// AllocBatchTiming.h -- the timed batch the allocator benchmarks share: a window of live blocks,
// each step freeing the oldest and allocating its replacement, so no allocator stays on its
// trivial one-block path.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

constexpr int kAllocWindow = 16;
constexpr int kAllocBatch = 512;

// Seconds for kAllocBatch free/allocate steps over the kAllocWindow blocks of `live`.
template <typename AllocFn, typename FreeFn>
double TimeAllocBatch(void** live, AllocFn alloc, FreeFn release) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kAllocBatch; ++i) {
    const int slot = i % kAllocWindow;
    release(live[slot]);
    live[slot] = alloc();
    benchmark::DoNotOptimize(live[slot]);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
