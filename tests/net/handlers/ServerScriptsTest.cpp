// ServerScriptsTest.cpp -- the game server's own server scripts over the in-process link: the
// script list of a new game, the map script, the game's events reaching the scripts and told to
// the client as NET_MSG_EVENT (each argument by its kind), the scripts' time running only in
// play, and the spawn after a rest (the hook, and an ambushed rest's message).
#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/Demon.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/LuaFuncArgs.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetScriptMessages.h"
#include "rpg/rpgCharacter.h"
#include "scripting/ServerScriptSystem.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// A timed script that counts its firings.
class CountingDemon_c : public Demon_c {
 public:
  explicit CountingDemon_c(int* fired) : m_pFired(fired) {
    m_dTimeLeft = 0.05;
    m_dPeriod = 10.0;
  }
  bool Fire(ScriptSystem_c*) override {
    ++*m_pFired;
    return true;
  }
  int* m_pFired;
};

class ServerScriptsTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    // The game's own events, not the support's record of them.
    g_GameServerHooks.m_pfnFireEvent = m_SavedHooks.m_pfnFireEvent;
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    FileSystemClear();
    const std::string root = test::ScratchDir() + "/serverscripts";
    ASSERT_TRUE(test::WriteFile(root + "/scriptlist.csv", "lua_file;rules.lua\n"));
    ASSERT_TRUE(test::WriteFile(
        root + "/rules.lua",
        "rules_loaded = 1\n"
        "function game_start(...) started = (started or 0) + 1; start_args = select('#', ...) end\n"
        "function player_character_join(who) if who then joined = 1 end end\n"
        "function ev(a) heard = (heard or 0) + 1 end\n"));
    ASSERT_TRUE(test::WriteFile(root + "/loc01.lua",
                                "map_quests = quests.unopened\n"
                                "function spawnMonstersAfterRest() return 3 end\n"));
    ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    FileSystemClear();
    GameServerTest::TearDown();
  }
  static ServerScriptSystem_c* Scripts() { return dynamic_cast<ServerScriptSystem_c*>(Game()->m_pScripts); }
  static std::string Global(const char* name) {
    LuaStateMachine_c* machine = Scripts()->GetStateMachine();
    int value = -1000;
    if (machine->GetGlobals()->GetInt(name, &value)) return std::to_string(value);
    return "none";
  }
  // The client reports the map with its server script; the world runs afterwards.
  void GenerateMapWithScript(const char* script) {
    NetMsgMapProperties_t properties = {NET_MSG_MAP_PROPERTIES, 512, 512};
    std::strcpy(properties.m_szMapScript, script);
    Send(properties);
    NetMsgMapGenerated_t generated = {NET_MSG_MAP_GENERATED};
    Send(generated);
    Step();
  }
  // Every NET_MSG_EVENT among the packets: its name and its arguments as "type:value".
  static std::vector<std::string> ToldEvents(const std::vector<Bytes>& packets) {
    std::vector<std::string> told;
    for (const Bytes& packet : packets) {
      NetMsgScriptEvent_t event;
      if (!Unpack(std::vector<Bytes>{packet}, NET_MSG_EVENT, &event)) continue;
      std::string text = event.m_Event.m_szName;
      EXPECT_EQ(event.m_iTypeCount, event.m_iValueCount);
      for (int32_t i = 0; i < event.m_iTypeCount; ++i)
        text += " " + std::to_string(event.m_aiTypes[i]) + ":" +
                std::to_string(static_cast<int32_t>(event.m_auValues[i]));
      told.push_back(text);
    }
    return told;
  }
};

TEST_F(ServerScriptsTest, ANewGameRunsItsScriptListAndMapScriptAndItsStartReachesTheScriptsAndTheClient) {
  ASSERT_TRUE(StartGame());
  ASSERT_NE(Scripts(), nullptr);
  EXPECT_EQ(Scripts()->GetOwner(), Game());
  EXPECT_EQ(Global("rules_loaded"), "1");
  // The party joined before any world existed: the scripts heard of it, nobody was told.
  EXPECT_EQ(Global("joined"), "1");
  EXPECT_TRUE(ToldEvents(ToClient()).empty());

  GenerateMapWithScript("loc01");
  EXPECT_EQ(Global("map_quests"), "0");  // the map script runs after its tables' reset
  EXPECT_EQ(Global("started"), "1");
  EXPECT_EQ(Global("start_args"), "0");  // the game's start carries no argument
  EXPECT_EQ(Game()->m_iGameState, GAME_RUNNING);
  EXPECT_EQ(ToldEvents(ToClient()), std::vector<std::string>{"game_start"});

  // An event of a party character to its owner carries the character's id.
  rpgCharacter_c* hero = static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  Game()->FireEvent("player_character_join", hero, 0, 0);
  EXPECT_EQ(ToldEvents(ToClient()),
            std::vector<std::string>{"player_character_join 0:" + std::to_string(hero->GetNetworkId())});

  EXPECT_TRUE(g_GameServerHooks.m_pfnSpawnAfterRest(Game(), 0));
  const char kForget[] = "spawnMonstersAfterRest = nil";
  ASSERT_TRUE(Scripts()->GetStateMachine()->LoadBuffer(kForget, sizeof(kForget) - 1, "=test"));
  ASSERT_TRUE(Scripts()->GetStateMachine()->Run());
  EXPECT_FALSE(g_GameServerHooks.m_pfnSpawnAfterRest(Game(), 0));
  EXPECT_EQ(Scripts()->GetStateMachine()->GetTop(), 0);
}

TEST_F(ServerScriptsTest, AnAmbushedRestRunsTheSpawnScriptAndAQuietOneDoesNot) {
  ASSERT_TRUE(StartGame());
  GenerateMapWithScript("loc01");
  const char kCount[] = "function spawnMonstersAfterRest() ambushes = (ambushes or 0) + 1 return 2 end";
  ASSERT_TRUE(Scripts()->GetStateMachine()->LoadBuffer(kCount, sizeof(kCount) - 1, "=test"));
  ASSERT_TRUE(Scripts()->GetStateMachine()->Run());
  const double time = Game()->m_Clock.m_dTime;
  // As the rest window tells it: the hours rested and whether the rest was ambushed.
  const struct {
    int32_t m_iHours;
    uint8_t m_bAmbushed;
    const char* m_pAmbushes;
  } rests[] = {{4, 1, "1"}, {8, 0, "1"}, {0, 1, "1"}, {2, 1, "2"}};
  for (const auto& rest : rests) {
    Send(NetMsgRest_t{NET_MSG_REST, rest.m_iHours, rest.m_bAmbushed});
    Step(0.0);
    EXPECT_EQ(Global("ambushes"), rest.m_pAmbushes) << rest.m_iHours << " " << int(rest.m_bAmbushed);
  }
  EXPECT_EQ(Game()->m_Clock.m_dTime, time + 14 * 3600.0) << "a rest of no hours is refused";
}

TEST_F(ServerScriptsTest, AnEventIsToldWithEachArgumentByItsKindOnlyWhileTheScriptsActOnAWorld) {
  ASSERT_TRUE(StartGame());
  GenerateMapWithScript("");
  ToClient();
  ServerScriptSystem_c* scripts = Scripts();
  float half = 0.5f;
  uint32_t halfBits;
  std::memcpy(&halfBits, &half, sizeof(halfBits));
  LuaFuncArgs_c arguments;
  arguments.AddInt(-2);
  arguments.AddBool(true);
  arguments.AddFloat(half);
  arguments.AddRpgCharacter(nullptr);
  scripts->SetCurrentWorld(0);
  scripts->HandleEvent("ev", &arguments, -1);
  EXPECT_EQ(
      ToldEvents(ToClient()),
      std::vector<std::string>{"ev 3:-2 2:1 1:" + std::to_string(static_cast<int32_t>(halfBits)) + " 0:-1"});
  EXPECT_EQ(g_Warnings, std::vector<std::string>{
                            "ServerScriptSystem_c::HandleEvent ev - trying to pass null character id"});
  EXPECT_EQ(Global("heard"), "1");

  // Without a world the handlers run and nobody is told; to a slot only that client is.
  scripts->SetCurrentWorld(-1);
  scripts->HandleEvent("ev", nullptr, -1);
  EXPECT_TRUE(ToldEvents(ToClient()).empty());
  scripts->SetCurrentWorld(0);
  scripts->HandleEvent("ev", nullptr, 0);
  EXPECT_EQ(ToldEvents(ToClient()), std::vector<std::string>{"ev"});
  EXPECT_EQ(Global("heard"), "3");

  // A client's character is no argument a server event carries: nothing is told and no handler runs.
  g_Warnings.clear();
  LuaFuncArgs_c foreign;
  foreign.AddInt(1);
  foreign.AddNPC(nullptr);
  EXPECT_FALSE(scripts->HandleEvent("ev", &foreign, -1));
  EXPECT_TRUE(ToldEvents(ToClient()).empty());
  EXPECT_EQ(g_Warnings, std::vector<std::string>{"ServerScriptSystem_c::HandleEvent - invalid arg 1 type"});
  EXPECT_EQ(Global("heard"), "3");
}

TEST_F(ServerScriptsTest, TheScriptsTimeRunsOnlyWhileTheGameIsPlayed) {
  ASSERT_TRUE(StartGame());
  int fired = 0;
  Scripts()->GetDemonManager()->Add(new CountingDemon_c(&fired));
  for (int i = 0; i < 3; ++i) Step();  // generating: the game has not started
  EXPECT_EQ(fired, 0);
  GenerateMapWithScript("");
  Game()->GetGameClient().m_iFlags = GAME_CLIENT_PAUSED;
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(fired, 0);
  Game()->GetGameClient().m_iFlags = GAME_CLIENT_PLAYING;
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(fired, 1);
}
}  // namespace
