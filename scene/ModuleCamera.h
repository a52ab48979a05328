// ModuleCamera.h -- the camera module: the life of the camera registry and the camera-track
// store. Its start empties the registry and the frozen record; its stop frees every track, then
// every camera.
#pragma once
#include "core/Module.h"

class ModuleCamera_c : public Module_c {
 public:
  constexpr ModuleCamera_c() : Module_c("ModuleCamera_c") {}
  bool Init() override;
  void Shutdown() override;
};

ModuleCamera_c* GetModuleCamera();
