// ModuleGameMisc.h -- the game's misc module: it prepares the client side of the game world at
// the start, registering the game's scene object classes and the collision classes that make four
// of them solid. The world module's stop deletes both with its own.
#pragma once
#include "core/Module.h"

class ModuleGameMisc_c : public Module_c {
 public:
  constexpr ModuleGameMisc_c() : Module_c("ModuleGameMisc_c") {}
  bool Init() override;
  Module_c** GetDependencies() override;
};

ModuleGameMisc_c* GetModuleGameMisc();
