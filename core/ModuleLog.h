// ModuleLog.h -- the log module: the first module of the start order, on which the file module stands.
#pragma once
#include "core/Module.h"

class ModuleLog_c : public Module_c {
 public:
  ModuleLog_c() : Module_c("ModuleLog_c") {}
};

Module_c* GetModuleLog();
