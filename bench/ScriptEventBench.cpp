// ScriptEventBench.cpp -- an eight-argument server script event against a call of its function.
//
// Each iteration times one batch of events through ServerScriptSystem_c::HandleEvent (the context
// saved and restored, the function of the event's name, the handler walk) and one batch of
// LuaStateMachine_c::CallFunction of the same function with the same arguments, back to back so
// both see the same machine load. The reported time is the event's; the "ratio" counter is the
// event's time divided by the call's (the aim: at most 2: the context kept, the event record and the handler
// walk stay small beside the call).
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/LuaFuncArgs.h"
#include "core/LuaStateMachine.h"
#include "scripting/ServerScriptSystem.h"

namespace {
constexpr int kBatch = 1024;
constexpr char kScript[] =
    "calls = 0 function ring(a, b, c, d, e, f, g, h) if c then calls = calls + 1 end end";

using Clock = std::chrono::steady_clock;

double EventBatch(ServerScriptSystem_c& scripts, const LuaFuncArgs_c& arguments) {
  auto start = Clock::now();
  for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(scripts.HandleEvent("ring", &arguments, -1));
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double CallBatch(LuaStateMachine_c& machine, const LuaFuncArgs_c& arguments) {
  auto start = Clock::now();
  for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(machine.CallFunction("ring", &arguments));
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_EventAgainstCall(benchmark::State& state) {
  ServerScriptSystem_c scripts;
  LuaStateMachine_c* machine = scripts.GetStateMachine();
  machine->LoadBuffer(kScript, sizeof(kScript) - 1, "=bench");
  machine->Run();
  LuaFuncArgs_c arguments;
  arguments.AddInt(7);
  arguments.AddFloat(0.5f);
  arguments.AddBool(true);
  arguments.AddRpgCharacter(nullptr);
  arguments.AddInt(1);
  arguments.AddFloat(2.0f);
  arguments.AddBool(false);
  arguments.AddInt(3);

  double eventSeconds = 0, callSeconds = 0;
  for (auto _ : state) {
    const double event = EventBatch(scripts, arguments);
    callSeconds += CallBatch(*machine, arguments);
    eventSeconds += event;
    state.SetIterationTime(event);
  }
  const double calls = static_cast<double>(state.iterations()) * kBatch;
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["event_ns"] = eventSeconds * 1e9 / calls;
  state.counters["call_ns"] = callSeconds * 1e9 / calls;
  state.counters["ratio"] = callSeconds > 0 ? eventSeconds / callSeconds : 0;
}
}  // namespace

BENCHMARK(BM_EventAgainstCall)->UseManualTime();

BENCHMARK_MAIN();
