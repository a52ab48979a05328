// Lua.h -- the Lua 5.1 interpreter's C interface, as the engine's Lua host uses it.
//
// The engine includes this header and never Lua's own. The interpreter's numbers are doubles;
// the host converts every number to a 32-bit float where it crosses into or out of a script.
#pragma once
#include <lua.hpp>

// Opens one standard library: its luaopen_ function is called through lua_call with the
// library's name, as the interpreter requires (calling it directly is not allowed in 5.1). The
// math library's random and randomseed are then replaced by LuaReplaceMathRandom's.
void LuaOpenLibrary(lua_State* state, lua_CFunction open, const char* name);
// Points math.random and math.randomseed at the C runtime's 15-bit generator (crt::rand and
// crt::srand) with the library's own scaling: random() in [0, 1), random(m) in 1..m and
// random(m, n) in m..n, the same argument errors. Nothing happens without a math table.
void LuaReplaceMathRandom(lua_State* state);

// A coroutine runs on a thread of its own; the host keys everything by the main state. The main
// state is remembered in the interpreter's registry when the state is made, so any thread of it
// finds it again. Null when the state was never marked.
void LuaMarkMainState(lua_State* state);
lua_State* LuaGetMainState(lua_State* state);
