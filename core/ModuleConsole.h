// ModuleConsole.h -- the console module: commands, variables and the text-console window.
//
// Init puts the console input pump on the idle list, registers the console's own commands and
// sends the profiler's report lines to the text-console window (to the warning listeners while
// the window is closed). Shutdown removes "sets", gives the profiler its own output back, empties
// the idle list, frees every variable, deletes every command that is not static and closes the
// text-console window.
#pragma once
#include "core/Module.h"

class ModuleConsole_c : public Module_c {
 public:
  ModuleConsole_c();
  bool Init() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleConsole_c* GetModuleConsole();
