// ModuleGameMisc.cpp -- the game's misc module: the game's object and collision classes and the
// container effects.
#include "game/ModuleGameMisc.h"

#include "HXWorld/ModuleTessel.h"
#include "objects/ContainerEffects.h"
#include "game/GameMapObjects.h"
#include "game/ModuleRpg.h"
#include "net/ModuleClient.h"
#include "objects/hxObjectClasses.h"
#include "scene/ModulePers.h"
#include "sound/ModuleFMSound.h"
#include "spells/SpellRegistry.h"

namespace {
ModuleGameMisc_c g_ModuleGameMisc;
}  // namespace

ModuleGameMisc_c* GetModuleGameMisc() { return &g_ModuleGameMisc; }

Module_c** ModuleGameMisc_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleRpg(),    GetModuleFMSound(), GetModuleTessel(),
                                     GetModuleClient(), GetModulePers(),    nullptr};
  return dependencies;
}

bool ModuleGameMisc_c::Init() {
  // The role-playing module, a dependency, has opened the spell table.
  SpellRegisterAll(SpellTableReader());
  // After the world's classes, which the world module's start registers.
  RegisterGameObjectClasses();
  GameMiscRegisterCollisionClasses();
  // Without the file the table is empty: containers break without a sound.
  ContainerEffectsRegisterReload();
  return Module_c::Init();
}

void ModuleGameMisc_c::Shutdown() {
  ContainerEffectsFree();
  SpellDestroyAll();
  Module_c::Shutdown();
}
