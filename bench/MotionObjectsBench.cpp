// MotionObjectsBench.cpp -- a frame of tumbling boxes and falling gravity objects on a land map
// against the same frame's collision queries issued alone.
//
// The map is a level world of 4 x 4 tiles of flat land with its collision. Every iteration
// places 1,536 gravity objects (unit crates 2 to 10 units above the land, falling and drifting)
// and 384 box bodies carrying crates of their own, thrown at 3.5 units a second, and runs 20
// frames of 1/30 s: each gravity object's update and the bodies' class update. A first, untimed
// run of the same start records every frame's moving states; the baseline then issues, from
// those states, the queries the frames ask of the collision world: each moving gravity object's
// sweep along its step, and each running box's test of the box its points sweep and, where it
// meets something, a segment cast from each of its corners and edge points. The reported time is
// the frames'; "ratio" is the frames' time over the queries' (what the simulation costs beyond
// its first queries; a contact's sweeps after the first are in the frames only).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "collision/GeomVector.h"
#include "scene/ColMeshClass.h"
#include "scene/ColWorld.h"
#include "scene/MeshInstance.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMotion.h"
#include "tools/MotionObjectFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTiles = 4;  // 64 x 64 units
constexpr int kGravityObjects = 1536;
constexpr int kBoxes = 384;
constexpr int kFrames = 20;
constexpr double kFrame = 1.0 / 30.0;

struct Start_t {
  D3DXVECTOR4 at;
  D3DXVECTOR4 velocity;
};

// What one frame of the recording run starts from.
struct Moving_t {
  std::vector<BoundingSphere_t> spheres;
  std::vector<D3DXVECTOR4> steps;
  std::vector<D3DXMATRIX> boxes;
  std::vector<D3DXVECTOR4> moves;
};

std::vector<Start_t> Starts(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> xz(2.0f, 62.0f), y(3.0f, 11.0f), drift(-2.0f, 2.0f);
  std::vector<Start_t> starts;
  for (int i = 0; i < count; ++i)
    starts.push_back({D3DXVECTOR4(xz(random), y(random), xz(random), 1),
                      D3DXVECTOR4(drift(random), -1, drift(random), 0)});
  return starts;
}

class MotionMap_c {
 public:
  MotionMap_c() {
    ObjectClassRegistrator_c* registry = &g_SceneObjectClasses;
    new TesselObjectClass_LandObject_c(registry->NextIndex(), registry);
    RegisterCollisionMeshClasses();
    new ColObjectClass_Land_c();
    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
    for (int z = 0; z < kTiles * 16; ++z)
      for (int x = 0; x < kTiles * 16; ++x) LandGridCell(x, z)->m_iHeight = 16;
    m_pWorld->RefreshLandObjects();
    auto* colWorld = static_cast<ColWorld_c*>(g_pCurrentColWorld);
    for (int z = 0; z < kTiles; ++z)
      for (int x = 0; x < kTiles; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        for (int piece = 0; piece < 4; ++piece)
          colWorld->AddObject(new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch));
        m_pWorld->ReleaseLandObject(patch, false);
      }
    m_Gravity = Starts(kGravityObjects, 7);
    m_Boxes = Starts(kBoxes, 11);
  }
  ~MotionMap_c() {
    m_pWorld->RemoveCollisionEntries();
    static_cast<ColWorld_c*>(g_pCurrentColWorld)->RemoveAllObjects();
    SetCurrentTesselWorld(nullptr, false);
  }

  // The objects of one run, in the world.
  void Place() {
    D3DXMATRIX at;
    for (const Start_t& s : m_Gravity) {
      SceneGravityObject_c* object = SceneGravityObjectCreate("crate.msh", false);
      object->SetTransform(*D3DXMatrixTranslation(&at, s.at.x, s.at.y, s.at.z));
      object->SetVelocity(s.velocity);
      m_pWorld->AddObject(object);
      m_Objects.push_back(object);
    }
    for (const Start_t& s : m_Boxes) {
      SceneStaticMesh_c* item = SceneMeshCreate("crate.msh", 0, nullptr);
      item->SetTransform(*D3DXMatrixTranslation(&at, s.at.x, s.at.y, s.at.z));
      item->m_uFlags |= SCENE_MOTION_SIMULATED;
      m_pWorld->AddObject(item);
      CreateMotionBox(item, nullptr, s.velocity * 3.5f, D3DXVECTOR4(0, 0.5f, 0, 0));
      m_Items.push_back(item);
    }
  }
  void Clear() {
    for (SceneObject_c* item : m_Items) item->m_uFlags &= ~SCENE_MOTION_SIMULATED;
    Bodies(kFrame);
    for (SceneObject_c* object : m_Objects) m_pWorld->DeleteObject(object);
    for (SceneObject_c* object : m_Items) m_pWorld->DeleteObject(object);
    m_Objects.clear();
    m_Items.clear();
  }
  void Bodies(double dt) {
    SceneObjectClass_c* motion = g_SceneObjectClasses.GetClass("motionobject");
    motion->UpdateList(dt, m_pWorld->m_apClassLists[motion->m_iIndex]);
  }
  void Frame() {
    for (SceneGravityObject_c* object : m_Objects) object->Update(kFrame);
    Bodies(kFrame);
  }
  // The moving states the next frame starts from, and the box bodies' points in body space.
  void Record(Moving_t* out) {
    for (SceneGravityObject_c* object : m_Objects) {
      if (object->m_bAtRest) continue;
      out->spheres.push_back(*object->GetCollisionSphere());
      out->steps.push_back(object->GetVelocity() * static_cast<float>(kFrame * 1.02));
    }
    for (SceneMotionBox_c* box = SceneMotionBox_c::First(); box; box = box->NextBox()) {
      SceneObject_c* target = box->GetTarget();
      if (!target || (target->m_uFlags & SCENE_MOTION_SETTLED)) continue;
      out->boxes.push_back(box->Current().world);
      out->moves.push_back(box->Current().velocity * static_cast<float>(kFrame));
      if (m_Points.empty()) {
        for (int i = 0; i < 8; ++i) m_Points.push_back(box->GetCorner(i));
        for (int i = 0; i < box->GetEdgeTotal(); ++i) m_Points.push_back(box->GetEdgePoints()[i]);
      }
    }
  }

  // The queries of a recorded frame.
  int Queries(const Moving_t& frame) {
    auto* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
    ColFilter_t filter;
    QueryFilterInit(&filter);
    int hits = 0;
    for (size_t i = 0; i < frame.spheres.size(); ++i) {
      ColHit_t hit;
      hits += ColSweepSphere(world, &hit, &filter, &frame.spheres[i], &frame.steps[i]);
    }
    std::vector<D3DXVECTOR4> from(m_Points.size());
    for (size_t i = 0; i < frame.boxes.size(); ++i) {
      BoundingBox_t swept;
      for (size_t p = 0; p < m_Points.size(); ++p) {
        D3DXVec4Transform(&from[p], &m_Points[p], &frame.boxes[i]);
        const D3DXVECTOR4 to = from[p] + frame.moves[i];
        if (p < 8) {
          BoxAddPoint(&swept, from[p].x, from[p].y, from[p].z);
          BoxAddPoint(&swept, to.x, to.y, to.z);
        }
      }
      if (!ColTestBox(nullptr, &filter, &swept, nullptr)) continue;
      for (const D3DXVECTOR4& a : from) {
        const D3DXVECTOR4 b = a + frame.moves[i];
        ColHit_t hit;
        hits += ColRayCast(world, &hit, &filter, &a, &b);
      }
    }
    return hits;
  }

 private:
  TesselWorld_c* m_pWorld;
  std::vector<Start_t> m_Gravity, m_Boxes;
  std::vector<SceneGravityObject_c*> m_Objects;
  std::vector<SceneObject_c*> m_Items;
  std::vector<D3DXVECTOR4> m_Points;
};

void BM_MotionObjectsFrame(benchmark::State& state) {
  static const bool started =
      MotionObjectFixturesStart((std::filesystem::temp_directory_path() / "bench_motion_media").string());
  if (!started) {
    state.SkipWithError("cannot start the mesh objects");
    return;
  }
  MotionMap_c map;
  std::vector<Moving_t> recorded(kFrames);
  map.Place();
  for (Moving_t& frame : recorded) {
    map.Record(&frame);
    map.Frame();
  }
  map.Clear();
  double frames = 0.0, queries = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    map.Place();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) map.Frame();
    const auto t1 = Clock::now();
    state.PauseTiming();
    map.Clear();
    const auto t2 = Clock::now();
    int hits = 0;
    for (const Moving_t& frame : recorded) hits += map.Queries(frame);
    benchmark::DoNotOptimize(hits);
    const auto t3 = Clock::now();
    frames += std::chrono::duration<double>(t1 - t0).count();
    queries += std::chrono::duration<double>(t3 - t2).count();
    state.ResumeTiming();
  }
  state.counters["ratio"] = queries > 0.0 ? frames / queries : 0.0;
  state.counters["frame_ms"] = frames * 1000.0 / (static_cast<double>(state.iterations()) * kFrames);
}
BENCHMARK(BM_MotionObjectsFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
