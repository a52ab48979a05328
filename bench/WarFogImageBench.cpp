// WarFogImageBench.cpp -- the map window's fog picture of a 2048 x 2048 explored-cells matrix
// against one plain pass over the matrix's cells.
//
// Each iteration builds the 128 x 128 picture the way the map window does on the server's answer
// (row sums, then a few rows per texel), then reads every cell once. The reported time is the
// picture's; "ratio" is the picture's time over the single pass's (the aim: a few passes, not the
// cells of every texel's circle).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "gameui/GameMap.h"
#include "net/WarFog.h"

namespace {
using Clock = std::chrono::steady_clock;

void BM_WarFogImageVsOnePass(benchmark::State& state) {
  const int32_t edge = static_cast<int32_t>(state.range(0));
  WarFogMatrix_t fog;
  fog.Resize(edge, edge);
  uint32_t seed = 92;
  for (uint8_t& byte : fog.m_Bits) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  std::vector<uint8_t> image(kFogImageBytes);
  double pictureSeconds = 0, passSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    BuildFogImageBySums(fog, image.data());
    benchmark::DoNotOptimize(image.data());
    auto middle = Clock::now();
    int64_t explored = 0;
    for (int32_t y = 0; y < fog.m_iHeight; ++y)
      for (int32_t x = 0; x < fog.m_iWidth; ++x) explored += FogExplored(fog, x, y);
    benchmark::DoNotOptimize(explored);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    pictureSeconds += t;
    passSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = passSeconds > 0 ? pictureSeconds / passSeconds : 0;
}
}  // namespace

BENCHMARK(BM_WarFogImageVsOnePass)->Arg(256)->Arg(2048)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
