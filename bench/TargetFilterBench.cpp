// TargetFilterBench.cpp -- a behaviour of six target filters prepared for 50 characters that each
// see 32 actors, against each character gathering its actors alone.
//
// Each iteration prepares, for every one of the 50 characters, a behaviour whose filters are the
// nearest enemy, a random friend of a strategy, the weakest enemy, the scariest enemy, the
// closest of a display name and the weakest friend below a threshold (one gathering, then scans of
// the cached actors), then runs the 50 fresh gatherings alone. The reported time is the
// preparing; the "ratio" counter is its time divided by the gatherings' (near 1: the filters cost
// little beyond the senses they share), "us_character" the preparing of one character.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "ai/PerceptionFilter.h"
#include "bench/BenchSensedCrowd.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 50;

void BM_SixFiltersFor50Characters(benchmark::State& state) {
  BenchSensedCrowd_c crowd;
  const std::vector<BenchSensed_c*>& characters = crowd.m_Characters;
  auto* behavior = new BenchHolder_c;
  behavior->AddTerm(new ai::PerceptionFilter_NearestEnemy_c);
  behavior->AddTerm(new ai::PerceptionFilter_FriendByStrategy_c(0, ai::FILTER_MODE_ANY));
  behavior->AddTerm(new ai::PerceptionFilter_WeakestEnemy_c);
  behavior->AddTerm(new ai::PerceptionFilter_ScariestEnemy_c);
  behavior->AddTerm(new ai::PerceptionFilter_SpecialTechname_c("nobody", ai::FILTER_MODE_CLOSEST));
  behavior->AddTerm(new ai::PerceptionFilter_FriendForHeal_c(-1.0f));
  double preparedSeconds = 0.0, gatheredSeconds = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kCharacters; ++i) {
      AIContext& context = characters[i]->m_AIContext;
      context.SenseReset();
      BehaviorPrepare(behavior, &context);
      benchmark::DoNotOptimize(behavior->m_pTarget);
    }
    const auto middle = Clock::now();
    for (int i = 0; i < kCharacters; ++i) {
      AIContext& context = characters[i]->m_AIContext;
      context.SenseReset();
      context.SenseGatherActors();
      benchmark::DoNotOptimize(context.m_iActorCount);
    }
    const auto end = Clock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    preparedSeconds += seconds;
    gatheredSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(seconds);
  }
  state.counters["actors"] = characters[0]->m_AIContext.m_iActorCount;
  state.counters["ratio"] = gatheredSeconds > 0.0 ? preparedSeconds / gatheredSeconds : 0.0;
  state.counters["us_character"] =
      state.iterations() ? preparedSeconds / double(state.iterations()) / kCharacters * 1e6 : 0.0;
  BehaviorPrepare(behavior, nullptr);
  delete behavior;
}
}  // namespace

BENCHMARK(BM_SixFiltersFor50Characters)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
