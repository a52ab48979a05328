// NavGridBench.cpp -- the navigation grid's two costly steps against their plain forms: the
// characters' two-sided search against a one-sided breadth-first search, and regrowing the derived
// layers around one placed mesh against regrowing the whole grid.
//
// The grid is 1024 x 1024 cells (a land of 256 x 256 units) with scattered blocks, the build's
// border drawn. The search asks for 64 paths between random free cells up to 150 cells apart along each axis,
// with GridPathFind; the baseline finds the same pairs by a one-sided breadth-first search that stops at the
// goal (and clears what it marked). The regrow places a 2 x 2 unit box with NavGridAddMesh, regrows around it
// as the static meshes do, and takes it out again; the baseline regrows all three layers over the whole grid
// after the same draw. Reported times are the grid's own forms; "ratio" is the baseline's time over them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "characters/GridPathSearch.h"
#include "characters/NavGrid.h"
#include "scene/ColMesh.h"
#include "tools/CollisionMeshes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kLand = 256;
constexpr int32_t kPairs = 64;

void MakeObstacleGrid(std::mt19937& random) {
  NavGridCreate(kLand, kLand);
  const int32_t n = NavGridWidth();
  uint8_t* cells = NavGridLayerCells(0);
  std::uniform_int_distribution<int32_t> at(0, n - 8), size(1, 6);
  for (int i = 0; i < 12000; ++i) {
    const int32_t x = at(random), y = at(random), w = size(random), h = size(random);
    for (int32_t j = 0; j < h; ++j)
      for (int32_t k = 0; k < w; ++k) cells[(y + j) * n + x + k] = kNavCellBlocked;
  }
  NavGridBuild();
}

GridCell_t RandomFree(std::mt19937& random, int32_t lo, int32_t hi) {
  std::uniform_int_distribution<int32_t> at(lo, hi);
  for (;;) {
    const GridCell_t c = {at(random), at(random)};
    if (NavGridCost(c.x, c.y) == 0) return c;
  }
}

// The plain search: one wave from the start until it reaches the goal; the steps, or -1.
int32_t OneSidedSearch(GridCell_t start, GridCell_t goal, std::vector<int32_t>& level,
                       std::vector<int32_t>& queue) {
  const int32_t n = NavGridWidth();
  const uint8_t* cells = NavGridLayerCells(0);
  queue.clear();
  queue.push_back(start.y * n + start.x);
  level[start.y * n + start.x] = 0;
  int32_t result = -1;
  for (size_t head = 0; head < queue.size() && result < 0; ++head) {
    const int32_t c = queue[head];
    for (int32_t dy = -1; dy <= 1 && result < 0; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t m = c + dy * n + dx;
        if (cells[m] != 0 || level[m] >= 0) continue;
        level[m] = level[c] + 1;
        queue.push_back(m);
        if (m == goal.y * n + goal.x) {
          result = level[m];
          break;
        }
      }
  }
  for (int32_t c : queue) level[c] = -1;
  return result;
}

void BM_GridPathFindVsOneSidedSearch(benchmark::State& state) {
  std::mt19937 random(11);
  MakeObstacleGrid(random);
  std::vector<std::pair<GridCell_t, GridCell_t>> pairs;
  std::uniform_int_distribution<int32_t> offset(-150, 150);
  while (static_cast<int32_t>(pairs.size()) < kPairs) {
    const GridCell_t s = RandomFree(random, 280, 740);
    GridCell_t g = {s.x + offset(random), s.y + offset(random)};
    if (NavGridCost(g.x, g.y) != 0) continue;
    pairs.push_back({s, g});
  }
  std::vector<int32_t> level(static_cast<size_t>(NavGridWidth()) * NavGridHeight(), -1), queue;
  g_iGridSearchBudget = -1;
  GridPath_t path;
  double twoSided = 0, oneSided = 0;
  int64_t found = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (const auto& [s, g] : pairs) found += GridPathFind(s, g, &path);
    const auto middle = Clock::now();
    for (const auto& [s, g] : pairs) found += OneSidedSearch(s, g, level, queue) >= 0;
    const auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    twoSided += t;
    oneSided += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * kPairs);
  state.counters["ratio"] = twoSided > 0 ? oneSided / twoSided : 0;
  NavGridFree();
}

void BM_NavGridRegrowAroundVsFullRegrow(benchmark::State& state) {
  std::mt19937 random(12);
  MakeObstacleGrid(random);
  ColMesh_t* box = CollisionMeshReadBack(
      "/tmp/navgrid_bench_box.cms",
      CollisionMeshBuild(kColMeshVersion,
                         {{1, CollisionSoupBox(D3DXVECTOR3(-1, 0, -1), D3DXVECTOR3(1, 1, 1))}}));
  D3DXMATRIX at;
  D3DXMatrixTranslation(&at, 128.0f, 0.0f, 128.0f);
  const int32_t cx = 512, cy = 512, half = static_cast<int32_t>(4.0f + 4.0f * 1.5f);
  const int32_t n = NavGridWidth();
  double around = 0, full = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    NavGridAddMesh(box, at, 0.4f, 0.0f, NAV_MODE_ADD);
    NavGridRegrowAround(cx, cy, half);
    NavGridAddMesh(box, at, 0.4f, 0.0f, NAV_MODE_REMOVE);
    NavGridRegrowAround(cx, cy, half);
    const auto middle = Clock::now();
    NavGridAddMesh(box, at, 0.4f, 0.0f, NAV_MODE_ADD);
    NavGridRegrowRect(0, 0, n, n);
    NavGridAddMesh(box, at, 0.4f, 0.0f, NAV_MODE_REMOVE);
    NavGridRegrowRect(0, 0, n, n);
    const auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    around += t;
    full += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = around > 0 ? full / around : 0;
  if (box) box->Release();
  NavGridFree();
}

}  // namespace

BENCHMARK(BM_GridPathFindVsOneSidedSearch)->UseManualTime()->Unit(benchmark::kMicrosecond);
// The baseline's full regrows take tens of milliseconds: a fixed count keeps the run short.
BENCHMARK(BM_NavGridRegrowAroundVsFullRegrow)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
