// ModuleGameMisc.cpp -- the game's misc module's start: the game's object and collision classes.
#include "game/ModuleGameMisc.h"

#include "HXWorld/ModuleTessel.h"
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
  return Module_c::Init();
}
