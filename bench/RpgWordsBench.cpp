// RpgWordsBench.cpp -- a server script's "GetLevel" through the "Rpg" words' frame (the argument
// check, the live-character lookup among a thousand characters, the rounding and the push, called
// from Lua) against reading the character's level directly.
//
// Each iteration times a batch of word calls and the same batch of direct reads back to back, so
// both see the same machine load; the reported time is the word's, and the "ratio" counter is the
// word's time divided by the direct read's: what the frame and the checked road cost per call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "core/LuaStateMachine.h"
#include "core/MathUtil.h"
#include "rpg/rpgCharacter.h"
#include "scripting/ServerScriptSystem.h"

namespace {
using BenchClock = std::chrono::steady_clock;
constexpr int kBatch = 1024;
constexpr int kCharacters = 1000;
// The character the direct reads ask for, read anew each time.
volatile int g_iAsked = kCharacters / 2;

lua_CFunction FindWord(const char* name) {
  for (int i = 0; i < kRpgLibraryEntries; ++i)
    if (std::strcmp(g_RpgLibrary[i].name, name) == 0) return g_RpgLibrary[i].func;
  return nullptr;
}

void BM_GetLevelThroughTheFrame(benchmark::State& state) {
  ServerScriptSystem_c scripts;
  std::vector<rpgCharacter_c*> characters;
  for (int i = 0; i < kCharacters; ++i) {
    characters.push_back(new rpgCharacter_c(static_cast<uint32_t>(i), "bench"));
    characters.back()->m_fLevel = 4.5f + static_cast<float>(i % 7);
  }
  rpgCharacter_c* asked = characters[kCharacters / 2];
  lua_State* lua = scripts.GetStateMachine()->GetState();
  const lua_CFunction getLevel = FindWord("GetLevel");
  double wordSeconds = 0, directSeconds = 0;
  for (auto _ : state) {
    auto start = BenchClock::now();
    double sum = 0;
    for (int i = 0; i < kBatch; ++i) {
      lua_pushcfunction(lua, getLevel);
      lua_pushlightuserdata(lua, asked);
      lua_call(lua, 1, 1);
      sum += lua_tonumber(lua, -1);
      lua_pop(lua, 1);
    }
    benchmark::DoNotOptimize(sum);
    const double word = std::chrono::duration<double>(BenchClock::now() - start).count();
    start = BenchClock::now();
    int32_t levels = 0;
    for (int i = 0; i < kBatch; ++i) {
      const rpgCharacter_c* read = characters[static_cast<size_t>(g_iAsked)];
      levels += RoundToInt(read->GetLevel());
    }
    benchmark::DoNotOptimize(levels);
    directSeconds += std::chrono::duration<double>(BenchClock::now() - start).count();
    wordSeconds += word;
    state.SetIterationTime(word);
  }
  for (rpgCharacter_c* character : characters) delete character;
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["ratio"] = directSeconds > 0 ? wordSeconds / directSeconds : 0;
}
BENCHMARK(BM_GetLevelThroughTheFrame)->UseManualTime();
}  // namespace

BENCHMARK_MAIN();
