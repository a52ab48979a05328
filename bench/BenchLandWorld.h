// BenchLandWorld.h -- the level builder's start and stop for the benchmarks that generate land: the
// null device with the source tree's media, the tables and the level commands, and at the end the
// world, commands, classes and device given back.
#pragma once
#include <benchmark/benchmark.h>

#include "HXWorld/TesselWorld.h"
#include "bench/BenchNullDevice.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/PerlinNoise.h"
#include "core/SinCosTable.h"
#include "level/LandCommands.h"
#include "level/LandGenerate.h"
#include "level/LandRegion.h"
#include "scene/SceneObjectClass.h"

// The null device and the media; false (the benchmark skipped with the reason) when either fails.
inline bool BenchLandDeviceStart(benchmark::State& state) {
  if (!BenchStartNullDevice()) {
    state.SkipWithError("no null device");
    return false;
  }
  if (!FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false)) {
    state.SkipWithError("no media");
    return false;
  }
  return true;
}

// The tables the generation reads and the console with the level commands.
inline void BenchLandCommandsStart() {
  SinCosTableInit();
  PerlinNoiseInitTables();
  LandRegionInit();
  ConsoleRegisterCoreCommands();
  LandCommandsRegister();
}

// No current world, no commands, no scene classes, no device.
inline void BenchLandStop() {
  SetCurrentTesselWorld(nullptr, false);
  ConsoleRemoveAllCommands();
  g_SceneObjectClasses.Clear();
  RenderShutdown();
  g_hWnd = nullptr;
  Win32HeadlessReset();
}
