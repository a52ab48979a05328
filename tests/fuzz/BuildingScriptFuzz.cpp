// BuildingScriptFuzz.cpp -- fuzz target: a building script of any bytes, measured by the bounds run
// and then built by a building on a 64 x 64 map.
//
// The input is the script "fuzz.bld" of the file table. Each run starts from a fresh 64 x 64 cell
// world; lines of the input that are level commands are taken out (a building script holds only
// the build_ commands, and a level command would make another world). "exec" runs as the console
// runs it, nested up to the console's depth limit, but only the first 32 of one input run a
// script: a script that runs itself twice a line would otherwise run 2^16 times. The script is measured
// (GetBuildingBounds, where only the bounding box acts), then a building of it is placed near the
// map's middle through the generation, every build_ command with whatever arguments the console
// lets through. The one fatal error a script may give (an unknown handler name) jumps back; what
// that cut-short run held would have ended with the process and is not counted as a leak. Every
// other path must end in a generated world and an empty effect list.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselBuildingInfo.h"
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

// The console's "exec" with a budget of scripts per input; past it the command fails as for a
// missing script.
class BudgetExec_c : public ConCmdExec_c {
 public:
  void Execute(const ConArgs_c& args, bool& result) override {
    if (s_iLeft <= 0) {
      result = false;
      return;
    }
    --s_iLeft;
    ConCmdExec_c::Execute(args, result);
  }
  static inline int s_iLeft = 0;
};

bool Setup() {
  FuzzStartNullRender();
  FuzzStreamReadInstall();
  fuzzstream::g_Expected = {"StringToHandler : Invalid handler name"};
  SinCosTableInit();
  PerlinNoiseInitTables();
  LandRegionInit();
  WorldFixtureRegisterClasses();
  // The objects a building makes are of the classes the game registers.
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
  // "exec" alone of the console's own: a script must not reach files on disk or end the process.
  ConsoleCommand_c::Register(new BudgetExec_c, false);
  LandCommandsRegister();
  LandBuildingRegisterCommands();
  LandWorkBuffersCreate();
  std::atexit([] {
    LevelBuilderClose();
    BuildingBoundsCacheClear();
    LandRoadNetworkReset();
    LandRouteTableClear();
    SetCurrentTesselWorld(nullptr, false);
    LandWorkBuffersFree();
    ConsoleRemoveAllCommands();
  });
  return true;
}

// The input with every line whose command is a level command blanked out.
std::string WithoutLevelCommands(const uint8_t* data, size_t size) {
  return FuzzBlankConsoleLines(data, size, [](const std::string& text, size_t at, size_t end) {
    return FuzzCommandStartsWith(text, at, end, "landscape_");
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  const std::string script = WithoutLevelCommands(data, size);
  auto* file =
      new FuzzInputFile_c("fuzz.bld", reinterpret_cast<const uint8_t*>(script.data()), script.size());
  if (!FileHashInsert(file)) std::abort();
  g_LandRandom.SetSeed(1);
  if (!ConsoleExecuteLine("landscape_main 64 64 4 4 fuzz") || !g_pTesselWorld) std::abort();
  BuildingBoundsCacheClear();
  BudgetExec_c::s_iLeft = 32;
  const bool ran = FuzzStreamReadCaught([] {
    GetBuildingBounds("fuzz.bld");
    ConsoleExecuteLine(
        "landscape_building \"fuzz.bld\" 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 32 32 4");
    LandGenerate();
  });
  if (ran) {
    if (LandEffectListCount() != 0) std::abort();
  } else {
    LevelBuilderClose();
  }
  LandBuildContextReset();
  FileRemove(file);  // deletes it
  return 0;
}
