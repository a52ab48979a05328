// ScriptGameLibrary.cpp -- the script words of the library "Game".
//
// Every word first finds its script system; without one it raises a script error. Missing
// arguments count as empty texts and zero numbers. No word keeps an object with a destructor on
// its frame while it may raise an error (the interpreter unwinds with longjmp).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/FloatToInt.h"
#include "core/ScriptSystem.h"
#include "platform/win32/Win32MessageBox.h"

namespace {
// luaL_error does not return, so callers use the result without a null check. The word's name
// serves only the error text.
ScriptSystem_c* WordSystem(lua_State* state, const char* word) {
  ScriptSystem_c* system = ScriptSystemFind(state);
  if (!system) luaL_error(state, "Lua %s: no script system for this state", word);
  return system;
}

// lua_isstring also accepts numbers, and lua_tostring then turns the stack value itself into a
// string. The pointer belongs to Lua and holds only while that value stays on the stack.
const char* ArgText(lua_State* state, int index) {
  const char* text = lua_isstring(state, index) ? lua_tostring(state, index) : nullptr;
  return text ? text : "";
}

// A string that reads as a number counts too: "12" gives 12.
float ArgNumber(lua_State* state, int index) {
  return lua_isnumber(state, index) ? LuaNumberToFloat(lua_tonumber(state, index)) : 0.0f;
}

// The value passes through a float, so whole numbers are exact only up to 16777216; 16777217
// arrives as 16777216.
int ArgInteger(lua_State* state, int index) { return FloatToInt(ArgNumber(state, index)); }

int GameLog(lua_State* state) {
  ScriptSystem_c* system = WordSystem(state, "Log");
  String_T<1024> text;
  int count = lua_gettop(state);
  for (int i = 1; i <= count; ++i) {
    char number[64];
    // The switch asks for the actual type, so the string "5" is logged as 5 but the number 5 as
    // 5.000000. Pieces are joined without a separator: the arguments "a", 1 and nil give
    // a1.000000[nil].
    switch (lua_type(state, i)) {
      case LUA_TBOOLEAN:
        text.Append(lua_toboolean(state, i) ? "true" : "false");
        break;
      case LUA_TNUMBER:
        // Narrowing to float also bounds the text: the largest float takes 47 characters under %f,
        // which fits the buffer, while a large double would need over 300.
        std::snprintf(number, sizeof(number), "%f",
                      static_cast<double>(LuaNumberToFloat(lua_tonumber(state, i))));
        text.Append(number);
        break;
      case LUA_TSTRING:
        text.Append(lua_tostring(state, i));
        break;
      default:
        text.Append("[");
        text.Append(lua_typename(state, lua_type(state, i)));
        text.Append("]");
        break;
    }
  }
  // The text goes in as an argument, not as the format, so a percent sign written by a script is
  // logged as it stands.
  system->Log("%s", text.Get());
  system->OnLog(text.Get());
  return 0;
}

int GameMessageBox(lua_State* state) {
  // The system itself is not used here; the call is made for the script error it raises when there
  // is none.
  WordSystem(state, "MessageBox");
  MessageBoxA(nullptr, ArgText(state, 1), ArgText(state, 2), MB_OK);
  return 0;
}

int GameShowText(lua_State* state) {
  ScriptSystem_c* system = WordSystem(state, "ShowText");
  String_T<1024> text(ArgText(state, 1));
  system->ShowText(text.Get());
  return 0;
}

int GameSetEventHandler(lua_State* state) {
  ScriptSystem_c* system = WordSystem(state, "SetEventHandler");
  // The system is looked up before this allocation, so its script error leaves no handler behind.
  // Name, kind and function name are also what ScriptSystem_c::TransferState compares to drop the
  // duplicates that appear when a load runs the script files again.
  auto* handler = new LuaEventHandler_c(ArgText(state, 1), kScriptEventKind, ArgText(state, 2));
  handler->Attach(system);
  system->GetEventManager()->AddHandler(handler);
  lua_pushboolean(state, 1);
  return 1;
}

int GameCreateTriggers(lua_State* state) {
  ScriptSystem_c* system = WordSystem(state, "CreateTriggers");
  // A failed name does not stop the loop: the remaining triggers are still set, and the script
  // gets false at the end. A call without arguments returns true.
  bool all = true;
  int count = lua_gettop(state);
  for (int i = 1; i <= count; ++i)
    if (!system->GetTriggerManager()->SetTrigger(ArgText(state, i), 0)) all = false;
  lua_pushboolean(state, all ? 1 : 0);
  return 1;
}

int GameGetRandom(lua_State* state) {
  ScriptSystem_c* system = WordSystem(state, "GetRandom");
  float result = 0.0f;
  // In the forms with arguments the upper bound is raised by one, so GetRandom(3, 7) asks the
  // system for 3 to 8. The sum is done in 64 bits because 2147483647 + 1 would overflow an int.
  // The result is pushed as a float, not cut to a whole number. More than two arguments are logged
  // and give 0 without raising an error.
  switch (lua_gettop(state)) {
    case 0:
      result = system->GetRandom(0.0f, 1.0f);
      break;
    case 1:
      result = system->GetRandom(0.0f, static_cast<float>(int64_t{ArgInteger(state, 1)} + 1));
      break;
    case 2:
      result = system->GetRandom(static_cast<float>(ArgInteger(state, 1)),
                                 static_cast<float>(int64_t{ArgInteger(state, 2)} + 1));
      break;
    default:
      system->Log("%s", "LUA_GetRandom: parameters error!");
      break;
  }
  lua_pushnumber(state, static_cast<lua_Number>(result));
  return 1;
}

int GameMapChange(lua_State* state) {
  WordSystem(state, "MapChange")->MapChange(ArgText(state, 1), ArgText(state, 2));
  return 0;
}

int GameDigThePlayer(lua_State* state) {
  WordSystem(state, "DigThePlayer")->DigThePlayer(ArgText(state, 1));
  return 0;
}

int GameDigUpThePlayer(lua_State* state) {
  ScriptSystem_c* system = WordSystem(state, "DigUpThePlayer");
  system->DigUpThePlayer(ArgText(state, 1), ArgText(state, 2), ArgNumber(state, 3), ArgNumber(state, 4),
                         ArgNumber(state, 5));
  return 0;
}

int GameRest(lua_State* state) {
  WordSystem(state, "Rest")->Rest();
  return 0;
}
}  // namespace

// The keys are the names scripts call. The null pair at the end marks where a walk over the list
// stops, so new words go before it.
const luaL_Reg g_ScriptGameLibrary[] = {
    {"Log", GameLog},
    {"MessageBox", GameMessageBox},
    {"ShowText", GameShowText},
    {"SetEventHandler", GameSetEventHandler},
    {"CreateTriggers", GameCreateTriggers},
    {"GetRandom", GameGetRandom},
    {"MapChange", GameMapChange},
    {"DigThePlayer", GameDigThePlayer},
    {"DigUpThePlayer", GameDigUpThePlayer},
    {"Rest", GameRest},
    {nullptr, nullptr},
};
