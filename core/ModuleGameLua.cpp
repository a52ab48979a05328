// ModuleGameLua.cpp -- the game Lua module's static object.
#include "core/ModuleGameLua.h"

namespace {
ModuleGameLua_c g_ModuleGameLua;
}  // namespace

ModuleGameLua_c* GetModuleGameLua() { return &g_ModuleGameLua; }
