// ScriptSystemsTest.cpp -- the client's script words reach the game client's hooks, events carry
// their typed arguments to the script function of their name, and the server's events are told
// to the clients before its handlers run, with the map script's tables reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/Behavior.h"
#include "ai/BrainFuzzy.h"
#include "characters/NPC.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "net/GameClient.h"
#include "net/GameServer.h"
#include "net/NetLink.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/ServerScriptSystem.h"

namespace {
std::vector<std::string> g_calls;

bool RunScript(ScriptSystem_c* system, const std::string& script) {
  LuaStateMachine_c* machine = system->GetStateMachine();
  return machine->LoadBuffer(script.data(), script.size(), "=test") && machine->Run();
}

int Global(ScriptSystem_c* system, const char* name) {
  int value = -1000;
  system->GetStateMachine()->GetGlobals()->GetInt(name, &value);
  return value;
}
}  // namespace

TEST(ClientScriptSystem, DigDigOutAndRestReachTheClientsHooks) {
  g_calls.clear();
  g_GameClientHooks = {};
  g_GameClientHooks.m_pfnDigCharacter = [](const char* name) {
    g_calls.push_back(std::string("dig ") + name);
  };
  g_GameClientHooks.m_pfnDigOutCharacter = [](const char* name, const float* position) {
    g_calls.push_back(std::string("dig out ") + name + " " + std::to_string(static_cast<int>(position[2])));
  };
  g_GameClientHooks.m_pfnScreenFade = [](double, double, double) { g_calls.push_back("fade"); };
  g_GameClientHooks.m_pfnCreateScriptSystem = ClientScriptSystemCreate;
  ClientScriptSystem_c orphan;
  orphan.DigThePlayer("nobody");  // no client: nothing
  CreateGameClient();
  ScriptSystem_c* scripts = g_pGameClient->m_pScripts;
  ASSERT_NE(scripts, nullptr);
  scripts->DigThePlayer("mira");
  scripts->DigUpThePlayer("mira", "", 1.0f, 2.0f, 3.0f);
  scripts->Rest();  // not logged in: the fade, no message
  EXPECT_EQ(g_calls, (std::vector<std::string>{"dig mira", "dig out mira 3", "fade"}));
  g_pGameClient->Release();
  g_pGameClient = nullptr;
  g_GameClientHooks = {};
}

TEST(ClientScriptSystem, AnEventCarriesItsTypedArgumentsToItsFunction) {
  ClientScriptSystem_c scripts;
  ASSERT_TRUE(RunScript(&scripts, "function valley_start(a, b, c) got = a + b; flag = c and 1 or 0 end"));
  LuaFuncArgs_c arguments;
  arguments.AddInt(2);
  arguments.AddFloat(3.0f);
  arguments.AddBool(true);
  // Raised here, the event goes up to the server and runs nothing (no game client: not sent).
  EXPECT_FALSE(scripts.GenerateEvent("valley_start", &arguments));
  EXPECT_EQ(Global(&scripts, "got"), -1000);
  // The server's event arriving back runs the function.
  scripts.HandleEvent(ScriptEventMake("valley_start", kScriptEventKind), &arguments);
  EXPECT_EQ(Global(&scripts, "got"), 5);
  EXPECT_EQ(Global(&scripts, "flag"), 1);
  scripts.HandleEvent(ScriptEventMake("nothing_listens", kScriptEventKind), nullptr);  // no function
}

TEST(ServerScriptSystem, EventsAreToldOnlyWithAScriptWorldAndTheMapScriptGivesItsTablesDefaults) {
  static std::vector<std::string> told;
  told.clear();
  ServerScriptSystem_c scripts;
  scripts.SetEventTeller([](ServerScriptSystem_c*, const char* name, const LuaFuncArgs_c*, int32_t slot) {
    told.push_back(std::string(name) + " " + std::to_string(slot));
    return false;
  });
  ASSERT_TRUE(RunScript(&scripts, "function chest_click() clicked = (clicked or 0) + 1 end"));
  scripts.SetCurrentPlayer(0);
  EXPECT_EQ(scripts.GetCurrentPlayer(), 0);
  // No script world: nobody is asked to tell it, the handlers still run.
  scripts.HandleObjectEvent("Chest", "Click", nullptr, -1);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(Global(&scripts, "clicked"), 1);
  ASSERT_TRUE(RunScript(&scripts, "quests.q1 = 2 dialogs.d1 = 5"));
  EXPECT_TRUE(scripts.LoadScript(""));
  ASSERT_TRUE(RunScript(&scripts, "a = quests.q1 b = quests.other c = dialogs.d1 d = dialogs.other"));
  EXPECT_EQ(Global(&scripts, "a"), 2);
  EXPECT_EQ(Global(&scripts, "b"), 0);
  EXPECT_EQ(Global(&scripts, "c"), 5);
  EXPECT_EQ(Global(&scripts, "d"), -1);
}

TEST(ClientScriptSystem, TheSpellKindsAreGlobalsOfTheAiScripts) {
  std::unique_ptr<ScriptSystem_c> scripts(ClientScriptSystemCreate());
  const struct {
    const char* m_pszName;
    int m_iValue;
  } kinds[] = {{"SPELL_TYPE_CONTACT", 0},
               {"SPELL_TYPE_INSTANT_ATTACK", 3},
               {"SPELL_TYPE_SUMMON_ON_DEAD_BODIES", 7},
               {"SPELL_TYPE_ANTIUNDEAD", 11},
               {"SPELL_TYPE_MISCELANEOUS", 13},
               {"SPELL_TYPE_OTHER", 15}};
  for (const auto& kind : kinds)
    EXPECT_EQ(Global(scripts.get(), kind.m_pszName), kind.m_iValue) << kind.m_pszName;
}

TEST(ClientScriptSystem, TheBrainScriptWordsDefineInTheSystemsOwnRecord) {
  std::unique_ptr<ScriptSystem_c> scripts(ClientScriptSystemCreate());
  auto* client = static_cast<ClientScriptSystem_c*>(scripts.get());
  lua_State* state = client->GetStateMachine()->GetState();
  EXPECT_EQ(ClientScriptDefinitionState(state), &client->m_Definition);
  ClientScriptSystem_c other;
  EXPECT_NE(ClientScriptDefinitionState(other.GetStateMachine()->GetState()), &client->m_Definition);

  // The words are registered and reach the record through the AI's link.
  auto* const saved = g_AILinks.m_pfnDefinitionState;
  g_AILinks.m_pfnDefinitionState = ClientScriptDefinitionState;
  ai::BrainFuzzy_c brain("villager");
  client->m_Definition.m_pBrain = &brain;
  ASSERT_TRUE(RunScript(client, "a = Perception.And() b = Perception.Not() c = Behavior.End()"));
  EXPECT_EQ(client->m_Definition.m_iPendingBinary, 1);
  EXPECT_EQ(client->m_Definition.m_iPendingUnary, 1);
  ASSERT_TRUE(RunScript(client, "ok = (a and b and not c) and 1 or 0"));
  EXPECT_EQ(Global(client, "ok"), 1) << "End fails: no behaviour is being defined";
  client->m_Definition.m_pBrain = nullptr;
  g_AILinks.m_pfnDefinitionState = saved;
}

TEST(ServerScriptSystem, TheCurrentPlayerIsALoggedInClientInPlayElseNone) {
  GameServerSingle_c server("lobby", -1);
  ServerScriptSystem_c scripts;
  scripts.SetOwner(&server);
  static std::vector<std::string> told;
  told.clear();
  const struct {
    const char* m_pszName;
    int32_t m_iState;
    int32_t m_iFlags;
    int32_t m_iSlot;
    int32_t m_iPlayer;
  } cases[] = {
      {"playing", SERVER_CLIENT_LOGGED_IN, GAME_CLIENT_PLAYING, 0, 0},
      {"stopped", SERVER_CLIENT_LOGGED_IN, GAME_CLIENT_PAUSED, 0, 0},
      {"generating", SERVER_CLIENT_LOGGED_IN, GAME_CLIENT_GENERATING, 0, 0},
      {"no game state", SERVER_CLIENT_LOGGED_IN, 0, 0, -1},
      {"logged out", SERVER_CLIENT_FREE, GAME_CLIENT_PLAYING, 0, -1},
      {"no such slot", SERVER_CLIENT_LOGGED_IN, GAME_CLIENT_PLAYING, 3, -1},
      {"none", SERVER_CLIENT_LOGGED_IN, GAME_CLIENT_PLAYING, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    server.GetClientRecord().m_iState = c.m_iState;
    server.GetGameClient().m_iFlags = c.m_iFlags;
    scripts.SetCurrentPlayer(c.m_iSlot);
    EXPECT_EQ(scripts.GetCurrentPlayer(), c.m_iPlayer);
  }
  // The event for a player acts for it while its handlers run.
  server.GetClientRecord().m_iState = SERVER_CLIENT_LOGGED_IN;
  server.GetGameClient().m_iFlags = GAME_CLIENT_PLAYING;
  scripts.SetCurrentPlayer(-1);
  lua_register(scripts.GetStateMachine()->GetState(), "NotePlayer", [](lua_State*) {
    told.push_back("player " + std::to_string(g_iScriptPlayer));
    return 0;
  });
  ASSERT_TRUE(RunScript(&scripts, "function out_of_ammo() NotePlayer() end"));
  scripts.HandleEventForPlayer("out_of_ammo", nullptr, 0);
  EXPECT_EQ(told, std::vector<std::string>{"player 0"});
  server.GetClientRecord().m_iState = SERVER_CLIENT_FREE;
  scripts.SetOwner(nullptr);
}

// After an initialisation event the initiator without brains gets the set of its special name,
// else of its character-table name, else of its model, running at once; the initiator is cleared
// every time.
TEST(ClientScriptSystem, AnInitEventGivesABrainlessInitiatorItsDefaultSet) {
  ClientScriptSystem_c scripts;
  for (const char* set : {"sentry", "guard", "soldier_model", "other"}) {
    ai::BrainSet_c* made = BrainSetAdd(set);
    ASSERT_NE(made, nullptr);
    made->Add(new ai::BrainFuzzy_c((std::string(set) + "_brain").c_str()));
  }
  const struct {
    const char* m_pEvent;
    const char* m_pSpecial;
    const char* m_pTech;
    const char* m_pModel;
    bool m_bHasBrain;
    const char* m_pExpected;  // the brain it holds after; "" for none
  } cases[] = {
      {"guard_init", "sentry", "guard", "soldier_model", false, "sentry_brain"},
      {"guard_init", "", "guard", "soldier_model", false, "guard_brain"},
      {"guard_init", "nobody", "guard", "soldier_model", false,
       "soldier_model_brain"},  // a special name replaces the tech name
      {"guard_init", "", "unknown", "soldier_model", false, "soldier_model_brain"},
      {"guard_init", "", "unknown", "no_model", false, ""},
      {"guard_init", "", "guard", "", true, "other_brain"},  // it has brains: left alone
      {"_init", "", "guard", "", false, ""},                 // five characters: no
      {"guard_start", "", "guard", "", false, ""},
      {"guard_appear", "", "guard", "", false, ""},
  };
  for (const auto& each : cases) {
    NPC_c character(5, each.m_pTech);
    character.m_szCustomName = each.m_pSpecial;
    character.m_szPersName = each.m_pModel;
    if (each.m_bHasBrain) {
      ai::BrainSet_c* other = BrainSetFind("other");
      character.SetBrains(other->m_apPrototypes, other->m_iCount, true, false);
    }
    scripts.m_pEventInitiator = &character;
    StartDefaultBrainAfterInit(each.m_pEvent, &scripts);
    EXPECT_EQ(scripts.m_pEventInitiator, nullptr);
    const std::string held = character.m_iBrainCount ? character.m_apBrains[0]->GetBrainName() : "";
    EXPECT_EQ(held, each.m_pExpected) << each.m_pEvent << " " << each.m_pSpecial << " " << each.m_pTech;
    // The set given runs at once: nothing else would start it.
    EXPECT_EQ(character.HasActiveBrain(), !held.empty()) << each.m_pEvent << " " << each.m_pTech;
    EXPECT_LE(character.m_iBrainCount, 1);
  }
  scripts.m_pEventInitiator = nullptr;
  StartDefaultBrainAfterInit("guard_init", &scripts);  // no initiator: nothing
  StartDefaultBrainAfterInit("guard_init", nullptr);
  BrainSetsClear();
}
