// ShadowConeBench.cpp -- the perspective shadow fitting's enclosing cone of 5,000 receiver points:
// the fit with its pre-cull inside a wide spanning triple against the same fit searching all the
// points.
//
// The points lie in the post-projective space of a view, as the fitting makes them: a slab in
// front of the light, in a fixed random order. Each iteration fits a fresh copy with the pre-cull
// and another without it, back to back; the reported time is the culled fit's and "ratio" the
// unculled time over it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "HXWorld/Shadow.h"

namespace {
constexpr int kCount = 5000;
using Clock = std::chrono::steady_clock;

std::vector<ShadowPoint_t> MakePoints() {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> lateral(-1.0f, 1.0f), depth(0.0f, 1.0f);
  std::vector<ShadowPoint_t> points;
  for (int i = 0; i < kCount; ++i) points.push_back({lateral(random), lateral(random), depth(random)});
  return points;
}

void Fill(ShadowPointArray_t* array, const std::vector<ShadowPoint_t>& points) {
  array->Empty();
  for (const ShadowPoint_t& p : points) array->Push(p);
}

void BM_ShadowConeFitCulledVsAll(benchmark::State& state) {
  const std::vector<ShadowPoint_t> points = MakePoints();
  ShadowPointArray_t array;
  ShadowCone_t cone;
  double culled = 0, all = 0;
  for (auto _ : state) {
    Fill(&array, points);
    auto start = Clock::now();
    ShadowConeFit(&cone, 0.2, -0.3, -3.0, &array, true);
    benchmark::DoNotOptimize(cone);
    auto middle = Clock::now();
    Fill(&array, points);
    auto resume = Clock::now();
    ShadowConeFit(&cone, 0.2, -0.3, -3.0, &array, false);
    benchmark::DoNotOptimize(cone);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    culled += t;
    all += std::chrono::duration<double>(end - resume).count();
    state.SetIterationTime(t);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["ratio"] = culled > 0 ? all / culled : 0;
}

}  // namespace

BENCHMARK(BM_ShadowConeFitCulledVsAll)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
