// ModuleGameLua.h -- the game Lua module: the name the game's script users depend on, so they
// start after the Lua host's own set-up. It holds no state and does no work.
#pragma once
#include "core/Module.h"

class ModuleGameLua_c : public Module_c {
 public:
  constexpr ModuleGameLua_c() : Module_c("ModuleGameLua") {}
};

ModuleGameLua_c* GetModuleGameLua();
