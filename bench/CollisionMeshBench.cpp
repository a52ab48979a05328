// CollisionMeshBench.cpp -- segment casts through a collision mesh of 60,000 triangles against
// brute force over the same triangles.
//
// The mesh is a rolling terrain of 150 x 200 cells written by the tools' writer (version 2.2, so
// nodes carry their bounds planes) and read back by the engine's reader. Each iteration casts 64
// slanted segments from 10 units above the terrain to 10 below through the tree, then the same
// segments through every triangle with the same nearest-hit rule. The reported time is the
// tree's; "ratio" is the brute-force time over it (the aim: at least 20).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "collision/GeomVector.h"
#include "scene/ColMesh.h"
#include "tools/CollisionMeshes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSegments = 64;

ColMesh_t* MakeTerrain() {
  return CollisionMeshReadBack((std::filesystem::temp_directory_path() / "bench_terrain.cms").string(),
                               CollisionMeshBuild(kColMeshVersion, {{0, CollisionSoupTerrain(150, 200, 5)}}));
}

struct Segment_t {
  GeomRay_t ray;
  D3DXVECTOR4 end;
};

std::vector<Segment_t> MakeSegments() {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> x(5.0f, 145.0f), z(5.0f, 195.0f), slant(-5.0f, 5.0f);
  std::vector<Segment_t> segments;
  for (int i = 0; i < kSegments; ++i) {
    D3DXVECTOR4 start(x(random), 10.0f, z(random), 1.0f);
    D3DXVECTOR4 end = start + D3DXVECTOR4(slant(random), -20.0f, slant(random), 0.0f);
    D3DXVECTOR4 d = end - start;
    segments.push_back({{start, d / Length3(d)}, end});
  }
  return segments;
}

// The same rule as the tree's: every triangle with the segment shortened at each nearer hit.
bool BruteCast(const ColMesh_t& mesh, const Segment_t& s, ColMeshCandidate_t* out) {
  const ColMeshPart_t& part = *mesh.parts[0];
  D3DXVECTOR4 end = s.ray.origin + s.ray.direction * kColMeshRayLength;
  bool found = false;
  float best = kColMeshRayLength;
  for (uint32_t i = 0; i < part.triangleCount; ++i) {
    const ColMeshTriangle_t& t = part.triangles[i];
    D3DXVECTOR4 tri[3];
    const uint16_t v[3] = {t.m_uA, t.m_uB, t.m_uC};
    for (int k = 0; k < 3; ++k)
      tri[k] = D3DXVECTOR4(part.vertices[v[k]][0], part.vertices[v[k]][1], part.vertices[v[k]][2], 1);
    GeomContact_t c;
    if (!SegmentTriangleHit(&c, &s.ray.origin, &end, tri, nullptr)) continue;
    const float distance = Length3(c.point - s.ray.origin);
    if (found ? !(distance < best) : !(distance <= best)) continue;
    found = true, best = distance, end = c.point;
    *out = {c.point, c.normal, static_cast<uint16_t>(i)};
  }
  return found;
}

void BM_ColMeshSegmentsVsBruteForce(benchmark::State& state) {
  ColMesh_t* mesh = MakeTerrain();
  if (!mesh || !mesh->parts[0]) {
    state.SkipWithError("the terrain did not load");
    return;
  }
  const std::vector<Segment_t> segments = MakeSegments();
  double tree = 0, brute = 0;
  int hits = 0;
  for (auto _ : state) {
    ColMeshCandidate_t candidate;
    auto start = Clock::now();
    for (const Segment_t& s : segments) hits += ColMeshRayCast(&candidate, &s.ray, mesh, 1);
    benchmark::DoNotOptimize(candidate);
    auto middle = Clock::now();
    for (const Segment_t& s : segments) hits += BruteCast(*mesh, s, &candidate);
    benchmark::DoNotOptimize(candidate);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    tree += t;
    brute += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kSegments);
  state.counters["ratio"] = tree > 0 ? brute / tree : 0;
  mesh->Release();
}

}  // namespace

// The baseline is far slower than the measured time: a fixed count keeps the run short.
BENCHMARK(BM_ColMeshSegmentsVsBruteForce)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
