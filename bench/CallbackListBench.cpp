// CallbackListBench.cpp -- running a callback list against calling the same functions from an array.
#include <benchmark/benchmark.h>

#include "core/Callbacker.h"

namespace {
constexpr int kCallbacks = 8;
volatile int g_sink = 0;

void Callback(int value) { g_sink = g_sink + value; }

// The baseline: the same calls through a plain array of function pointers.
void BM_CallbackListBaseline(benchmark::State& state) {
  void (*functions[kCallbacks])(int);
  for (auto& function : functions) function = Callback;
  benchmark::DoNotOptimize(functions);
  for (auto _ : state)
    for (auto* function : functions) function(1);
  state.SetItemsProcessed(state.iterations() * kCallbacks);
}
BENCHMARK(BM_CallbackListBaseline);

void BM_CallbackListRun(benchmark::State& state) {
  Callbacker_T<int> list;
  for (int i = 0; i < kCallbacks; ++i) list.Add(Callback);
  for (auto _ : state) list.Run(1);
  state.SetItemsProcessed(state.iterations() * kCallbacks);
}
BENCHMARK(BM_CallbackListRun);
}  // namespace
BENCHMARK_MAIN();
