// CollideAndSlideBench.cpp -- collide-and-slide steps of 100 spheres in a walled room against
// brute-force sweeps over the room's triangles.
//
// The room is one collision mesh (a 48 x 12 x 48 room with a tessellated floor and eight
// free-standing walls, written by the tools' writer and read back by the engine's reader), held
// by a mesh collision object in a collision world of 8-unit tiles. Each iteration moves 100
// spheres of radius 0.5 one frame of 1/30 s with CollideAndSlideSphere (3 slide and 4 push-out
// iterations, as a walking character does), each at its own walking speed and falling; a blocked
// sphere turns. The baseline makes, for every sphere, only the first sweep and the first overlap
// test of the same step against every triangle of the room: a lower bound of a solver without the
// world and the tree. The reported time is the solver's; "ratio" is the brute-force time over it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "collision/GeomVector.h"
#include "collision/Intersection.h"
#include "core/ModuleQrnConfig.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/CollideAndSlide.h"
#include "tools/CollisionMeshes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSpheres = 100;
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kRadius = 0.5f;

// A room whose floor is tessellated in unit cells, with eight free-standing walls of unit-long
// blocks: 7,000 triangles or so, as a building's collision mesh has.
CollisionSoup_t RoomSoup() {
  CollisionSoup_t soup = CollisionSoupRoom(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(48, 12, 48));
  for (int z = 0; z < 48; ++z)
    for (int x = 0; x < 48; ++x) soup.Append(CollisionSoupRamp(x, x + 1.0f, 0, 0, z, z + 1.0f));
  for (int i = 0; i < 8; ++i) {
    const float z = 5.0f + 5.0f * static_cast<float>(i), x0 = (i & 1) ? 20.0f : 4.0f;
    for (int j = 0; j < 24; ++j) soup.Append(CollisionSoupWall(x0 + j, x0 + j + 1.0f, z, 0, 3, 0.3f));
  }
  return soup;
}

ColMesh_t* MakeRoom() {
  return CollisionMeshReadBack((std::filesystem::temp_directory_path() / "bench_room.cms").string(),
                               CollisionMeshBuild(kColMeshVersion, {{0, RoomSoup()}}));
}

class RoomSource_c : public SceneObject_c {
 public:
  explicit RoomSource_c(SceneObjectClass_c* objectClass) : SceneObject_c(objectClass) {
    m_Box = BoundingBox_t(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(48, 12, 48, 1));
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

struct Walker_t {
  BoundingSphere_t sphere;
  D3DXVECTOR4 velocity;
};

// Walking speeds of 2 to 6 units per second in any direction, falling at 2, from free places
// between the walls.
std::vector<Walker_t> MakeWalkers() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(1.0f, 47.0f), slot(0.0f, 8.0f), angle(0.0f, 6.2831853f),
      speed(2.0f, 6.0f);
  std::vector<Walker_t> walkers;
  for (int i = 0; i < kSpheres; ++i) {
    const float z = 7.5f + 5.0f * std::floor(slot(random));
    const float a = angle(random), s = speed(random);
    walkers.push_back({BoundingSphere_t(D3DXVECTOR4(x(random), 0.6f, std::fmin(z, 46.0f), 1), kRadius),
                       D3DXVECTOR4(s * std::cos(a), -2.0f, s * std::sin(a), 0)});
  }
  return walkers;
}

// The first sweep and overlap of a step over every triangle.
int BruteStep(const ColMesh_t& mesh, const Walker_t& walker) {
  const ColMeshPart_t& part = *mesh.parts[0];
  const D3DXVECTOR4 sweep = walker.velocity * (2.0f * kFrame);
  const BoundingSphere_t probe(walker.sphere.centre, kRadius - 0.01f);
  float nearest = 3.4e38f;
  D3DXVECTOR4 longest(0, 0, 0, 0);
  for (uint32_t i = 0; i < part.triangleCount; ++i) {
    const ColMeshTriangle_t& t = part.triangles[i];
    const uint16_t v[3] = {t.m_uA, t.m_uB, t.m_uC};
    D3DXVECTOR4 triangle[3];
    for (int k = 0; k < 3; ++k)
      triangle[k] = D3DXVECTOR4(part.vertices[v[k]][0], part.vertices[v[k]][1], part.vertices[v[k]][2], 1);
    GeomContact_t contact;
    if (SweepSphereTriangle(&contact, triangle, &walker.sphere, &sweep))
      nearest = std::fmin(nearest, Length3(contact.point - walker.sphere.centre));
    D3DXVECTOR4 push;
    if (SphereTrianglePush(&probe, triangle, &push) && LengthSq3(push) > LengthSq3(longest)) longest = push;
  }
  return (nearest < 3.4e38f) + (LengthSq3(longest) > 0);
}

void BM_CollideAndSlideVsBruteSweeps(benchmark::State& state) {
  ColMesh_t* room = MakeRoom();
  if (!room || !room->parts[0]) {
    state.SkipWithError("the room did not load");
    return;
  }
  SceneObjectClass_c sceneClass("benchroom", 3, &g_SceneObjectClasses);
  auto* colClass = new ColObjectClass_Mesh_c("benchcolroom", "benchroom");
  auto* world = new ColWorld_c(8, 8, 8, 65536);
  world->Init(8, 4, 8);
  SceneWorld_c* previous = g_pCurrentColWorld;
  g_pCurrentColWorld = world;
  auto* source = new RoomSource_c(&sceneClass);
  auto* object = new ColMeshObject_c(source, room, nullptr, 1);
  world->AddObject(object);
  g_EngineSettings.m_fClColsolverTolerance = 0.005f;

  const ColFilter_t filter{1u << colClass->m_iIndex, 0xFFFFFF9Fu, nullptr, 0, 0xFFFF801Fu, 0x1000};
  const D3DXVECTOR4 noOffset(0, 0, 0, 0);
  std::vector<Walker_t> walkers = MakeWalkers();
  double solver = 0, brute = 0;
  int blocked = 0, bruteHits = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (Walker_t& w : walkers) {
      D3DXVECTOR4 displacement;
      if (!CollideAndSlideSphere(&displacement, &w.sphere, kFrame, &filter, 0, 1.0f, nullptr, 3, 4, &noOffset,
                                 &w.velocity)) {
        ++blocked;
        w.velocity = D3DXVECTOR4(-w.velocity.z, w.velocity.y, w.velocity.x, 0);
      }
      w.sphere.centre += displacement;
    }
    auto middle = Clock::now();
    for (const Walker_t& w : walkers) bruteHits += BruteStep(*room, w);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    solver += t;
    brute += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(bruteHits);
  state.SetItemsProcessed(state.iterations() * kSpheres);
  state.counters["ratio"] = solver > 0 ? brute / solver : 0;
  state.counters["blocked"] = benchmark::Counter(blocked, benchmark::Counter::kAvgIterations);

  world->RemoveAllObjects();
  g_pCurrentColWorld = previous;
  world->Release();
  source->Release();
  room->Release();
  delete colClass;
}

}  // namespace

// The baseline is far slower than the measured time: a fixed count keeps the run short.
BENCHMARK(BM_CollideAndSlideVsBruteSweeps)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
