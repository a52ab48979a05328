// BuildingWaypointsBench.cpp -- the nearest waypoint through a building's 16 x 16 grid against a
// linear scan of every waypoint.
//
// The building holds 3072 waypoints, 12 in each cell of its 64 x 64 floor, given cell by cell as a
// building script gives them. Each iteration asks for the waypoint nearest to 256 points spread
// over the floor, with FindWaypointNear; the baseline scans all 3072 waypoints for the smallest
// squared distance. The reported time is the grid search's; "ratio" is the scan's time over it.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <chrono>
#include <random>
#include <vector>

#include "HXWorld/TesselBuildingInfo.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPerCell = TesselBuildingInfo_c::kMaxWaypoints / 256;
constexpr int kQueries = 256;
constexpr float kFloor = 64.0f;

int32_t LinearNearest(const TesselBuildingInfo_c& building, const D3DXVECTOR4& point) {
  float best = FLT_MAX;
  int32_t result = -1;
  for (int32_t i = 0; i < building.GetWaypointCount(); ++i) {
    const D3DXVECTOR4& p = building.GetWaypoint(i)->m_vPosition;
    const float dx = p.x - point.x, dy = p.y - point.y, dz = p.z - point.z;
    const float d = dx * dx + dy * dy + dz * dz;
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

void BM_FindWaypointNearVsLinearScan(benchmark::State& state) {
  TesselObjectClass_BuildingInfo_c buildingClass(14, &g_SceneObjectClasses);
  auto* building =
      new TesselBuildingInfo_c(BoundingBox_t(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(kFloor, 4, kFloor, 1)));
  building->StartWays(TesselBuildingInfo_c::kMaxWaypoints);
  building->SetWaysBox(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(kFloor, 4, kFloor, 1));
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> inCell(0.0f, kFloor / 16.0f), anywhere(1.0f, kFloor - 1.0f);
  for (int cell = 0; cell < 256; ++cell) {
    building->SetWaysGroup(cell);
    const float x0 = float(cell % 16) * kFloor / 16.0f, z0 = float(cell / 16) * kFloor / 16.0f;
    for (int i = 0; i < kPerCell; ++i)
      building->AddWaypoint(D3DXVECTOR4(x0 + inCell(random), 1.0f, z0 + inCell(random), 1.0f), 0, identity);
  }
  std::vector<D3DXVECTOR4> points;
  for (int i = 0; i < kQueries; ++i) points.emplace_back(anywhere(random), 1.0f, anywhere(random), 1.0f);

  double grid = 0, linear = 0;
  int64_t found = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const D3DXVECTOR4& p : points) found += building->FindWaypointNear(false, false, p);
    auto middle = Clock::now();
    for (const D3DXVECTOR4& p : points) found += LinearNearest(*building, p);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    grid += t;
    linear += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * kQueries);
  state.counters["ratio"] = grid > 0 ? linear / grid : 0;
  building->Release();
}

}  // namespace

BENCHMARK(BM_FindWaypointNearVsLinearScan)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
