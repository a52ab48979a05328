// ShowWordsSupport.h -- the fixture of the client's "Show" words: a level world with effect
// templates, a logged-in game client on the in-process link (its sent messages read at the
// server end), the client script system with its reports recorded, place tags, characters as Lua
// globals, and the shows' links and fade hook recorded as text.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/LuaStateMachine.h"
#include "net/GameClient.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/PlaceTags.h"
#include "scene/SceneCamera.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/ScriptLinks.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tests/scripting/ReportingClientScripts.h"

namespace showtest {

// The calls of the links and the fade hook, in order.
inline std::vector<std::string> g_Calls;

inline void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Record(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  g_Calls.push_back(text);
}

// The camera the link makes: a plain track camera that keeps what the words set.
class TrackCamera_c : public SceneCameraTrack_c {
 public:
  TrackCamera_c(const char* name, const char* track, int32_t mode)
      : SceneCameraTrack_c(name, track, 0.5, mode) {}
  std::string m_LookAt;
  bool m_bPause = false, m_bBars = false, m_bFlagsSet = false;
};

class ShowWordsTest : public fxtest::SceneFxTest {
 protected:
  using System_c = test::ReportingClientScripts_c;

  void SetUp() override {
    SceneFxTest::SetUp();
    new SceneObjectClass_Camera_c(24, &g_SceneObjectClasses);
    new SceneObjectClass_Mesh_c("staticmesh", 25, &g_SceneObjectClasses);
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    ASSERT_TRUE(NetworkStartLocal());
    CreateGameClient();
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
    g_pGameClient->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
    Sent();
    ResetObjectIdTables();
    PlaceTagsClear();
    m_SavedLinks = g_ScriptLinks;
    m_SavedFade = g_GameClientHooks.m_pfnScreenFade;
    g_Calls.clear();
    g_ScriptLinks.m_pfnCameraTrackCreate = [](const char* name, const char* track,
                                              int32_t mode) -> SceneCameraTrack_c* {
      Record("create %s %s %d", name, track, mode);
      return new TrackCamera_c(name, track, mode);
    };
    g_ScriptLinks.m_pfnCameraTrackSetLookAt = [](SceneCameraTrack_c* camera, const char* name) {
      static_cast<TrackCamera_c*>(camera)->m_LookAt = name;
    };
    g_ScriptLinks.m_pfnCameraTrackSetFlags = [](SceneCameraTrack_c* camera, bool pause, bool bars) {
      auto* track = static_cast<TrackCamera_c*>(camera);
      track->m_bPause = pause, track->m_bBars = bars, track->m_bFlagsSet = true;
    };
    g_ScriptLinks.m_pfnControlSwitch = [](bool on, double delay) { Record("control %d %g", on, delay); };
    g_ScriptLinks.m_pfnWatchCharacter = [](NPC_c* character, bool on, double delay) {
      Record("watch %s %d %g", character ? character->m_szName.Get() : "-", on, delay);
    };
    g_GameClientHooks.m_pfnScreenFade = [](double a, double b, double c) {
      Record("fade %g %g %g", a, b, c);
    };
    m_pSystem = std::make_unique<System_c>();
    SetGlobal("nobody", nullptr);
  }
  void TearDown() override {
    m_pSystem.reset();
    SceneFxRemoveAll();
    SceneCameraStopAll(true);
    ResetObjectIdTables();
    PlaceTagsClear();
    g_ScriptLinks = m_SavedLinks;
    g_GameClientHooks.m_pfnScreenFade = m_SavedFade;
    g_Calls.clear();
    g_pGameClient->Release();
    g_pGameClient = nullptr;
    NetworkStop();
    GetModuleGameNet()->Shutdown();
    // The characters last: the world's cameras and effects may hold them until it goes.
    SceneFxTest::TearDown();
    for (NPC_c* character : m_Characters) character->Release();
    m_Characters.clear();
  }

  lua_State* State() { return m_pSystem->GetStateMachine()->GetState(); }
  void SetGlobal(const char* name, void* value) {
    lua_pushlightuserdata(State(), value);
    lua_setglobal(State(), name);
  }
  // A live client character at the point under the id, and the Lua global of that name.
  NPC_c* Character(uint32_t id, const char* global, const D3DXVECTOR4& at) {
    auto* character = new NPC_c(id, global);
    m_Characters.push_back(character);
    EXPECT_TRUE(IdTableAddCharacter(character, id));
    character->PlaceAt(at);
    SetGlobal(global, character);
    return character;
  }
  // A global holding the address of a character that has ended.
  void EndedCharacter(const char* global) {
    auto* ended = new NPC_c(99, "ended");
    SetGlobal(global, ended);
    ended->Release();
  }

  // The results of the expression, each as Lua's tostring gives it, joined by blanks; the
  // reports the call made land in m_Reports.
  std::string Call(const std::string& expression) {
    m_Reports.clear();
    m_pSystem->m_Reports.clear();
    lua_State* state = State();
    const int top = lua_gettop(state);
    const std::string chunk = "return " + expression;
    LuaStateMachine_c* machine = m_pSystem->GetStateMachine();
    if (!machine->LoadBuffer(chunk.data(), chunk.size(), "=test")) {
      lua_settop(state, top);
      return "<no chunk>";
    }
    if (lua_pcall(state, 0, LUA_MULTRET, 0) != 0) {
      std::string error = lua_tostring(state, -1) ? lua_tostring(state, -1) : "?";
      lua_settop(state, top);
      return "<error " + error + ">";
    }
    std::string joined;
    for (int i = top + 1; i <= lua_gettop(state); ++i) {
      lua_getglobal(state, "tostring");
      lua_pushvalue(state, i);
      lua_call(state, 1, 1);
      if (!joined.empty()) joined += " ";
      joined += lua_tostring(state, -1);
      lua_pop(state, 1);
    }
    lua_settop(state, top);
    m_Reports = m_pSystem->m_Reports;
    return joined;
  }

  // The packets the client sent since the last call.
  static std::vector<std::vector<uint8_t>> Sent() {
    std::vector<std::vector<uint8_t>> packets;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }

  std::unique_ptr<System_c> m_pSystem;
  std::vector<std::string> m_Reports;
  std::vector<NPC_c*> m_Characters;  // a reference each
  ScriptLinks_t m_SavedLinks = {};
  void (*m_SavedFade)(double, double, double) = nullptr;
};

using Reports_t = std::vector<std::string>;

}  // namespace showtest

// The call's results and its reports.
#define EXPECT_SHOW(call, results, ...)                                 \
  do {                                                                  \
    EXPECT_EQ(Call(call), results) << (call);                           \
    EXPECT_EQ(m_Reports, (showtest::Reports_t{__VA_ARGS__})) << (call); \
  } while (0)
