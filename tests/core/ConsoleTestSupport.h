// ConsoleTestSupport.h -- a console command that records what it was called with, for tests.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "core/ConsoleCommand.h"
#include "core/ConsoleVariable.h"

namespace test {

using ConsoleValue = std::variant<float, std::string>;

// Records every call's arguments; Execute reports the result set in m_bResult.
class RecordingCommand_c : public ConsoleCommand_c {
 public:
  RecordingCommand_c(const char* name, const char* signature) : ConsoleCommand_c(name, signature) {}

  void Execute(const ConArgs_c& args, bool& result) override {
    std::vector<ConsoleValue> call;
    for (int i = 0; i < args.Count(); ++i) {
      if (args.GetKind(i) == CONARG_NUMBER)
        call.emplace_back(args.GetFloat(i));
      else
        call.emplace_back(std::string(args.GetString(i)));
    }
    m_Calls.push_back(call);
    if (!m_bResult) result = false;
  }

  std::vector<std::vector<ConsoleValue>> m_Calls;
  bool m_bResult = true;
};

// Registers a recording command owned by the console; removed again by the fixture below.
inline RecordingCommand_c* AddRecordingCommand(const char* name, const char* signature) {
  auto* command = new RecordingCommand_c(name, signature);
  ConsoleCommand_c::Register(command, false);
  return command;
}

// Empties the console's command and variable tables around each test.
class ConsoleFixture {
 public:
  ConsoleFixture() { Reset(); }
  ~ConsoleFixture() { Reset(); }
  static void Reset() {
    ConsoleRemoveAllCommands();
    ConsoleRemoveAllVariables();
  }
};

}  // namespace test
