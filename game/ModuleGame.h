// ModuleGame.h -- the game module: it owns the one Game_c, made at its start with every field
// cleared and ended (its portals released) after its stop.
#pragma once
#include "core/Module.h"

class ModuleGame_c : public Module_c {
 public:
  constexpr ModuleGame_c() : Module_c("ModuleGame_c") {}
  bool Init() override;
  void Shutdown() override;
  // The world, the client and the game's misc module.
  Module_c** GetDependencies() override;
};

ModuleGame_c* GetModuleGame();
