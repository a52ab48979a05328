// ModulePerlin.h -- the noise module: builds the gradient-noise tables when it starts.
#pragma once
#include "core/Module.h"

class ModulePerlin_c : public Module_c {
 public:
  ModulePerlin_c() : Module_c("ModulePerlin_c") {}
  bool Init() override;
};

Module_c* GetModulePerlin();
