// ModuleRandom.h -- the random module: owns the lifetime of the named generators' list.
#pragma once
#include "core/Module.h"

class ModuleRandom_c : public Module_c {
 public:
  ModuleRandom_c() : Module_c("ModuleRandom_c") {}
  // The generators an earlier shutdown took out of the list come back, then the base start.
  bool Init() override;
  // The base shutdown, then the generator list is emptied (the generators stay).
  void Shutdown() override;
};

Module_c* GetModuleRandom();
