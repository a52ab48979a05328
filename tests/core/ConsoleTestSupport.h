// ConsoleTestSupport.h -- console helpers for tests: a command that records its calls, a fixture
// that empties the console, and the installed language of the registry.
#pragma once
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "core/ConsoleCommand.h"
#include "core/ConsoleVariable.h"
#include "core/Language.h"
#include "platform/win32/Win32Registry.h"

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

// Sets (or with null removes) the installed language of the registry and reads it again.
inline void SetInstalledLanguage(const char* code) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\ZELT_MEDIA\\Install", 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != 0)
    return;
  if (code) {
    RegSetValueExA(key, "Language", 0, REG_SZ, reinterpret_cast<const BYTE*>(code),
                   static_cast<DWORD>(std::strlen(code) + 1));
  } else {
    RegDeleteValueA(key, "Language");
  }
  RegCloseKey(key);
  LanguageReadInstalled();
}

}  // namespace test
