// ProfilerBench.cpp -- the cost of one ProfileBegin/ProfileEnd pair, in nanoseconds.
//
// Each iteration times a batch of sample pairs and a batch of what a sample is said to cost at
// least (two recursive lock entries and one time-stamp read), back to back. The reported time is
// the profiler's; "pair_ns" is the cost of one pair and "ratio" the pair's time over the bare
// locks' (near 1: the profiler adds little beyond its locks).
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/Clock.h"
#include "core/Profiler.h"
#include "platform/win32/Win32Thread.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kBatch = 1000;

void BM_ProfilerPair(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));  // samples already open around the pair
  for (int i = 0; i < depth; ++i) ProfileBegin(0, i);
  CRITICAL_SECTION outer, inner;
  InitializeCriticalSection(&outer);
  InitializeCriticalSection(&inner);

  double profilerSeconds = 0, lockSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      ProfileBegin(0, 16);
      ProfileEnd(0);
    }
    auto middle = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      EnterCriticalSection(&outer);
      EnterCriticalSection(&inner);
      benchmark::DoNotOptimize(ReadTimeStampCounter());
      LeaveCriticalSection(&inner);
      EnterCriticalSection(&inner);
      LeaveCriticalSection(&inner);
      LeaveCriticalSection(&outer);
    }
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    profilerSeconds += t;
    lockSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  for (int i = 0; i < depth; ++i) ProfileEnd(0);
  ProfilerEndSection(0);
  DeleteCriticalSection(&outer);
  DeleteCriticalSection(&inner);

  const double pairs = static_cast<double>(state.iterations()) * kBatch;
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["pair_ns"] = profilerSeconds * 1e9 / pairs;
  state.counters["locks_ns"] = lockSeconds * 1e9 / pairs;
  state.counters["ratio"] = lockSeconds > 0 ? profilerSeconds / lockSeconds : 0;
}
}  // namespace

BENCHMARK(BM_ProfilerPair)->Arg(0)->Arg(8)->UseManualTime();

BENCHMARK_MAIN();
