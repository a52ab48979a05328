// ModuleRender.h -- the render module: starts and stops the render device, keeps the render clock.
//
// Its start builds the animation unpacker's rotation table, applies the safe-mode settings when
// the command line asks for them and creates the device (RenderInit); a failed RenderInit fails
// the start, which ends start-up with the device's error text. Then the screen layer, the
// immediate-mode buffers and the mesh system start and the saved gamma and shadow-map settings
// reach the device. Its stop releases them and the device (RenderShutdown). Main thread only.
#pragma once
#include "core/Module.h"

class ModuleRender_c : public Module_c {
 public:
  ModuleRender_c();
  bool Init() override;
  void Shutdown() override;
  // Steps the animated materials by the frame time, every live video texture and the screen
  // transition, then adds the time to the render clock.
  void Update(double seconds) override;
  // File, serialization, profiler, console, sine table and configuration modules.
  Module_c** GetDependencies() override;
};

ModuleRender_c* GetModuleRender();

// The render module's clock in seconds: 0 at start, growing by the dt of every update.
double RenderGetTime();
