// ModuleDebugDraw.h -- the debug-draw module: the module that debug drawing belongs to, started
// after the render, geometry, profiler, input and font modules; its start and shutdown are the
// base ones. The sound module names it among its dependencies.
#pragma once
#include "core/Module.h"

class ModuleDebugDraw_c : public Module_c {
 public:
  ModuleDebugDraw_c();
  Module_c** GetDependencies() override;
};

ModuleDebugDraw_c* GetModuleDebugDraw();
