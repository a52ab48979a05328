// AISchedulerBench.cpp -- a frame of AI for 200 simulated characters with brains: each enters the
// four queues, which serve their places (50 sense, 5 re-plans, 16 brain runs, 5 think steps),
// against running all four steps of every character every frame.
//
// The characters stand in a world, 2 units apart, and their brain asks for targets, so each sense
// step scans the tiles around its character as a fighter's does.
//
// BM_AISchedulerFrame reports the queued frame's time. Each iteration then runs the four steps of
// each of the 200 characters directly; the "ratio" counter is the queued time divided by the
// direct one (the share of the AI's cost the places leave; below 1 is the point), and
// "us_frame" one queued frame in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "ai/Behavior.h"
#include "ai/BrainFuzzy.h"
#include "characters/AIScheduler.h"
#include "characters/NPC.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 200;

// A character whose bounds follow it, so the world files it where it stands.
class Placed_c : public NPC_c {
 public:
  Placed_c(uint32_t id, float x, float z) : NPC_c(id, "placed") {
    m_pSphere = &m_Sphere;
    m_pRpgData = new rpgCharacterInfo_c;
    m_bOnMinimap = 1;
    m_iAlignment = id % 2;  // good and evil
    PlaceAt(D3DXVECTOR4(x, 0.0f, z, 1.0f));
  }
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(GetScenePosition(), 0.5f); }
  BoundingSphere_t m_Sphere;
};

void BM_AISchedulerFrame(benchmark::State& state) {
  TesselObjectClass_LandObject_c landClass{0, &g_SceneObjectClasses};
  TesselWorld_c* world = new TesselWorld_c(4, 4);
  SetCurrentTesselWorld(world, false);
  auto* actors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
  ai::BrainFuzzy_c prototype("guard");
  prototype.m_szEnemyBrain = "alarm";
  CharacterBrain_i* const set[] = {&prototype};
  std::vector<NPC_c*> characters;
  for (int i = 0; i < kCharacters; ++i) {
    NPC_c* character =
        new Placed_c(uint32_t(i + 1), 4.0f + float(i % 20) * 2.0f, 4.0f + float(i / 20) * 2.0f);
    character->SetClass(actors);
    character->EnterWorld();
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
  for (NPC_c* character : characters) character->m_AIContext.SenseReset();
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  for (NPC_c* character : characters) character->Release();
  delete actors;
}
}  // namespace

BENCHMARK(BM_AISchedulerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
