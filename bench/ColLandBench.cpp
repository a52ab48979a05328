// ColLandBench.cpp -- ground probes through the land collision against brute force over every
// cell of the terrain.
//
// The level world is 8 x 8 land patches (128 x 128 cells, 32,258 triangles) of rolling heights,
// each patch covered by its four collision pieces in the collision world. Each iteration casts 64
// segments from 40 units above the terrain to 10 below it, half vertical (ground probes) and half
// slanted, with ColRayCast; the baseline casts the same segments against both triangles of every
// cell, keeping the nearest hit. The reported time is the collision world's; "ratio" is the
// brute-force time over it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "collision/GeomVector.h"
#include "collision/Intersection.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTiles = 8;
constexpr int kCells = kTiles * 16;
constexpr int kSegments = 64;

struct Segment_t {
  D3DXVECTOR4 start, end;
};

float Height(int cx, int cz) { return LandGridCell(cx, cz)->m_iHeight * 0.0625f; }

// The nearest hit of the segment over both triangles of every cell that has its far corners.
bool BruteCast(const Segment_t& s, D3DXVECTOR4* point) {
  float best = 2.0f;
  for (int cz = 0; cz + 1 < kCells; ++cz)
    for (int cx = 0; cx + 1 < kCells; ++cx) {
      const D3DXVECTOR4 p00(cx, Height(cx, cz), cz, 1), p10(cx + 1, Height(cx + 1, cz), cz, 1),
          p01(cx, Height(cx, cz + 1), cz + 1, 1), p11(cx + 1, Height(cx + 1, cz + 1), cz + 1, 1);
      const D3DXVECTOR4 triangles[2][3] = {{p00, p10, p11}, {p00, p01, p11}};
      for (const auto& triangle : triangles) {
        GeomContact_t contact;
        float fraction;
        if (SegmentTriangleHit(&contact, &s.start, &s.end, triangle, &fraction) && fraction < best) {
          best = fraction;
          *point = contact.point;
        }
      }
    }
  return best <= 1.0f;
}

class LandBench_c {
 public:
  LandBench_c() {
    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    m_pColWorld = new ColWorld_c(8, 8, 8, 65536);
    m_pColWorld->Init(2 * kTiles, 256, 2 * kTiles);
    m_pWorld->m_pColWorld = m_pColWorld;
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
    m_pClass = new ColObjectClass_Land_c;
    for (int z = 0; z < kCells; ++z)
      for (int x = 0; x < kCells; ++x)
        LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(
            200 + 40 * (std::sin(x * 0.21f) + std::cos(z * 0.17f) + 0.7f * std::sin((x - z) * 0.43f)));
    m_pWorld->RefreshLandObjects();
    for (int z = 0; z < kTiles; ++z)
      for (int x = 0; x < kTiles; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        for (int piece = 0; piece < 4 && patch; ++piece)
          m_pColWorld->AddObject(new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch));
        m_pWorld->ReleaseLandObject(patch, false);
      }
    m_Filter = {1u << m_pClass->m_iIndex, 0, nullptr, 0, 0xFFFF801Fu, 0x1000};
  }
  ~LandBench_c() {
    m_pColWorld->RemoveAllObjects();
    delete m_pClass;
    SetCurrentTesselWorld(nullptr, false);
  }

  TesselObjectClass_LandObject_c m_LandClass{0, &g_SceneObjectClasses};
  TesselWorld_c* m_pWorld;
  ColWorld_c* m_pColWorld;
  ColObjectClass_Land_c* m_pClass;
  ColFilter_t m_Filter;
};

std::vector<Segment_t> MakeSegments() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(4.0f, kCells - 4.0f), slant(-3.0f, 3.0f);
  std::vector<Segment_t> segments;
  for (int i = 0; i < kSegments; ++i) {
    const float x = place(random), z = place(random);
    const bool slanted = (i & 1) != 0;
    const D3DXVECTOR4 start(x, 40.0f, z, 1.0f);
    segments.push_back({start, start + D3DXVECTOR4(slanted ? slant(random) : 0.0f, -50.0f,
                                                   slanted ? slant(random) : 0.0f, 0.0f)});
  }
  return segments;
}

void BM_ColLandProbesVsBruteForce(benchmark::State& state) {
  LandBench_c bench;
  const std::vector<Segment_t> segments = MakeSegments();
  double world = 0, brute = 0;
  int hits = 0, bruteHits = 0;
  for (auto _ : state) {
    ColHit_t hit;
    D3DXVECTOR4 point;
    auto start = Clock::now();
    for (const Segment_t& s : segments)
      hits += ColRayCast(bench.m_pColWorld, &hit, &bench.m_Filter, &s.start, &s.end);
    benchmark::DoNotOptimize(hit);
    auto middle = Clock::now();
    for (const Segment_t& s : segments) bruteHits += BruteCast(s, &point);
    benchmark::DoNotOptimize(point);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    world += t;
    brute += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  if (hits != bruteHits) state.SkipWithError("the probes and brute force disagree");
  state.SetItemsProcessed(state.iterations() * kSegments);
  state.counters["ratio"] = world > 0 ? brute / world : 0;
}

}  // namespace

// The baseline is far slower than the measured time: a fixed count keeps the run short.
BENCHMARK(BM_ColLandProbesVsBruteForce)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
