// AISchedulerBench.cpp -- a frame of AI for 200 simulated characters with brains: each enters the
// four queues, which serve their places (50 sense, 5 re-plans, 16 brain runs, 5 think steps),
// against running all four steps of every character every frame.
//
// BM_AISchedulerFrame reports the queued frame's time. Each iteration then runs the four steps of
// each of the 200 characters directly; the "ratio" counter is the queued time divided by the
// direct one (the share of the AI's cost the places leave; below 1 is the point), and
// "us_frame" one queued frame in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "ai/Behavior.h"
#include "characters/AIScheduler.h"
#include "characters/NPC.h"
#include "rpg/rpgCharacterInfo.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 200;

void BM_AISchedulerFrame(benchmark::State& state) {
  ai::Brain_c prototype("guard");
  CharacterBrain_i* const set[] = {&prototype};
  std::vector<NPC_c*> characters;
  for (int i = 0; i < kCharacters; ++i) {
    NPC_c* character = new NPC_c(uint32_t(i + 1), ("c" + std::to_string(i)).c_str());
    character->m_pRpgData = new rpgCharacterInfo_c;
    character->SetBrains(set, 1, false, false);
    character->ActivateTopBrain();
    characters.push_back(character);
  }
  const double dt = 1.0 / 30.0;
  double queuedSeconds = 0.0, directSeconds = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (NPC_c* character : characters) {
      AIQueueSenseAdd(character, dt);
      AIQueueMoveAdd(character, dt);
      AIQueueBrainAdd(character, dt);
      AIQueueThinkAdd(character, dt);
    }
    AISchedulerRun();
    auto middle = Clock::now();
    for (NPC_c* character : characters) {
      AISenseStep(character, dt);
      AIMoveStep(character, dt);
      AIRunStep(character, dt);
      AIThinkStep(character, dt);
    }
    auto end = Clock::now();
    const double s = std::chrono::duration<double>(middle - start).count();
    queuedSeconds += s;
    directSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(s);
  }
  state.counters["ratio"] = directSeconds > 0.0 ? queuedSeconds / directSeconds : 0.0;
  state.counters["us_frame"] = state.iterations() ? queuedSeconds / double(state.iterations()) * 1e6 : 0.0;
  for (NPC_c* character : characters) character->Release();
}
}  // namespace

BENCHMARK(BM_AISchedulerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
