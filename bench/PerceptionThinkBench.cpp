// PerceptionThinkBench.cpp -- a think step of 8 behaviours of 8 terms for 50 characters, with
// the crowd, sight, event, random and state terms, against the same behaviours of constant terms.
//
// Each behaviour's first term is the nearest-enemy filter, so both kinds gather the actors and
// choose a target the same way; the other seven are the terms measured (the target's own enemy,
// the enemy count, friends near, facing, height, a random mood, a time window and the level
// range), or seven constants. An iteration prepares and scores every behaviour of every
// character after a fresh sense reset, first with the measured terms, then with the constants.
// The reported time is the measured step; "ratio" is its time over the constants' (the cost the
// terms add beyond the senses they share), "us_character" one character's step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "ai/PerceptionCrowd.h"
#include "ai/PerceptionEvent.h"
#include "ai/PerceptionFilter.h"
#include "ai/PerceptionState.h"
#include "bench/BenchSensedCrowd.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 50;
constexpr int kBehaviors = 8;

std::vector<ai::Behavior_c*> Behaviors(bool measured) {
  std::vector<ai::Behavior_c*> behaviors;
  for (int b = 0; b < kBehaviors; ++b) {
    auto* behavior = new BenchHolder_c;
    behavior->AddTerm(new ai::PerceptionFilter_NearestEnemy_c);
    if (measured) {
      behavior->AddTerm(new ai::PerceptionCharactersEnemyNear_c(1.0f, 2.0f, 10.0f));
      behavior->AddTerm(new ai::PerceptionCharactersEnemyNum_c(1.0f, 1.0f, 20.0f));
      behavior->AddTerm(new ai::PerceptionCharactersFriendsNear_c(1.0f, 0.2f));
      behavior->AddTerm(new ai::PerceptionCharacterVisibility_c(1.0f, 0.2f, 0.9f));
      behavior->AddTerm(new ai::PerceptionCharacterAboveGround_c(1.0f, 2.1f));
      behavior->AddTerm(new ai::PerceptionRandom_c(0.5f, 0.5f, false, true, 5.0));
      behavior->AddTerm(new ai::PerceptionTimeIn_c(1.0f, 1.0f, 10.0f));
      behavior->AddTerm(new ai::PerceptionLevelInRange_c(1.0f, 2.0f, float(2 + b)));
    } else {
      for (int t = 0; t < 8; ++t) behavior->AddTerm(new ai::PerceptionPriority_c(0.5f));
    }
    behaviors.push_back(behavior);
  }
  return behaviors;
}

double Think(const std::vector<BenchSensed_c*>& characters, const std::vector<ai::Behavior_c*>& behaviors) {
  const auto start = Clock::now();
  float sum = 0.0f;
  for (int i = 0; i < kCharacters; ++i) {
    AIContext& context = characters[i]->m_AIContext;
    context.SenseReset();
    for (ai::Behavior_c* behavior : behaviors) {
      BehaviorPrepare(behavior, &context);
      sum += BehaviorPriority(behavior, &context);
    }
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_EightBehavioursOfEightTermsFor50Characters(benchmark::State& state) {
  BenchSensedCrowd_c crowd;
  const std::vector<BenchSensed_c*>& characters = crowd.m_Characters;
  const std::vector<ai::Behavior_c*> measured = Behaviors(true);
  const std::vector<ai::Behavior_c*> constants = Behaviors(false);
  double measuredSeconds = 0.0, constantSeconds = 0.0;
  for (auto _ : state) {
    const double seconds = Think(characters, measured);
    measuredSeconds += seconds;
    constantSeconds += Think(characters, constants);
    state.SetIterationTime(seconds);
  }
  state.counters["ratio"] = constantSeconds > 0.0 ? measuredSeconds / constantSeconds : 0.0;
  state.counters["us_character"] =
      state.iterations() ? measuredSeconds / double(state.iterations()) / kCharacters * 1e6 : 0.0;
  for (const auto* list : {&measured, &constants})
    for (ai::Behavior_c* behavior : *list) {
      BehaviorPrepare(behavior, nullptr);
      delete behavior;
    }
}
}  // namespace

BENCHMARK(BM_EightBehavioursOfEightTermsFor50Characters)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
