// BuildingSetBench.cpp -- a set of 50 copies of the demo's house (its building script run once
// for the bounds and once per copy, each copy searching its own place and making its zones, door,
// barrel, lever, light, smoke and waypoints) against a set of 50 copies of the house's mesh alone.
//
// Each iteration makes a fresh 128 x 128 world on the null device, from one seed, with the whole
// map as the current region, and runs one set through the generation driver. The reported time is
// the building set's; "ratio" is its time over the mesh set's, both measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "bench/BenchLandWorld.h"
#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandBuilding.h"
#include "level/LandCommands.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandRegion.h"
#include "level/LandSettings.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "tools/WorldFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCopies = 50;

// The set command of the name: no flags, resting on the land, no footprints, no angle, scale 1,
// the copies, noise scales 0 (the noise read at one point) and a band every point lies in.
std::string SetLine(const char* command, const char* name) {
  std::string line = std::string(command) + " \"" + name + "\" 0 2";
  for (int i = 3; i < 20; ++i) line += " 0";
  return line + " 0 0 1 0 " + std::to_string(kCopies) + " 0 0 0";
}

// One set generated on a fresh world; its time in seconds, or a negative value when it failed.
double GenerateSet(const std::string& line) {
  g_LandRandom.SetSeed(1);
  if (!ConsoleExecuteLine("landscape_main 128 128 4 4 \"\"") || !g_pTesselWorld) return -1.0;
  g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 64;
  g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 60;
  const auto start = Clock::now();
  const bool ran = ConsoleExecuteLine(line.c_str()) && LandGenerate();
  const auto end = Clock::now();
  return ran ? std::chrono::duration<double>(end - start).count() : -1.0;
}

void BM_BuildingSetOfFiftyHouses(benchmark::State& state) {
  if (!BenchLandDeviceStart(state)) return;
  WorldFixtureRegisterClasses();
  // The classes the house's objects are made in.
  struct Class_t {
    int m_iIndex;
    const char* m_pszName;
  };
  if (!g_SceneObjectClasses.GetClassByIndex(20))
    new SceneObjectClass_ParticleSystem_c("particles", 20, &g_SceneObjectClasses);
  for (const Class_t& c :
       {Class_t{23, "mesh"}, Class_t{24, "staticmesh"}, Class_t{25, "hx_mover"}, Class_t{27, "hx_lever"}})
    if (!g_SceneObjectClasses.GetClassByIndex(c.m_iIndex))
      new SceneObjectClass_Mesh_c(c.m_pszName, c.m_iIndex, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(26))
    new TesselObjectClass_BuildingInfo_c(26, &g_SceneObjectClasses);
  BenchLandCommandsStart();
  LandBuildingRegisterCommands();
  LandWorkBuffersCreate();
  const std::string houses = SetLine("landscape_building_set", "demo_house.bld");
  const std::string meshes = SetLine("landscape_mesh_set", "house.msh");
  double built = 0.0, placed = 0.0;
  for (auto _ : state) {
    const double building = GenerateSet(houses);
    const double mesh = GenerateSet(meshes);
    if (building < 0.0 || mesh < 0.0) {
      state.SkipWithError("a set did not generate");
      break;
    }
    built += building;
    placed += mesh;
    state.SetIterationTime(building);
  }
  state.counters["ratio"] = placed > 0.0 ? built / placed : 0.0;
  LevelBuilderClose();
  BuildingBoundsCacheClear();
  LandRoadNetworkReset();
  LandRouteTableClear();
  LandWorkBuffersFree();
  BenchLandStop();
}
BENCHMARK(BM_BuildingSetOfFiftyHouses)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
