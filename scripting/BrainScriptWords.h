// BrainScriptWords.h -- the words of the library "Brain" of the client's script system.
#pragma once

struct luaL_Reg;

// In table order, ending with a null name.
extern const luaL_Reg g_BrainScriptWords[];
