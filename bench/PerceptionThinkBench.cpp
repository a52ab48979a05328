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

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "ai/AIPools.h"
#include "ai/BehaviorBase.h"
#include "ai/PerceptionCrowd.h"
#include "ai/PerceptionEvent.h"
#include "ai/PerceptionFilter.h"
#include "ai/PerceptionState.h"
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
constexpr int kBehaviors = 8;

class Sensed_c : public NPC_c {
 public:
  Sensed_c(uint32_t id, float x, float z) : NPC_c(id, "sensed") {
    m_pSphere = &m_Sphere;
    auto* rules = new rpgCharacterInfo_c;
    rules->m_fHealth = float(10 + id % 90);
    rules->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
    rules->m_fLevel = float(1 + id % 10);
    m_pRpgData = rules;
    m_bOnMinimap = 1;
    m_iAlignment = id % 2;  // good and evil
    PlaceAt(D3DXVECTOR4(x, 0.0f, z, 1.0f));
  }
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(GetScenePosition(), 0.5f); }
  BoundingSphere_t m_Sphere;
};

class Holder_c : public ai::Behavior_c {
 public:
  Holder_c() : Behavior_c("bench") {}
  ai::Behavior_c* Clone() const override { return new Holder_c(*this); }
};

std::vector<ai::Behavior_c*> Behaviors(bool measured) {
  std::vector<ai::Behavior_c*> behaviors;
  for (int b = 0; b < kBehaviors; ++b) {
    auto* behavior = new Holder_c;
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

double Think(const std::vector<Sensed_c*>& characters, const std::vector<ai::Behavior_c*>& behaviors) {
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
  AIPoolsCreate();
  TesselObjectClass_LandObject_c landClass{0, &g_SceneObjectClasses};
  TesselWorld_c* world = new TesselWorld_c(4, 4);
  SetCurrentTesselWorld(world, false);
  auto* actors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
  std::vector<Sensed_c*> characters;
  for (uint32_t i = 0; i < 60; ++i) {
    Sensed_c* character = new Sensed_c(i + 1, 20.0f + float(i % 8) * 1.2f, 20.0f + float(i / 8) * 1.2f);
    character->SetClass(actors);
    character->EnterWorld();
    characters.push_back(character);
  }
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
  for (Sensed_c* character : characters) character->m_AIContext.SenseReset();
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  for (Sensed_c* character : characters) character->Release();
  delete actors;
  AIPoolsRelease();
}
}  // namespace

BENCHMARK(BM_EightBehavioursOfEightTermsFor50Characters)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
