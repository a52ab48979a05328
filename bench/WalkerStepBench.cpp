// WalkerStepBench.cpp -- the walking characters' motion step with their states for 200 walkers
// (idle ones choosing idle animations, walking ones moving by their controller's motion, turning
// ones turning), against the bare actor update of the same walkers in the same run.
//
// Each iteration runs every walker's actor update (animations and turns) and then its motion
// step; the reported time is the motion steps; "ratio" is their time over the actor updates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "characters/CharacterClasses.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/RawAnimation.h"
#include "scene/TesselAnimStorage.h"
#include "tools/AnimationFiles.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int32_t kWalkers = 200;
constexpr double kFrame = 1.0 / 60.0;

Animation_c* Frames(int frames) {
  RawAnimationData_c* raw = AnimationFilesMakeRaw(AnimationFilesFigureWalk(frames), nullptr);
  Animation_c* animation = raw->CreateAnimation();
  raw->Release();
  return animation;
}

void BM_WalkerStepVsActorUpdate(benchmark::State& state) {
  TesselAnimStorage_c storage;
  for (const char* name : {"idle", "bidl", "fidl", "walk", "rotl", "rotr", "dmdg"})
    storage.AddSingle(AnimStateFromString(name), Frames(30), 1, 0, 0, 30, -1, -1, 9);
  storage.Declare(AnimCode("walk"))->SetFlag(ANIM_STATE_LOOPING, true);
  storage.Normalize();
  std::vector<NPC_Walker_c*> walkers;
  for (int32_t id = 0; id < kWalkers; ++id) {
    auto* walker = new NPC_Walker_c(static_cast<uint32_t>(id), "wolf");
    auto* rpg = new rpgCharacterInfo_c;
    rpg->m_fHealth = 1.0e30f;
    walker->m_pRpgData = rpg;
    walker->InitAnimations(&storage, 1.0f, 1.0f, 1.0f);
    walker->SetPosition(D3DXVECTOR4(static_cast<float>(id % 20), 0.0f, static_cast<float>(id / 20), 1.0f));
    walker->m_bGravity = 0;
    walker->m_dIdleAnimDelay = 0.0;
    if (id % 3 == 1) {
      walker->m_bMoving = 1;
      walker->m_vMotion = D3DXVECTOR4(0.5f, 0.0f, 0.25f, 0.0f);
    }
    walkers.push_back(walker);
  }

  double stepSeconds = 0, actorSeconds = 0;
  int64_t frame = 0;
  for (auto _ : state) {
    // A third of the idle ones turn now and then.
    for (int32_t i = 2; i < kWalkers; i += 3)
      if ((frame + i) % 90 == 0) {
        walkers[i]->m_bTurnRequested = 1;
        walkers[i]->m_vTurnDirection = D3DXVECTOR4((frame / 90) % 2 ? 1.0f : -1.0f, 0.0f, 0.5f, 0.0f);
      }
    auto start = Clock::now();
    for (NPC_Walker_c* walker : walkers) walker->TesselAnimatedActor_c::Update(kFrame);
    auto middle = Clock::now();
    for (NPC_Walker_c* walker : walkers) walker->MotionStep(kFrame);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(end - middle).count();
    stepSeconds += t;
    actorSeconds += std::chrono::duration<double>(middle - start).count();
    state.SetIterationTime(t);
    ++frame;
  }
  for (NPC_Walker_c* walker : walkers) walker->Release();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWalkers);
  state.counters["ratio"] = actorSeconds > 0 ? stepSeconds / actorSeconds : 0;
}
BENCHMARK(BM_WalkerStepVsActorUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
