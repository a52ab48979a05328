// LightWorldBench.cpp -- relinking a moving light among 10,000 lit objects against a brute-force
// distance test.
//
// 10,000 small boxes lie scattered over a grid of 32 x 32 tiles of 16 units. Each step moves a
// light of radius 12 along a circle and lets the light world relink it (refiling it and walking
// the tiles its sphere reaches); the baseline of the same step tests the light's sphere against
// every box. The reported time is the relinking's; "ratio" is the brute-force time over it (the
// aim: at least 10).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "collision/BoundingVolumes.h"
#include "scene/ModuleScene.h"
#include "scene/SceneLight.h"
#include "scene/SceneLightWorld.h"

namespace {
constexpr int kObjects = 10000;
constexpr int kSteps = 256;
using Clock = std::chrono::steady_clock;

class BenchWorld_c : public SceneLightWorld_c {
 public:
  BenchWorld_c() : SceneLightWorld_c(16, 2047, 16, 4 * kObjects, 20000) { Init(32, 1, 32); }
  ~BenchWorld_c() override {
    RemoveAllObjects();
    FreeTiles();
  }
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override { return new SceneTile_c(x, y, z); }
  void DeleteTile(SceneTile_c* tile) override { delete tile; }
  void RemoveCollisionEntries() override {}
};

class LitObject_c : public SceneSpotlitObject_c {
 public:
  LitObject_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box)
      : SceneSpotlitObject_c(objectClass), m_Box(box) {
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

float DistanceSquared(const D3DXVECTOR4& c, const BoundingBox_t& box) {
  float sum = 0.0f;
  for (int a = 0; a < 3; ++a) {
    const float v = (&c.x)[a], lo = (&box.min.x)[a], hi = (&box.max.x)[a];
    const float d = (v > hi ? v - hi : 0.0f) + (lo > v ? lo - v : 0.0f);
    sum += d * d;
  }
  return sum;
}

void BM_LightRelinkVsBruteForce(benchmark::State& state) {
  SceneSpotlitClass_c litClass("mesh", 3, &g_SceneObjectClasses);
  litClass.m_uFlags |= SCENE_CLASS_LIT;
  SceneObjectClass_Light_c lightClass(4, &g_SceneObjectClasses);
  GetModuleScene()->m_uLitClassMask = litClass.m_uMask;
  GetModuleScene()->m_uLightClassMask = lightClass.m_uMask;

  BenchWorld_c world;
  std::mt19937 random(3);
  std::uniform_real_distribution<float> place(1.0f, 511.0f);
  std::vector<LitObject_c*> objects;
  for (int i = 0; i < kObjects; ++i) {
    const float x = place(random), z = place(random);
    auto* object = new LitObject_c(&litClass, BoundingBox_t(D3DXVECTOR4(x - 0.5f, 0, z - 0.5f, 1),
                                                            D3DXVECTOR4(x + 0.5f, 2, z + 0.5f, 1)));
    world.AddObject(object);
    objects.push_back(object);
  }
  auto* light = new SceneLight_c(D3DXVECTOR4(256, 1, 256, 1), 12.0f);
  world.AddObject(light);

  double relink = 0, brute = 0;
  int64_t reached = 0;
  for (auto _ : state) {
    double iteration = 0;
    for (int step = 0; step < kSteps; ++step) {
      const float angle = 6.2831853f * step / kSteps;
      const D3DXVECTOR4 at(256 + 200 * std::cos(angle), 1, 256 + 200 * std::sin(angle), 1);
      auto start = Clock::now();
      light->PlaceAt(at);
      world.UpdateObject(light);
      auto middle = Clock::now();
      const float r2 = light->m_Sphere.radius * light->m_Sphere.radius;
      for (const LitObject_c* object : objects) reached += DistanceSquared(at, object->m_Box) <= r2;
      auto end = Clock::now();
      iteration += std::chrono::duration<double>(middle - start).count();
      brute += std::chrono::duration<double>(end - middle).count();
    }
    relink += iteration;
    state.SetIterationTime(iteration);
  }
  benchmark::DoNotOptimize(reached);
  state.SetItemsProcessed(state.iterations() * kSteps);
  state.counters["ratio"] = relink > 0 ? brute / relink : 0;
  world.RemoveAllObjects();
  GetModuleScene()->m_uLitClassMask = GetModuleScene()->m_uLightClassMask = 0;
}
}  // namespace

BENCHMARK(BM_LightRelinkVsBruteForce)->UseManualTime()->Iterations(20);

BENCHMARK_MAIN();
