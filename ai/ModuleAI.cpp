// ModuleAI.cpp -- the AI module's start and stop.
#include "ai/ModuleAI.h"

#include "HXWorld/ModuleTessel.h"
#include "ai/AIPools.h"
#include "ai/Behavior.h"
#include "ai/ClientVariables.h"
#include "characters/UserInput.h"
#include "core/ModuleConsole.h"
#include "core/ModuleGameLua.h"

namespace {
// Creates the AI pools before the module's own start completes, and releases them only once the
// brain sets, client variables and user-input object have been dropped.
ModuleAI_c g_ModuleAI;
}  // namespace

ModuleAI_c* GetModuleAI() { return &g_ModuleAI; }

Module_c** ModuleAI_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleConsole(), GetModuleTessel(), GetModuleGameLua(), nullptr};
  return dependencies;
}

bool ModuleAI_c::Init() {
  AIPoolsCreate();
  if (!GetUserInput()) SetUserInput(new AIUserInput_c());
  return Module_c::Init();
}

void ModuleAI_c::Shutdown() {
  BrainSetsClear();
  ClientVariablesClear();
  DeleteUserInput();
  // Brain sets are pool objects, so the pools must outlive their clearing above.
  AIPoolsRelease();
  Module_c::Shutdown();
}
