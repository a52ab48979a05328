// LuaCallBench.cpp -- a script call with four typed arguments through the host against raw Lua.
//
// Each iteration times one batch of calls through LuaStateMachine_c::CallFunction with a
// prepared LuaFuncArgs_c (an int, a float, a bool and a character) and one batch of the same call
// made with the interpreter's own functions, back to back so both see the same machine load. The
// reported time is the host's; the "ratio" counter is the host's time divided by the raw time
// (the aim: at most 1.3).
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/LuaFuncArgs.h"
#include "core/LuaStateMachine.h"
#include "platform/lua/Lua.h"

namespace {
constexpr int kBatch = 1024;
constexpr char kScript[] =
    "calls = 0 function take(count, scale, flag, who) if flag then calls = calls + 1 end end";

using Clock = std::chrono::steady_clock;

double HostBatch(LuaStateMachine_c& machine, const LuaFuncArgs_c& arguments) {
  auto start = Clock::now();
  for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(machine.CallFunction("take", &arguments));
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double RawBatch(lua_State* state, void* character) {
  auto start = Clock::now();
  for (int i = 0; i < kBatch; ++i) {
    int top = lua_gettop(state);
    lua_getglobal(state, "take");
    lua_pushnumber(state, 7);
    lua_pushnumber(state, 0.5);
    lua_pushboolean(state, 1);
    lua_pushlightuserdata(state, character);
    int result = lua_pcall(state, 4, 0, 0);
    benchmark::DoNotOptimize(result);
    lua_settop(state, top);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ScriptCallHostVsRaw(benchmark::State& state) {
  LuaStateMachine_c machine;
  machine.OpenLibraries();
  machine.LoadBuffer(kScript, sizeof(kScript) - 1, "=bench");
  machine.Run();
  static char character;
  LuaFuncArgs_c arguments;
  arguments.AddInt(7);
  arguments.AddFloat(0.5f);
  arguments.AddBool(true);
  arguments.AddRpgCharacter(reinterpret_cast<rpgCharacter_c*>(&character));

  double hostSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    double host = HostBatch(machine, arguments);
    rawSeconds += RawBatch(machine.GetState(), &character);
    hostSeconds += host;
    state.SetIterationTime(host);
  }
  double calls = static_cast<double>(state.iterations()) * kBatch;
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["host_ns"] = hostSeconds * 1e9 / calls;
  state.counters["raw_ns"] = rawSeconds * 1e9 / calls;
  state.counters["ratio"] = rawSeconds > 0 ? hostSeconds / rawSeconds : 0;
}
}  // namespace

BENCHMARK(BM_ScriptCallHostVsRaw)->UseManualTime();

BENCHMARK_MAIN();
