// LuaPriorityBench.cpp -- the Lua priority term against the constant priority term.
//
// Each iteration evaluates one batch of a "LuaPriority" term, whose function reads a field of
// the senses' table it gets (filled from a context with two actors and an enemy), and one batch
// of a constant "Priority" term, back to back so both see the same machine load. The reported
// time is the Lua term's; the "ratio" counter is its time divided by the constant term's, the
// price of handing a brain's choice to a script.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "ai/AILinks.h"
#include "ai/PerceptionLua.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"

namespace {
constexpr int kBatch = 1024;
constexpr char kScript[] =
    "function closeness(t) if t.enemy then return t.friends_croud_weight end return 0 end";

using Clock = std::chrono::steady_clock;

class BenchScripts_c : public ScriptSystem_c {
 public:
  void Log(const char*, ...) override {}
  float GetRandom(float low, float) override { return low; }
};
BenchScripts_c* g_pScripts = nullptr;

template <typename Term>
double Batch(Term& term, AIContext* context) {
  const auto start = Clock::now();
  for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(term.Evaluate(context));
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_LuaPriorityVsPriority(benchmark::State& state) {
  BenchScripts_c scripts;
  g_pScripts = &scripts;
  const AILinks_t saved = g_AILinks;
  g_AILinks.m_pfnClientScripts = [] { return static_cast<ScriptSystem_c*>(g_pScripts); };
  LuaStateMachine_c* machine = scripts.GetStateMachine();
  machine->LoadBuffer(kScript, sizeof(kScript) - 1, "=bench");
  machine->Run();

  auto owner = std::make_unique<NPC_c>(1, "guard");
  auto enemy = std::make_unique<NPC_c>(2, "wolf");
  auto friendly = std::make_unique<NPC_c>(3, "smith");
  {
    AIContext context(owner.get());
    for (NPC_c* each : {enemy.get(), enemy.get(), friendly.get()}) each->AddRef();
    context.m_pEnemy = enemy.get();
    context.m_apActors[0] = enemy.get();
    context.m_apActors[1] = friendly.get();
    context.m_iActorCount = 2;
    context.m_fFriendsWeight = 0.5f;

    ai::PerceptionLuaPriority_c lua(1.0f, "closeness");
    ai::PerceptionPriority_c constant(0.5f);
    double luaSeconds = 0, constantSeconds = 0;
    for (auto _ : state) {
      const double seconds = Batch(lua, &context);
      constantSeconds += Batch(constant, &context);
      luaSeconds += seconds;
      state.SetIterationTime(seconds);
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["lua_ns"] = luaSeconds * 1e9 / calls;
    state.counters["constant_ns"] = constantSeconds * 1e9 / calls;
    state.counters["ratio"] = constantSeconds > 0 ? luaSeconds / constantSeconds : 0;
  }
  g_AILinks = saved;
  g_pScripts = nullptr;
}
}  // namespace

BENCHMARK(BM_LuaPriorityVsPriority)->UseManualTime();

BENCHMARK_MAIN();
