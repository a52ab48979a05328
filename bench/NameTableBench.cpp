// NameTableBench.cpp -- name-table lookups of 10,000 file-like names against std::unordered_map.
//
// Each iteration looks every name up once in the engine's string table and once in an
// std::unordered_map<std::string, void*>, back to back and in the same shuffled order. The map
// gets its query keys as ready-made std::string objects (its best case); the table gets the
// C strings its callers hold. The reported time is the table's; "ratio" is the map's time over
// the table's (the aim: at least 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/HashTable.h"

namespace {
constexpr int kNames = 10000;
using Clock = std::chrono::steady_clock;

enum NameKind_e { MIXED_NAMES, NUMBERED_FILES, TABLE_NAMES };

// Bare lower-case file names, as the file table keys them, or row names of the game's tables.
// Mixed names are built from words, a number and an extension ("stone_wall_07.dds"); numbered
// files are one stem with a counter ("object_0042.dds"); table names are item, unit and tile names
// ("item_00017", "unit_archer_12", "tile_03_07"). The last two differ in a few digits only, which
// the name hash folds into a few hundred values.
std::vector<std::string> MakeNames(int kind) {
  static const char* const kWords[] = {"stone", "wall",   "grass",  "tree",   "rock",   "barrel", "chest",
                                       "door",  "torch",  "sword",  "shield", "armor",  "helmet", "boots",
                                       "ring",  "amulet", "potion", "scroll", "wolf",   "orc",    "goblin",
                                       "troll", "dragon", "house",  "tower",  "bridge", "road",   "water",
                                       "cloud", "fire",   "ice",    "sand"};
  static const char* const kExtensions[] = {".dds", ".msh", ".ogg", ".lua", ".ui",
                                            ".ls",  ".csv", ".tga", ".ani"};
  std::vector<std::string> names;
  char name[32];
  if (kind == NUMBERED_FILES) {
    for (int i = 0; i < kNames; ++i) {
      std::snprintf(name, sizeof(name), "object_%04d.dds", i);
      names.push_back(name);
    }
    return names;
  }
  if (kind == TABLE_NAMES) {
    for (int i = 0; i < 4000; ++i) {
      std::snprintf(name, sizeof(name), "item_%05d", i);
      names.push_back(name);
      std::snprintf(name, sizeof(name), "unit_archer_%d", i);
      names.push_back(name);
    }
    for (int i = 0; i < 2000; ++i) {
      std::snprintf(name, sizeof(name), "tile_%02d_%02d", i / 50, i % 50);
      names.push_back(name);
    }
    return names;
  }
  std::mt19937 random(7);
  std::unordered_set<std::string> seen;
  while (static_cast<int>(names.size()) < kNames) {
    std::string name = std::string(kWords[random() % 32]) + "_" + kWords[random() % 32] + "_" +
                       std::to_string(random() % 100) + kExtensions[random() % 9];
    if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

template <int N>
void BM_NameTableVsUnorderedMap(benchmark::State& state) {
  const std::vector<std::string> names = MakeNames(static_cast<int>(state.range(0)));
  auto table = std::make_unique<StringHash_T<N, const std::string>>();
  std::unordered_map<std::string, const void*> map;
  for (const std::string& name : names) {
    if (table->Insert(&name, name.c_str()) != HASH_INSERTED) state.SkipWithError("table insert failed");
    map.emplace(name, &name);
  }
  std::vector<int> order(kNames);
  for (int i = 0; i < kNames; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(11));
  // Both sides look up copies of the names, so neither compares a key with itself.
  std::vector<std::string> mapKeys, tableKeyTexts;
  for (int i : order) mapKeys.push_back(names[i]);
  tableKeyTexts = mapKeys;
  std::vector<const char*> tableKeys;
  for (const std::string& key : tableKeyTexts) tableKeys.push_back(key.c_str());

  double tableSeconds = 0, mapSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const char* key : tableKeys) benchmark::DoNotOptimize(table->Get(key));
    auto middle = Clock::now();
    for (const std::string& key : mapKeys) benchmark::DoNotOptimize(map.find(key)->second);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    tableSeconds += t;
    mapSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  const double lookups = static_cast<double>(state.iterations()) * kNames;
  state.SetItemsProcessed(state.iterations() * kNames);
  state.counters["table_ns"] = tableSeconds * 1e9 / lookups;
  state.counters["map_ns"] = mapSeconds * 1e9 / lookups;
  state.counters["ratio"] = tableSeconds > 0 ? mapSeconds / tableSeconds : 0;
}
}  // namespace

// Argument 0: mixed names; 1: numbered file names; 2: table names.
BENCHMARK(BM_NameTableVsUnorderedMap<16384>)
    ->Arg(MIXED_NAMES)
    ->Arg(NUMBERED_FILES)
    ->Arg(TABLE_NAMES)
    ->UseManualTime();
BENCHMARK(BM_NameTableVsUnorderedMap<131072>)
    ->Arg(MIXED_NAMES)
    ->Arg(NUMBERED_FILES)
    ->Arg(TABLE_NAMES)
    ->UseManualTime();

BENCHMARK_MAIN();
