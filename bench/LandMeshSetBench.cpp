// LandMeshSetBench.cpp -- a mesh set of 500 crates ("landscape_mesh_set" of the media's crate, by
// noise, each copy tested against what is placed already) on a flat map of 256 x 256 cells,
// against as many bare box queries of the placed-mesh kind over the same map.
//
// Each iteration makes a new world, then places the set on the null device, from one seed; the
// baseline then asks the collision world 500 times whether a crate's box at a drawn point is free,
// the least each copy of a set costs. The reported time is the set's; "ratio" is the set's time
// over the baseline's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "HXWorld/ColLand.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "bench/BenchLandWorld.h"
#include "characters/NavGrid.h"
#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandCommands.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandMesh.h"
#include "level/LandRegion.h"
#include "scene/ColMeshClass.h"
#include "scene/ModuleScene.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneScatters.h"
#include "scene/TesselMeshClasses.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCopies = 500;
constexpr int kMapCells = 256;

void BM_LandMeshSet500(benchmark::State& state) {
  if (!BenchLandDeviceStart(state)) return;
  ObjectClassRegistrator_c* classes = &g_SceneObjectClasses;
  SceneMeshClassMaskClear();
  new TesselObjectClass_LandObject_c(0, classes);
  new SceneObjectClass_Gravity_c(9, classes);
  new TesselObjectClass_Mesh_c(nullptr, 10, classes);
  new TesselObjectClass_StaticMesh_c(nullptr, 11, classes);
  new SceneObjectClass_Scatter_c(13, classes);
  RegisterCollisionMeshClasses();
  new ColObjectClass_Land_c();
  BenchLandCommandsStart();
  std::string set = "landscape_mesh_set \"crate.msh\" 0 0";
  for (int i = 3; i < 20; ++i) set += " 0";
  set += " 0 180 1 0 " + std::to_string(kCopies) + " 0.05 0.05 0";
  double placed = 0.0, queried = 0.0;
  for (auto _ : state) {
    const std::string main =
        "landscape_main " + std::to_string(kMapCells) + " " + std::to_string(kMapCells) + " 4 4 \"\"";
    if (!ConsoleExecuteLine(main.c_str()) || !g_pTesselWorld || !ConsoleExecuteLine(set.c_str())) {
      state.SkipWithError("no world or no set");
      break;
    }
    g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = kMapCells / 2;
    g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = kMapCells / 2 - 2;
    g_LandRandom.SetSeed(1);
    const auto start = Clock::now();
    g_pLastLandEffect->Exec();
    const auto middle = Clock::now();
    int free = 0;
    for (int i = 0; i < kCopies; ++i) {
      const float x = LandRandomFloat(2.0f, kMapCells - 2.0f), z = LandRandomFloat(2.0f, kMapCells - 2.0f);
      const BoundingBox_t box(D3DXVECTOR4(x - 0.5f, 1024.0f, z - 0.5f, 1.0f),
                              D3DXVECTOR4(x + 0.5f, 1025.0f, z + 0.5f, 1.0f));
      free += LandMeshBoxFree(box, 0, "crate.msh") ? 1 : 0;
    }
    benchmark::DoNotOptimize(free);
    const auto end = Clock::now();
    const double s = std::chrono::duration<double>(middle - start).count();
    placed += s;
    queried += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(s);
    LandEffectListClear();
  }
  state.counters["ratio"] = queried > 0.0 ? placed / queried : 0.0;
  LandEffectListClear();
  if (g_pTesselWorld) g_pTesselWorld->RemoveCollisionEntries();
  SetCurrentTesselWorld(nullptr, false);
  NavGridFree();
  g_ColObjectClasses.Clear();
  BenchLandStop();
}
BENCHMARK(BM_LandMeshSet500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
