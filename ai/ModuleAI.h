// ModuleAI.h -- the AI module: it owns the client's process-wide AI resources, the AI pools and the
// current user-input object, from its start to its stop. The per-frame running of the characters'
// AI is the scheduler's (characters/AIScheduler.h), not this module's.
#pragma once
#include "core/Module.h"

class ModuleAI_c : public Module_c {
 public:
  constexpr ModuleAI_c() : Module_c("ModuleAI_c") {}
  // Makes the AI pools and, when there is no current user-input object, a plain one (block count
  // 0); an existing one stays in use.
  bool Init() override;
  // Drops the brain sets and the client variables, deletes the user-input object and the pools.
  void Shutdown() override;
  // The console, the world view and the game Lua module.
  Module_c** GetDependencies() override;
};

ModuleAI_c* GetModuleAI();
