// ModuleCamera.cpp -- the camera module.
#include "scene/ModuleCamera.h"

#include "core/StaticInit.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraTrack.h"

namespace {
// Ties the camera registry and track store to the module's life: both start and stop clear the
// cameras, and the stop frees the tracks first.
STATIC_INIT(STATIC_INIT_CAMERA) ModuleCamera_c g_ModuleCamera;
}  // namespace

ModuleCamera_c* GetModuleCamera() { return &g_ModuleCamera; }

bool ModuleCamera_c::Init() {
  CameraClearAll();
  CameraFreezeReset();
  return Module_c::Init();
}

void ModuleCamera_c::Shutdown() {
  CameraTrackFreeAll();
  Module_c::Shutdown();
  CameraClearAll();
}
