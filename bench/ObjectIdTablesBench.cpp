// ObjectIdTablesBench.cpp -- the client's character id table of 16,384 slots: inserting, finding
// and removing 8,000 ids, against the same work on a std::unordered_map.
//
// Each iteration enters 8,000 ids (network ids as the server hands them out, counted from 1),
// finds each of them and an absent id for each, then removes them all; the map does the same with
// its own insert, find and erase. The reported time is the table's; "ratio" is its time over the
// map's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <unordered_map>

#include "characters/ObjectIdTables.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr uint32_t kIds = 8000;

void BM_ObjectIdTablesVsUnorderedMap(benchmark::State& state) {
  ResetObjectIdTables();
  static int objects[kIds];
  std::unordered_map<uint32_t, void*> map;
  double tableSeconds = 0, mapSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (uint32_t i = 0; i < kIds; ++i) ObjectIdRegister(OBJECT_IDS_CHARACTERS, i + 1, &objects[i]);
    for (uint32_t i = 0; i < kIds; ++i) {
      benchmark::DoNotOptimize(ObjectIdFind(OBJECT_IDS_CHARACTERS, i + 1));
      benchmark::DoNotOptimize(ObjectIdFind(OBJECT_IDS_CHARACTERS, i + 1 + kIds));
    }
    // The removals leave deleted slots, which the next turn's inserts take again.
    for (uint32_t i = 0; i < kIds; ++i) ObjectIdUnregister(OBJECT_IDS_CHARACTERS, i + 1);
    auto middle = Clock::now();
    for (uint32_t i = 0; i < kIds; ++i) map.emplace(i + 1, &objects[i]);
    for (uint32_t i = 0; i < kIds; ++i) {
      auto found = map.find(i + 1);
      benchmark::DoNotOptimize(found);
      auto absent = map.find(i + 1 + kIds);
      benchmark::DoNotOptimize(absent);
    }
    for (uint32_t i = 0; i < kIds; ++i) map.erase(i + 1);
    map.clear();
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    tableSeconds += t;
    mapSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  ResetObjectIdTables();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kIds * 4);
  state.counters["ratio"] = mapSeconds > 0 ? tableSeconds / mapSeconds : 0;
}
}  // namespace

BENCHMARK(BM_ObjectIdTablesVsUnorderedMap)->UseManualTime();

BENCHMARK_MAIN();
