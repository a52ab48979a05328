// WorldQueryBench.cpp -- the scene world's spatial questions against testing every object.
//
// Sphere queries: 100,000 small boxes over 128 x 128 tiles of 16 units; each step asks for the
// objects within 24 units of a random point, first through the tiles, then by testing the sphere
// against every box of the world's class list. Visible set: a world of 64 x 32 tiles (2,048, the
// largest level world) with 50,000 boxes seen by a camera standing at its edge; each step gathers
// the view's visible set, then, as the baseline, tests every box of the class list against the
// view volume. The reported times are the world's; "ratio" is the brute force's time over them
// (the aim: at least 10). The visible set also reports "walked", the entries of the class in the
// tiles the view sees (counted outside the timing), "bound", the objects the brute force tests
// over those entries (the ratio a gathering costing what one brute-force test costs per entry
// would reach), and "share", the ratio over the bound.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "collision/BoundingVolumes.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/SceneFrame.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"
#include "scene/SceneVisibleSet.h"
#include "scene/SceneWorld.h"

namespace {
using Clock = std::chrono::steady_clock;

class BenchWorld_c : public SceneWorld_c {
 public:
  BenchWorld_c(int32_t nx, int32_t nz, int32_t entries) : SceneWorld_c(16, 2047, 16, entries) {
    Init(nx, 1, nz);
  }
  ~BenchWorld_c() override {
    RemoveAllObjects();
    FreeTiles();
  }
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override { return new SceneTile_c(x, y, z); }
  void DeleteTile(SceneTile_c* tile) override { delete tile; }
  bool DeleteObject(SceneObject_c* object) override {
    RemoveObject(object);
    return true;
  }
};

class BoxObject_c : public SceneSpotlitObject_c {
 public:
  BoxObject_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box)
      : SceneSpotlitObject_c(objectClass), m_Box(box) {
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

// Scatters boxes of 1 x 2 x 1 units over the ground of a world of the size.
void Scatter(SceneWorld_c& world, SceneObjectClass_c* objectClass, int count, float sizeX, float sizeZ) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(1.0f, sizeX - 1.0f), z(1.0f, sizeZ - 1.0f), y(0.0f, 200.0f);
  for (int i = 0; i < count; ++i) {
    const float px = x(random), py = y(random), pz = z(random);
    auto* object = new BoxObject_c(objectClass, BoundingBox_t(D3DXVECTOR4(px - 0.5f, py, pz - 0.5f, 1),
                                                              D3DXVECTOR4(px + 0.5f, py + 2, pz + 0.5f, 1)));
    world.AddObject(object);
  }
}

void BM_SphereQueryVsBruteForce(benchmark::State& state) {
  constexpr int kObjects = 100000, kQueries = 512, kMax = 4096;
  SceneSpotlitClass_c boxes("box", 3, &g_SceneObjectClasses);
  BenchWorld_c world(128, 128, 4 * kObjects);
  Scatter(world, &boxes, kObjects, 2048.0f, 2048.0f);
  std::vector<SceneObject_c*> found(kMax);
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(0.0f, 2048.0f);
  double queries = 0, brute = 0;
  int64_t hits = 0, bruteHits = 0;
  for (auto _ : state) {
    double iteration = 0;
    for (int q = 0; q < kQueries; ++q) {
      const BoundingSphere_t sphere(D3DXVECTOR4(place(random), 100.0f, place(random), 1), 24.0f);
      auto start = Clock::now();
      hits += world.FindObjectsInSphere(sphere, found.data(), kMax, boxes.m_uMask);
      auto middle = Clock::now();
      GeomContact_t contact;
      for (QLink_T<0>* link = world.m_apClassLists[boxes.m_iIndex]; link; link = link->m_pNext)
        bruteHits += SphereIntersectsBox(&contact, &sphere, SceneObjectFromClassLink(link)->m_pBox);
      auto end = Clock::now();
      iteration += std::chrono::duration<double>(middle - start).count();
      brute += std::chrono::duration<double>(end - middle).count();
    }
    queries += iteration;
    state.SetIterationTime(iteration);
  }
  if (hits != bruteHits) state.SkipWithError("the tiles and the brute force disagree");
  state.SetItemsProcessed(state.iterations() * kQueries);
  state.counters["ratio"] = queries > 0 ? brute / queries : 0;
}

void BM_VisibleSetGatherVsEveryObject(benchmark::State& state) {
  constexpr int kObjects = 50000, kViews = 64;
  SceneSpotlitClass_c boxes("box", 3, &g_SceneObjectClasses);
  BenchWorld_c world(64, 32, 4 * kObjects);
  Scatter(world, &boxes, kObjects, 1024.0f, 512.0f);
  g_pSceneWorld = &world;
  auto* info = new SceneCameraInfo_t;
  SceneObjectArray_t visible;
  D3DXMATRIX projection, view;
  D3DXMatrixPerspectiveFovLH(&projection, 0.9f, 4.0f / 3.0f, 1.0f, 300.0f);
  double gathering = 0, brute = 0;
  int64_t seen = 0, bruteSeen = 0, walked = 0;
  for (auto _ : state) {
    double iteration = 0;
    for (int v = 0; v < kViews; ++v) {
      // A camera above the middle of the world's south edge, turning across it.
      const D3DXVECTOR3 eye(512.0f, 150.0f, 10.0f), at(512.0f + 12.0f * (v - kViews / 2), 60.0f, 200.0f),
          up(0, 1, 0);
      D3DXMatrixLookAtLH(&view, &eye, &at, &up);
      info->Set(0, projection, view);
      visible.Empty();
      auto start = Clock::now();
      VisibleSetGather(info, boxes.m_uMask, &visible, nullptr);
      auto middle = Clock::now();
      // Every object of the class, as the world lists them.
      for (QLink_T<0>* link = world.m_apClassLists[boxes.m_iIndex]; link; link = link->m_pNext)
        bruteSeen += !BoxOutsideFrustum(info->m_ViewVolume, *SceneObjectFromClassLink(link)->m_pBox);
      auto end = Clock::now();
      for (int t = 0; t < info->m_iVisibleTileCount; ++t)
        for (SceneTileEntry_t* entry = info->m_apVisibleTiles[t]->FirstEntry(boxes.m_iIndex); entry;
             entry = SceneTile_c::NextEntry(entry))
          ++walked;
      seen += visible.Count() - 1;
      iteration += std::chrono::duration<double>(middle - start).count();
      brute += std::chrono::duration<double>(end - middle).count();
    }
    gathering += iteration;
    state.SetIterationTime(iteration);
  }
  benchmark::DoNotOptimize(bruteSeen);
  state.SetItemsProcessed(state.iterations() * kViews);
  state.counters["seen"] = double(seen) / double(state.iterations() * kViews);
  state.counters["ratio"] = gathering > 0 ? brute / gathering : 0;
  const double views = double(state.iterations() * kViews);
  state.counters["walked"] = double(walked) / views;
  state.counters["bound"] = walked > 0 ? kObjects * views / double(walked) : 0;
  state.counters["share"] = walked > 0 ? state.counters["ratio"] / state.counters["bound"] : 0;
  g_pSceneWorld = nullptr;
  delete info;
}
}  // namespace

BENCHMARK(BM_SphereQueryVsBruteForce)->UseManualTime()->Iterations(10);
BENCHMARK(BM_VisibleSetGatherVsEveryObject)->UseManualTime()->Iterations(10);

BENCHMARK_MAIN();
