// ModuleRender.h -- the render module: starts and stops the render device, keeps the render clock.
//
// Its start applies the safe-mode settings when the command line asks for them and creates the
// device (RenderInit); a failed RenderInit fails the start, which ends start-up with the
// device's error text. Its stop releases the device (RenderShutdown). Main thread only.
#pragma once
#include "core/Module.h"

class ModuleRender_c : public Module_c {
 public:
  ModuleRender_c();
  bool Init() override;
  void Shutdown() override;
  // Adds the frame time to the render clock.
  void Update(double seconds) override;
  // The configuration module: the render settings are bound before the device starts.
  Module_c** GetDependencies() override;
};

ModuleRender_c* GetModuleRender();

// The render module's clock in seconds: 0 at start, growing by the dt of every update.
double RenderGetTime();
