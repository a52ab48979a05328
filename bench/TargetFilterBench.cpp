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

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "ai/AIPools.h"
#include "ai/BehaviorBase.h"
#include "ai/PerceptionFilter.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 50;

// A character whose bounds follow it, so the world files it where it stands.
class Sensed_c : public NPC_c {
 public:
  Sensed_c(uint32_t id, float x, float z) : NPC_c(id, "sensed") {
    m_pSphere = &m_Sphere;
    auto* rules = new rpgCharacterInfo_c;
    rules->m_fHealth = float(10 + id % 90);
    rules->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
    rules->m_fScaryPoints = float(id % 13);
    m_pRpgData = rules;
    m_bOnMinimap = 1;
    m_iAlignment = id % 2;  // good and evil
    PlaceAt(D3DXVECTOR4(x, 0.0f, z, 1.0f));
  }
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(GetScenePosition(), 0.5f); }
  BoundingSphere_t m_Sphere;
};

// A behaviour that only holds its terms.
class Holder_c : public ai::Behavior_c {
 public:
  Holder_c() : Behavior_c("bench") {}
  ai::Behavior_c* Clone() const override { return new Holder_c(*this); }
};

void BM_SixFiltersFor50Characters(benchmark::State& state) {
  AIPoolsCreate();
  TesselObjectClass_LandObject_c landClass{0, &g_SceneObjectClasses};
  TesselWorld_c* world = new TesselWorld_c(4, 4);
  SetCurrentTesselWorld(world, false);
  auto* actors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
  std::vector<Sensed_c*> characters;
  // 60 characters close together: every one of the first 50 sees 32 actors (the list is full).
  for (uint32_t i = 0; i < 60; ++i) {
    Sensed_c* character = new Sensed_c(i + 1, 20.0f + float(i % 8) * 1.2f, 20.0f + float(i / 8) * 1.2f);
    character->SetClass(actors);
    character->EnterWorld();
    characters.push_back(character);
  }
  auto* behavior = new Holder_c;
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
  for (Sensed_c* character : characters) character->m_AIContext.SenseReset();
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  for (Sensed_c* character : characters) character->Release();
  delete actors;
  AIPoolsRelease();
}
}  // namespace

BENCHMARK(BM_SixFiltersFor50Characters)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
