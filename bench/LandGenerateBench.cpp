// LandGenerateBench.cpp -- generating the first map's land ("loc01land.ls" of the media: a world of
// 128 x 128 cells from its height field, shapes, materials and a road) against reading and writing
// every tile of that world once.
//
// Each iteration runs the level script through "exec" and the generation driver on the null device,
// from one seed; the baseline then takes every land patch of the generated world and gives it back
// refreshed, the least a generation that touches every tile costs. The reported time is the
// generation's; "ratio" is the generation's time over the baseline's.
#include <benchmark/benchmark.h>

#include <chrono>

#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "bench/BenchLandWorld.h"
#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandBuilding.h"
#include "level/LandCommands.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandSettings.h"
#include "scene/SceneObjectClass.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every patch of the current world taken and given back refreshed.
void TouchEveryTile() {
  TesselWorld_c* world = g_pTesselWorld;
  for (int32_t z = 0; z < world->m_aiGridSize[2]; ++z)
    for (int32_t x = 0; x < world->m_aiGridSize[0]; ++x)
      if (TesselLandObject_c* patch = world->GetLandObjectAt(x, z)) world->ReleaseLandObject(patch, true);
}

void BM_LandGenerateDemoMap(benchmark::State& state) {
  if (!BenchLandDeviceStart(state)) return;
  new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
  BenchLandCommandsStart();
  LandBuildingRegisterCommands();
  LandWorkBuffersCreate();
  double generated = 0.0, touched = 0.0;
  for (auto _ : state) {
    g_LandRandom.SetSeed(1);
    const auto start = Clock::now();
    const bool ran = ConsoleCommandCall("exec", "loc01land.ls") && LandGenerate();
    const auto middle = Clock::now();
    if (!ran || !g_pTesselWorld) {
      state.SkipWithError("the demo map did not generate");
      break;
    }
    TouchEveryTile();
    const auto end = Clock::now();
    const double s = std::chrono::duration<double>(middle - start).count();
    generated += s;
    touched += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(s);
  }
  state.counters["ratio"] = touched > 0.0 ? generated / touched : 0.0;
  LevelBuilderClose();
  LandRoadNetworkReset();
  LandRouteTableClear();
  LandMaterialListClear();
  LandWorkBuffersFree();
  BenchLandStop();
}
BENCHMARK(BM_LandGenerateDemoMap)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
