// StatsRefreshBench.cpp -- the statistics window's refresh of every text (experience, free points,
// six attribute rows, 23 characteristic rows with their speed word) for a party character with a
// table record, on the game's own "mqstatistics.ui", against one derivation of the 23
// characteristics from the character's attributes, in the same run.
//
// An iteration refreshes the window 100 times and derives the characteristics 100 times (one
// derivation is too short to time alone); the reported time is the 100 refreshes', "refresh_us"
// one refresh's, and "ratio" the refreshes' time over the derivations': what the window spends
// beyond the one derivation it makes per refresh (formatting and setting its texts).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "gameui/StatsWindow.h"
#include "gameui/UITables.h"
#include "rpg/RpgCharacteristics.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "ui/Frame.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr uint32_t kHeroId = 7;
constexpr int kRepeats = 100;

std::string ReadSourceFile(const char* path) {
  std::ifstream file(std::string(MORQUIST_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Bench_t {
  Player_c* m_pHero = nullptr;
  rpgCharacterInfo_c* m_pRules = nullptr;
  UIStats_c* m_pStats = nullptr;
};

// Null when built, else what is missing.
const char* Build(Bench_t& bench) {
  const std::string media = std::string(MORQUIST_SOURCE_DIR) + "/media";
  // The layouts are found by their bare names, as the game's file table finds them.
  for (const std::string& folder : {media, media + "/ui"})
    if (!FileAddSearchPath(folder.c_str(), false, false)) return "the source tree's media folder";
  ConsoleRegisterCoreCommands();
  FrameDescriptionRegister();
  const std::string texts = ReadSourceFile("media/ui_localization.csv");
  if (!UILocalizationTableLoadMemory(texts.data(), static_cast<uint32_t>(texts.size())))
    return "the media's ui_localization.csv";
  const std::string table =
      "@head;Class;Level;Strength1;Strength99;Intellect1;Intellect99;Constitution1;Constitution99;Dexterity1;"
      "Dexterity99;Life1;Life99;Speed1;Speed99;Carring Capacity\n"
      "fighter;HERO;10;10;50;5;30;10;40;8;40;100;1000;5;10;200\n";
  RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size()));

  bench.m_pHero = new Player_c(kHeroId, "hero");
  bench.m_pRules = new rpgCharacterInfo_c;
  bench.m_pHero->m_pRpgData = bench.m_pRules;
  rpgCharacterInfo_c* rules = bench.m_pRules;
  rules->m_pCharacterRecord = CharacterTableFind("fighter");
  if (!rules->m_pCharacterRecord) return "the character table's row";
  rules->m_fLevel = 10.0f;
  rules->m_fHealth = 80.0f;
  rules->m_fMana = 30.0f;
  rules->m_iStatPoints = 8;
  for (int32_t i = 0; i < 6; ++i) rules->m_aiStats[i] = rules->m_aiLevelStats[i] = 40 + 4 * i;
  RpgComputeCharacteristics(rules, rules->m_aiStats, rules->m_afBaseCharacteristics);
  for (int32_t i = 0; i < kRpgCharacteristics; ++i)
    rules->m_afCharacteristics[i] = rules->m_afBaseCharacteristics[i] + (i % 3 == 0 ? 2.0f : 0.0f);
  if (!ObjectIdRegister(OBJECT_IDS_CHARACTERS, kHeroId, bench.m_pHero)) return "the character's id";
  PartyAdd(bench.m_pHero);
  PartySetActive(bench.m_pHero);
  StatsWindowCreate();
  bench.m_pStats = GetStatsWindow();
  if (!bench.m_pStats) return "the statistics window on mqstatistics.ui";
  bench.m_pStats->Show(true, true);
  bench.m_pStats->Update(0.0);
  // A point pending on strength: the derivation the window makes is not the character's own.
  bench.m_pStats->OnCommand("str_add");
  return nullptr;
}

void TearDown(Bench_t& bench) {
  while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
  FrameDescriptionReset();
  UILocalizationTableClear();
  while (PartyCount() > 0) PartyRemove(PartyMember(0));
  ObjectIdUnregister(OBJECT_IDS_CHARACTERS, kHeroId);
  if (bench.m_pHero) bench.m_pHero->Release();
  RpgCharacterTableFree();
  FileSystemClear();
}

void BM_StatsRefreshVsDerivation(benchmark::State& state) {
  Bench_t bench;
  if (const char* missing = Build(bench)) {
    state.SkipWithError(missing);
    TearDown(bench);
    return;
  }
  double refresh = 0.0, derivation = 0.0;
  float out[kRpgInfoCharacteristics];
  int32_t stats[6];
  for (int32_t i = 0; i < 6; ++i) stats[i] = bench.m_pRules->m_aiStats[i] + bench.m_pStats->m_aiPending[i];
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kRepeats; ++i) bench.m_pStats->Refresh();
    const auto middle = Clock::now();
    for (int i = 0; i < kRepeats; ++i) {
      benchmark::DoNotOptimize(stats);
      RpgComputeCharacteristics(bench.m_pRules, stats, out);
      benchmark::DoNotOptimize(out);
    }
    const auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    refresh += t;
    derivation += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = derivation > 0.0 ? refresh / derivation : 0.0;
  const double refreshes = static_cast<double>(state.iterations()) * kRepeats;
  state.counters["refresh_us"] = refreshes > 0.0 ? refresh / refreshes * 1e6 : 0.0;
  TearDown(bench);
}
}  // namespace

BENCHMARK(BM_StatsRefreshVsDerivation)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
