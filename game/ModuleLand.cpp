// ModuleLand.cpp -- the land module.
#include "game/ModuleLand.h"

#include "HXParticles/ModuleParticles.h"
#include "HXWorld/ModuleRender.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid.h"
#include "core/Clock.h"
#include "core/ModuleConsole.h"
#include "core/ModuleFile.h"
#include "core/ModulePerlin.h"
#include "core/ModuleRandom.h"
#include "core/ModuleSerialize.h"
#include "core/ModuleSinCos.h"
#include "core/NamedRandomGenerators.h"
#include "game/ModuleGame.h"
#include "game/ModuleGameMisc.h"
#include "input/ModuleInput.h"
#include "level/LandBuilding.h"
#include "level/LandCommands.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandMesh.h"
#include "level/LandSettings.h"
#include "level/LandWall.h"
#include "level/LevelBuild.h"
#include "level/LevelLandGrid.h"
#include "level/LevelSounds.h"
#include "objects/PlaceTags.h"
#include "scene/ModuleDebugDraw.h"
#include "scene/ModuleGeom.h"
#include "scene/ModuleScene.h"

namespace {
// Brings the level-building state to a known start and takes it down again. Init registers the
// commands, creates the work buffers, empties the route and road tables, and prepares the random
// generator and the noise tables. Shutdown clears more than Init sets up, such as the level's
// sounds, place tags and navigation grid, because these belong to a level and not to the start.
ModuleLand_c g_ModuleLand;
}  // namespace

ModuleLand_c* GetModuleLand() { return &g_ModuleLand; }

Module_c** ModuleLand_c::GetDependencies() {
  // Static because the caller receives a pointer into it. The null marks the end, so a new module
  // goes before it.
  static Module_c* dependencies[] = {GetModuleFile(),
                                     GetModulePerlin(),
                                     GetModuleSerialize(),
                                     GetModuleSinCos(),
                                     GetModuleTimer(),
                                     GetModuleRandom(),
                                     GetModuleConsole(),
                                     GetModuleDebugDraw(),
                                     GetModuleGameMisc(),
                                     GetModuleGeom(),
                                     GetModuleInput(),
                                     GetModuleParticles(),
                                     GetModuleTessel(),
                                     GetModuleRender(),
                                     GetModuleGame(),
                                     GetModuleScene(),
                                     nullptr};
  return dependencies;
}

bool ModuleLand_c::Init() {
  LevelBuilderClose();
  LandCommandsRegister();
  LandBuildingRegisterCommands();
  LandWorkBuffersCreate();
  // Shutdown empties these two as well; doing it here means a start does not rely on an earlier
  // stop.
  LandRouteTableClear();
  LandRoadNetworkReset();
  // Every map's generation starts from the same draws until its map message seeds the generator.
  g_LandRandom.SetSeed(0);
  LandNoiseTablesBuild();
  LandRegionInit();
  // The base comes last and its result is the module's own result.
  return Module_c::Init();
}

void ModuleLand_c::Shutdown() {
  // The base stops first, the reverse of Init, which ends with it.
  Module_c::Shutdown();
  LevelBuilderClose();
  level::LandGridFree();
  LevelSoundsClear();
  LandRouteTableClear();
  LandRoadNetworkReset();
  LandMaterialListClear();
  LandWorkBuffersFree();
  PlaceTagsClear();
  LandGravityMeshListClear();
  LandWallShutdown();
  NavGridFree();
  // The level's world goes with the module that made it.
  SetCurrentTesselWorld(nullptr, false);
}
