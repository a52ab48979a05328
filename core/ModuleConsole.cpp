// ModuleConsole.cpp -- start and stop of the console.
#include "core/ModuleConsole.h"

#include "core/CallbackLists.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/ConsoleVariable.h"
#include "core/ConsoleWindow.h"
#include "core/ModuleExtCon.h"
#include "core/Profiler.h"
#include "core/StaticInit.h"

STATIC_INIT(STATIC_INIT_CONSOLE) ModuleConsole_c g_ModuleConsole;

namespace {
// The profiler's report lines: to the text-console window while it is open, else to the warning
// listeners as before the console started.
void ProfilerLineToConsole(const char* line) {
  if (ConsoleIsWindowOpen())
    ConsolePrint(line);
  else
    g_WarningCallbacks.Run(line);
}
}  // namespace

ModuleConsole_c* GetModuleConsole() { return &g_ModuleConsole; }

ModuleConsole_c::ModuleConsole_c() : Module_c("ModuleConsole_c") {}

Module_c** ModuleConsole_c::GetDependencies() {
  static Module_c* s_dependencies[] = {GetModuleExtCon(), nullptr};
  return s_dependencies;
}

bool ModuleConsole_c::Init() {
  g_IdleCallbacks.Add(ConsoleInputPump);
  ConsoleRegisterCoreCommands();
  ProfilerSetOutput(ProfilerLineToConsole);
  return Module_c::Init();
}

void ModuleConsole_c::Shutdown() {
  ConsoleRemoveCommand("sets");
  ProfilerSetOutput(nullptr);
  Module_c::Shutdown();
  g_IdleCallbacks.Clear();
  ConsoleRemoveAllVariables();
  ConsoleRemoveAllCommands();
  if (ConsoleIsWindowOpen()) ConsoleShowWindow(false);
}
