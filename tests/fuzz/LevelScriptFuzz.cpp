// LevelScriptFuzz.cpp -- fuzz target: a level script of any bytes, run by "exec" on a 64 x 64 map
// and generated.
//
// The input is the script "fuzz.ls" of the file table. Each run starts from a fresh 64 x 64 cell
// world ("landscape_main 64 64 4 4"); lines of the input that would make another world are taken
// out (a map of 2048 tiles would make every run slow, not different). The script runs through the
// console's "exec", every landscape_ command with whatever arguments the console lets through, then
// LandGenerate runs the effects on the world on the null device. The one fatal error a script may
// give ("animmesh_scatter without animmesh") jumps back; what that cut-short run held would have
// ended with the process and is not counted as a leak, and its effects are cleared without a
// generation. Every other path must end in a generated world and an empty effect list.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/NamedRandomGenerators.h"
#include "core/PerlinNoise.h"
#include "core/SinCosTable.h"
#include "level/LandBuilding.h"
#include "level/LandCommands.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandSettings.h"
#include "scene/SceneMeshObject.h"
#include "tests/fuzz/FuzzConsoleLines.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzNullRender.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/WorldFixtures.h"

namespace {

bool Setup() {
  FuzzStartNullRender();
  FuzzStreamReadInstall();
  fuzzstream::g_Expected = {"animmesh_scatter without animmesh"};
  SinCosTableInit();
  PerlinNoiseInitTables();
  LandRegionInit();
  WorldFixtureRegisterClasses();
  // The weather and the placed objects make objects of the classes the game registers.
  if (!g_SceneObjectClasses.GetClassByIndex(20))
    new SceneObjectClass_ParticleSystem_c("particles", 20, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(23))
    new SceneObjectClass_Mesh_c("mesh", 23, &g_SceneObjectClasses);
  // "exec" alone of the console's own: a script must not reach files on disk or end the process.
  ConsoleCommand_c::Register(new ConCmdExec_c, false);
  LandCommandsRegister();
  LandBuildingRegisterCommands();
  LandWorkBuffersCreate();
  std::atexit([] {
    LevelBuilderClose();
    LandRoadNetworkReset();
    LandRouteTableClear();
    LandMaterialListClear();
    SetCurrentTesselWorld(nullptr, false);
    LandWorkBuffersFree();
    ConsoleRemoveAllCommands();
  });
  return true;
}

// The input with every line whose command is "landscape_main" blanked out.
std::string WithoutNewWorlds(const uint8_t* data, size_t size) {
  return FuzzBlankConsoleLines(data, size, [](const std::string& text, size_t at, size_t end) {
    static const char kMain[] = "landscape_main";
    const size_t after = at + sizeof kMain - 1;
    return FuzzCommandStartsWith(text, at, end, kMain) &&
           (after == end || text[after] == ' ' || text[after] == '\t' || text[after] == '"');
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  const std::string script = WithoutNewWorlds(data, size);
  auto* file = new FuzzInputFile_c("fuzz.ls", reinterpret_cast<const uint8_t*>(script.data()), script.size());
  if (!FileHashInsert(file)) std::abort();
  g_LandRandom.SetSeed(1);
  if (!ConsoleExecuteLine("landscape_main 64 64 4 4 fuzz") || !g_pTesselWorld) std::abort();
  const bool ran = FuzzStreamReadCaught([] { ConsoleExecuteLine("exec fuzz.ls"); });
  if (ran) {
    if (!LandGenerate() || LandEffectListCount() != 0) std::abort();
  } else {
    LevelBuilderClose();
  }
  for (int32_t& pass : g_aiLandPassOrder) pass = static_cast<int32_t>(&pass - g_aiLandPassOrder);
  FileRemove(file);  // deletes it
  return 0;
}
