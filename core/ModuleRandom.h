// ModuleRandom.h -- the random module: owns the lifetime of the named generators' list.
#pragma once
#include "core/Module.h"

class ModuleRandom_c : public Module_c {
 public:
  ModuleRandom_c() : Module_c("ModuleRandom_c") {}
  // The base shutdown, then every node of the generator list is freed (the generators stay).
  void Shutdown() override;
};

Module_c* GetModuleRandom();
