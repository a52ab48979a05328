// ConsoleScriptBench.cpp -- console lines executed per second: a 10,000-line script of registered
// commands run through the script cutter and the line parser, against the same commands called
// from code (ConsoleCommandCall with the same arguments).
//
// The reported time is the script's; "lines/s" its rate; "ratio" the script's time over the calls'.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/ConsoleCommand.h"
#include "core/ConsoleScript.h"
#include "core/ConsoleVariable.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kLines = 10000;

class CountCommand_c : public ConsoleCommand_c {
 public:
  CountCommand_c(const char* name, const char* signature) : ConsoleCommand_c(name, signature) {}
  // Adding up the last argument makes each command read one number, whichever of the two paths
  // called it. The index needs at least one argument, and each signature registered below has two
  // or more and ends in a number.
  void Execute(const ConArgs_c& args, bool&) override { m_fSum += args.GetFloat(args.Count() - 1); }
  float m_fSum = 0;
};

void BM_ScriptLinesPerSecond(benchmark::State& state) {
  ConsoleCommand_c::Register(new CountCommand_c("landscape_point", "nnn"), false);
  ConsoleCommand_c::Register(new CountCommand_c("object_place", "snnn"), false);
  ConsoleCommand_c::Register(new CountCommand_c("set_value", "sn"), false);
  // The script passes this variable by name where the direct calls pass 4.0, so the two values
  // must stay equal for both halves to do the same work.
  ConsoleRegisterVariable("g_height", CONARG_NUMBER)->SetFloat(4);
  std::string script;
  for (int i = 0; i < kLines; ++i) {
    switch (i % 3) {
      case 0:
        script += "landscape_point " + std::to_string(i) + " 12.5 g_height\r\n";
        break;
      case 1:
        script += "object_place \"tree_" + std::to_string(i % 17) + "\" 1 2 3\r\n";
        break;
      default:
        script += "set_value name_" + std::to_string(i) + " -0.5\r\n";
    }
  }
  double scriptSeconds = 0, callSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    ConsoleExecText(script.data(), static_cast<uint32_t>(script.size()));
    auto middle = Clock::now();
    for (int i = 0; i < kLines; ++i) {
      switch (i % 3) {
        case 0:
          ConsoleCommandCall("landscape_point", static_cast<double>(i), 12.5, 4.0);
          break;
        case 1:
          // The fixed name differs from the script's numbered ones, but Execute reads only the
          // last argument, 3 in both.
          ConsoleCommandCall("object_place", "tree", 1.0, 2.0, 3.0);
          break;
        default:
          ConsoleCommandCall("set_value", "name", -0.5);
      }
    }
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    scriptSeconds += t;
    callSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  // The division by time is done here, so the counter carries no rate flag: 10 iterations in 0.5 s
  // give 200,000.
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kLines / scriptSeconds);
  state.counters["ratio"] = callSeconds > 0 ? scriptSeconds / callSeconds : 0;
  // The library may run this function several times while it settles the iteration count, and each
  // run registers everything again.
  ConsoleRemoveAllCommands();
  ConsoleRemoveAllVariables();
}
}  // namespace

BENCHMARK(BM_ScriptLinesPerSecond)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
