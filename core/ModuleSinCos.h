// ModuleSinCos.h -- the sine-table module: fills the 4096-entry sine table when it starts.
#pragma once
#include "core/Module.h"

class ModuleSinCos_c : public Module_c {
 public:
  ModuleSinCos_c() : Module_c("ModuleSinCos_c") {}
  bool Init() override;
};

Module_c* GetModuleSinCos();
