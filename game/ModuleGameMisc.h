// ModuleGameMisc.h -- the game's misc module: it prepares the client side of the game world at
// the start: the debug commands "debug_teleport" and "debug_spawn", the object id tables, the
// spells, the weapon trails' pool, the game's scene object classes and the collision classes that
// make four of them solid, the character events classes, the object class masks, the outline's
// look, and the container effects ("container_effects.csv") until its stop. The world module's
// stop deletes the classes with its own.
#pragma once
#include "core/Module.h"

class ModuleGameMisc_c : public Module_c {
 public:
  constexpr ModuleGameMisc_c() : Module_c("ModuleGameMisc_c") {}
  bool Init() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleGameMisc_c* GetModuleGameMisc();
