// ScriptTestSupport.h -- a script system that records what scripts ask of the game, and a
// catcher of warnings, for the Lua host tests.
#pragma once
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/ScriptSystem.h"

namespace test {

// Collects every warning while it lives.
class WarningCatcher {
 public:
  WarningCatcher() {
    s_texts.clear();
    g_WarningCallbacks.Add(Catch);
  }
  ~WarningCatcher() { g_WarningCallbacks.Unregister(Catch); }
  const std::vector<std::string>& Texts() const { return s_texts; }
  std::string All() const {
    std::string all;
    for (const std::string& text : s_texts) all += text + "|";
    return all;
  }
  void Clear() { s_texts.clear(); }

 private:
  static void Catch(const char* text) { s_texts.push_back(text); }
  static inline std::vector<std::string> s_texts;
};

class RecordingScriptSystem : public ScriptSystem_c {
 public:
  void Log(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_Logs.push_back(text);
  }
  float GetRandom(float low, float high) override {
    m_RandomCalls.push_back({low, high});
    return low;
  }
  void ShowText(const char* text) override { m_Calls.push_back(std::string("ShowText:") + text); }
  void MapChange(const char* map, const char* portal) override {
    m_Calls.push_back(std::string("MapChange:") + map + "," + portal);
  }
  void DigThePlayer(const char* name) override { m_Calls.push_back(std::string("Dig:") + name); }
  void DigUpThePlayer(const char* name, const char* text, float x, float y, float z) override {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "DigUp:%s,%s,%g,%g,%g", name, text, x, y, z);
    m_Calls.push_back(buffer);
  }
  void Rest() override { m_Calls.push_back("Rest"); }
  void OnLog(const char* text) override { m_Calls.push_back(std::string("OnLog:") + text); }
  void OnFileReloaded(const char* name) override { m_Calls.push_back(std::string("Reloaded:") + name); }

  // Compiles and runs a text as a chunk of that name; false on failure.
  bool RunText(const std::string& text, const char* chunk = "=test") {
    LuaStateMachine_c* machine = GetStateMachine();
    int top = machine->GetTop();
    bool ok = machine->LoadBuffer(text.data(), text.size(), chunk) && machine->Run();
    lua_settop(machine->GetState(), top);
    return ok;
  }
  // The global's value as text ("nil" when unset), through the script's own tostring.
  std::string Global(const char* name) {
    lua_State* state = GetStateMachine()->GetState();
    lua_getglobal(state, "tostring");
    lua_getglobal(state, name);
    lua_call(state, 1, 1);
    std::string value = lua_tostring(state, -1);
    lua_pop(state, 1);
    return value;
  }

  std::vector<std::string> m_Logs;
  std::vector<std::string> m_Calls;
  std::vector<std::pair<float, float>> m_RandomCalls;
};

}  // namespace test
