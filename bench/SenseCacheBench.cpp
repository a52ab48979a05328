// SenseCacheBench.cpp -- ten sense questions of one AI step (targets, nearest friend, weakest
// party member, two heal thresholds, parent, visibility by players, the actors, twice the targets
// again) asked of a character among 40 others, against ten fresh gathers of the actors.
//
// BM_SenseCachedQuestions reports the time of one step's ten questions after a reset (one tile
// scan, then stored answers). Each iteration then runs ten resets and gathers; the "ratio"
// counter is the cached step's time divided by the fresh gathers' (below 1 is the point), and
// "us_step" one cached step in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"

namespace {
using Clock = std::chrono::steady_clock;

// A character whose bounds follow it, so the world files it where it stands.
class Sensed_c : public NPC_c {
 public:
  Sensed_c(uint32_t id, float x, float z) : NPC_c(id, "sensed") {
    m_pSphere = &m_Sphere;
    m_pRpgData = new rpgCharacterInfo_c;
    m_bOnMinimap = 1;
    m_iAlignment = id % 2;  // good and evil
    PlaceAt(D3DXVECTOR4(x, 0.0f, z, 1.0f));
  }
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(GetScenePosition(), 0.5f); }
  BoundingSphere_t m_Sphere;
};

void BM_SenseCachedQuestions(benchmark::State& state) {
  TesselObjectClass_LandObject_c landClass{0, &g_SceneObjectClasses};
  TesselWorld_c* world = new TesselWorld_c(4, 4);
  SetCurrentTesselWorld(world, false);
  auto* actors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
  std::vector<Sensed_c*> characters;
  for (uint32_t i = 0; i < 41; ++i) {
    Sensed_c* character = new Sensed_c(i + 1, 20.0f + float(i % 7) * 1.5f, 20.0f + float(i / 7) * 1.5f);
    character->SetClass(actors);
    character->EnterWorld();
    characters.push_back(character);
  }
  AIContext& context = characters[20]->m_AIContext;
  double cachedSeconds = 0.0, freshSeconds = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    context.SenseReset();
    context.SenseFindTargets();
    context.SenseFindNearestFriend();
    context.SenseFindWeakestPartyMember();
    context.SenseFindPartyMemberForHeal(50.0f);
    context.SenseFindPartyMemberForHeal(30.0f);
    context.SenseFindParent();
    context.SenseCheckVisibleByPlayers();
    context.SenseGatherActors();
    context.SenseFindTargets();
    context.SenseFindTargets();
    benchmark::DoNotOptimize(context.m_pEnemy);
    auto middle = Clock::now();
    for (int i = 0; i < 10; ++i) {
      context.SenseReset();
      context.SenseGatherActors();
      benchmark::DoNotOptimize(context.m_iActorCount);
    }
    auto end = Clock::now();
    const double s = std::chrono::duration<double>(middle - start).count();
    cachedSeconds += s;
    freshSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(s);
  }
  state.counters["ratio"] = freshSeconds > 0.0 ? cachedSeconds / freshSeconds : 0.0;
  state.counters["us_step"] = state.iterations() ? cachedSeconds / double(state.iterations()) * 1e6 : 0.0;
  for (Sensed_c* character : characters) character->m_AIContext.SenseReset();
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  for (Sensed_c* character : characters) character->Release();
  delete actors;
}
}  // namespace

BENCHMARK(BM_SenseCachedQuestions)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
