// ServerCharacterTickBench.cpp -- one frame of 300 owned server characters: each one's Tick
// (replication age, survival timer, the recompute step, the role-playing update and the level
// answer) against the role-playing Update alone.
//
// The characters have a spell book, running delays on every kept page and regeneration, so the
// update has its full work. Each iteration ticks all 300 and then updates all 300 directly; the
// "ratio" counter is the ticked time divided by the updated one (what the server character's own
// frame adds; near 1 is the point), and "us_frame" one ticked frame in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "rpg/rpgCharacter.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 300;

void BM_ServerCharacterTick(benchmark::State& state) {
  std::vector<rpgCharacter_c*> characters;
  for (int i = 0; i < kCharacters; ++i) {
    auto* character = new rpgCharacter_c(static_cast<uint32_t>(i), "bench");
    character->m_iOwner = 0;
    character->m_fHealth = 50.0f;
    character->m_fMana = 10.0f;
    character->m_afCharacteristics[RPG_MAX_HP] = 1.0e9f;
    character->m_afCharacteristics[RPG_MAX_MP] = 1.0e9f;
    character->m_afCharacteristics[RPG_HP_REGENERATION] = 0.5f;
    character->m_afCharacteristics[RPG_MP_REGENERATION] = 0.25f;
    character->CreateSpellBook();
    for (int32_t page = 1; page < 12; ++page) character->SetSpellDelay(0, page, 1.0e9f, 1.0e9f);
    characters.push_back(character);
  }
  const double dt = 1.0 / 30.0;
  double tickedSeconds = 0.0, updatedSeconds = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (rpgCharacter_c* character : characters) benchmark::DoNotOptimize(character->Tick(dt));
    const auto middle = Clock::now();
    for (rpgCharacter_c* character : characters) character->Update(static_cast<float>(dt));
    const auto end = Clock::now();
    benchmark::ClobberMemory();
    tickedSeconds += std::chrono::duration<double>(middle - start).count();
    updatedSeconds += std::chrono::duration<double>(end - middle).count();
  }
  state.counters["ratio"] = updatedSeconds > 0.0 ? tickedSeconds / updatedSeconds : 0.0;
  state.counters["us_frame"] = 1.0e6 * tickedSeconds / static_cast<double>(state.iterations());
  for (rpgCharacter_c* character : characters) character->Release();
}
BENCHMARK(BM_ServerCharacterTick)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
