// ModuleFrames.h -- the frames module: the description commands, the text tables, the screen
// size and projection of the frame engine; it deletes every listed frame at its stop.
#pragma once
#include "core/Module.h"

class ModuleFrames_c : public Module_c {
 public:
  constexpr ModuleFrames_c() : Module_c("ModuleFrames_c") {}
  bool Init() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleFrames_c* GetModuleFrames();
