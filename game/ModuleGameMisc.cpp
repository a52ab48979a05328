// ModuleGameMisc.cpp -- the game's misc module: the game's object and collision classes and the
// container effects.
#include "game/ModuleGameMisc.h"

#include "HXWorld/ModuleTessel.h"
#include "game/ContainerEffects.h"
#include "game/GameMapObjects.h"
#include "net/ModuleClient.h"
#include "objects/hxObjectClasses.h"
#include "scene/ModulePers.h"
#include "sound/ModuleFMSound.h"

namespace {
ModuleGameMisc_c g_ModuleGameMisc;
}  // namespace

ModuleGameMisc_c* GetModuleGameMisc() { return &g_ModuleGameMisc; }

Module_c** ModuleGameMisc_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleFMSound(), GetModuleTessel(), GetModuleClient(),
                                     GetModulePers(), nullptr};
  return dependencies;
}

bool ModuleGameMisc_c::Init() {
  // After the world's classes, which the world module's start registers.
  RegisterGameObjectClasses();
  GameMiscRegisterCollisionClasses();
  // Without the file the table is empty: containers break without a sound.
  ContainerEffectsLoad("container_effects.csv");
  return Module_c::Init();
}

void ModuleGameMisc_c::Shutdown() {
  ContainerEffectsFree();
  Module_c::Shutdown();
}
