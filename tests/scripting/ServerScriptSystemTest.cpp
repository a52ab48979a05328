// ServerScriptSystemTest.cpp -- the server script system on its own: what its construction makes,
// the map script's table defaults, delayed events, world-event demons, the script context kept
// around events, object events, the argument collection of script words, character handlers and
// the random draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LuaFuncArgs.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "scripting/ServerScriptSystem.h"
#include "tests/core/ScriptTestSupport.h"

namespace {

// Everything that runs appends a line here: the teller, the Lua word Note and the handlers that
// tests define. Tests compare the whole vector, so a wrong order, an extra call and a missing call
// all fail. It sits at file scope because plain functions and lambdas without captures write to
// it, and these have no object to carry it. The fixture's constructor empties it before each test
// that uses the fixture.
std::vector<std::string> g_Trace;

bool RunChunk(ServerScriptSystem_c* scripts, const std::string& chunk) {
  LuaStateMachine_c* machine = scripts->GetStateMachine();
  // False both when the chunk does not compile and when it raises an error while running.
  // Functions the chunk defines stay behind as globals, which is where events later find them by
  // name.
  return machine->LoadBuffer(chunk.data(), chunk.size(), "=test") && machine->Run();
}

// A global number as text ("none" when it is no number).
std::string Global(ServerScriptSystem_c* scripts, const char* name) {
  lua_State* state = scripts->GetStateMachine()->GetState();
  lua_getglobal(state, name);
  std::string text = "none";
  // The type test is strict: a boolean, or a string such as "5", gives "none". Chunks therefore
  // turn conditions into numbers with "and 1 or 0" before a test reads them.
  if (lua_type(state, -1) == LUA_TNUMBER) {
    char buffer[32];
    // Ten significant digits print whole numbers without a decimal point, so -16777091 comes out
    // in full and can be compared as text.
    std::snprintf(buffer, sizeof(buffer), "%.10g", lua_tonumber(state, -1));
    text = buffer;
  }
  lua_pop(state, 1);
  return text;
}

// A teller that notes each event it is asked to tell.
bool NoteTold(ServerScriptSystem_c*, const char* name, const LuaFuncArgs_c* arguments, int32_t slot) {
  // A null argument list counts as zero arguments. An event "guard_click" without arguments,
  // raised for slot -1, gives "told guard_click 0 -1".
  g_Trace.push_back(std::string("told ") + name + " " +
                    std::to_string(arguments ? arguments->GetCount() : 0) + " " + std::to_string(slot));
  return true;
}

// "Note(text)": traces the text with the script context it runs in.
int Note(lua_State* state) {
  const char* text = lua_tostring(state, 1);
  // lua_tostring gives null for a value that is neither string nor number, and a std::string must
  // not be built from null, hence the "?". The context is read at the moment of the call, so the
  // line shows what the system had set around the running function.
  g_Trace.push_back(std::string(text ? text : "?") + (g_pScriptWorld ? " world" : " no world") + " player " +
                    std::to_string(g_iScriptPlayer));
  return 0;
}

class ServerScriptSystemTest : public testing::Test {
 protected:
  // The members are built before this body runs, so the Lua state already exists when the word is
  // registered. gtest makes a new fixture for each test, so queued events, handlers and Lua
  // globals never carry over from one test to the next.
  ServerScriptSystemTest() {
    g_Trace.clear();
    m_Scripts.SetEventTeller(NoteTold);
    lua_register(m_Scripts.GetStateMachine()->GetState(), "Note", Note);
  }
  ~ServerScriptSystemTest() override {
    // This body runs before the members are destroyed, so the global context stops pointing at
    // m_World while that world still exists.
    g_pScriptWorld = nullptr;
    g_iScriptPlayer = -1;
  }

  ServerScriptSystem_c m_Scripts;
  GameServerWorld_c m_World{"loc01", 1, 0, -1};
};

TEST_F(ServerScriptSystemTest, ConstructionMakesTheLibraryTheConstantsAndTheTriggerSets) {
  // pairs visits each key once, so a word entered twice counts once in "names". select('#', ...)
  // counts results, which tells a word that returns nothing (0) from one that returns nil (1).
  ASSERT_TRUE(
      RunChunk(&m_Scripts,
               "names = 0 for k, v in pairs(Rpg) do names = names + 1 end\n"
               "renamed = Rpg.CharacterRename(1, 2, 7) dissolved = select('#', Rpg.DissolveAfterDeath(4))\n"
               "tables = 0 for _, n in ipairs({'game', 'map', 'player', 'quests', 'dialogs'}) do\n"
               "  if type(_G[n]) == 'table' then tables = tables + 1 end end\n"));
  EXPECT_EQ(Global(&m_Scripts, "names"), "153");
  EXPECT_EQ(Global(&m_Scripts, "renamed"), "7");
  EXPECT_EQ(Global(&m_Scripts, "dissolved"), "0");
  EXPECT_EQ(Global(&m_Scripts, "tables"), "5");
  // "GiveItem" is entered twice, both times the one word; the later entry is what scripts reach.
  lua_State* state = m_Scripts.GetStateMachine()->GetState();
  lua_getglobal(state, "Rpg");
  lua_getfield(state, -1, "GiveItem");
  EXPECT_EQ(lua_tocfunction(state, -1), g_RpgLibrary[8].func);
  EXPECT_EQ(g_RpgLibrary[7].func, g_RpgLibrary[8].func);
  lua_pop(state, 2);
  // The entry with the null name ends the list, so kRpgLibraryEntries is the index of that end
  // mark and counts the entries before it, the doubled word included.
  EXPECT_EQ(g_RpgLibrary[kRpgLibraryEntries].name, nullptr);

  const struct {
    const char* m_pszName;
    const char* m_pszValue;
  } constants[] = {{"GOOD", "0"},
                   {"CHATTER", "3"},
                   {"QUEST_STATE_FAILED", "3"},
                   {"UIPAGE_WATER", "128"},
                   {"UIPAGE_TEL", "1"},
                   {"UIPAGE_VICTOR_ELEMENT", "4096"},
                   {"TIME_OF_DAY_DAWN", "1"},
                   {"STATE_NONE", "-1"},
                   {"STATE_DRAIN", "4"},
                   {"PARTY_COLOR", "-16745216"},
                   {"ACTIVE_COLOR", "-16777091"}};
  for (const auto& constant : constants)
    EXPECT_EQ(Global(&m_Scripts, constant.m_pszName), constant.m_pszValue) << constant.m_pszName;
}

TEST_F(ServerScriptSystemTest, TheMapScriptsTablesReadTheirDefaultsAlsoWhenItsFileIsMissingOrRefused) {
  test::WarningCatcher warnings;
  // Both values are set before any load and must still be there after every case below, so loading
  // a map script may add defaults but must not replace the tables.
  ASSERT_TRUE(RunChunk(&m_Scripts, "quests.found = 2 dialogs.asked = 1"));
  const struct {
    const char* m_pszName;
    bool m_bLoads;
    const char* m_pszWarning;  // part of the warning, or null for none
  } cases[] = {
      {"", true, nullptr},
      {"no_such_map", false, nullptr},
      {"../outside", false, "refused script name '../outside'"},
      {"/absolute", false, "refused script name '/absolute'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    // The catcher is emptied each round, so a refusal reported for an earlier name cannot satisfy
    // a later case.
    warnings.Clear();
    EXPECT_EQ(m_Scripts.LoadScript(c.m_pszName), c.m_bLoads);
    if (c.m_pszWarning) {
      EXPECT_NE(warnings.All().find(c.m_pszWarning), std::string::npos) << warnings.All();
    }
    ASSERT_TRUE(
        RunChunk(&m_Scripts, "a = quests.found b = quests.never c = dialogs.asked d = dialogs.never"));
    EXPECT_EQ(Global(&m_Scripts, "a"), "2");
    EXPECT_EQ(Global(&m_Scripts, "b"), "0");
    EXPECT_EQ(Global(&m_Scripts, "c"), "1");
    EXPECT_EQ(Global(&m_Scripts, "d"), "-1");
  }
  // Both tables share the one metatable.
  ASSERT_TRUE(
      RunChunk(&m_Scripts,
               "same = (getmetatable(quests) == getmetatable(dialogs) and getmetatable(quests) == ___mt) "
               "and 1 or 0"));
  // One metatable yields 0 for a missing quest and -1 for a missing dialog, so its lookup has to
  // depend on the table being read; a single fixed set of defaults could not do that.
  EXPECT_EQ(Global(&m_Scripts, "same"), "1");
}

TEST_F(ServerScriptSystemTest, DelayedEventsFireInQueueOrderWithoutAContextAndAreNeverTold) {
  ASSERT_TRUE(RunChunk(&m_Scripts,
                       "function first(x) Note('first ' .. x) end function second() Note('second') end "
                       "function later() Note('later') end"));
  LuaFuncArgs_c arguments;
  arguments.AddFloat(4.0f);
  m_Scripts.QueueEvent(0.0, "first", &arguments);
  EXPECT_EQ(arguments.GetCount(), 0);  // the queue took the elements
  // Queued between the two immediate events, this one shows that an entry still waiting does not
  // hold up those behind it.
  m_Scripts.QueueEvent(2.0, "later", nullptr);
  m_Scripts.QueueEvent(0.0, "second", nullptr);
  // The context is filled on purpose: the "no world player -1" in the trace then proves that the
  // update runs delayed events without it, rather than that it was empty anyway.
  g_pScriptWorld = &m_World;
  g_iScriptPlayer = 0;
  m_Scripts.Update(0.5);
  EXPECT_EQ(g_Trace, (std::vector<std::string>{"first 4 no world player -1", "second no world player -1"}));
  EXPECT_EQ(m_Scripts.GetQueuedCount(), 1);
  g_Trace.clear();
  // 0.5 and 1.5 add up to exactly the delay of 2.0, so an event fires as soon as its time is
  // reached, not only once it has passed.
  m_Scripts.Update(1.5);
  EXPECT_EQ(g_Trace, std::vector<std::string>{"later no world player -1"});
  EXPECT_EQ(m_Scripts.GetQueuedCount(), 0);
}

TEST_F(ServerScriptSystemTest, WorldEventDemonsFireInListOrderAndEndWhenTheirCountRunsOut) {
  ASSERT_TRUE(
      RunChunk(&m_Scripts, "function thrice() Note('thrice') end function always() Note('always') end"));
  auto* always = new ServerDemon_GenerateWorldEvent_c("always", nullptr);
  // With the time left equal to the period, and each update below lasting one period, a demon
  // fires exactly once per frame, the first frame included.
  always->m_dTimeLeft = always->m_dPeriod = 1.0;
  auto* thrice = new ServerDemon_GenerateWorldEvent_c("thrice", &m_World);
  thrice->m_dTimeLeft = thrice->m_dPeriod = 1.0;
  // Only this demon gets a count. Over five frames it fires three times and the other five times,
  // which makes the eight lines expected below; afterwards one demon is left in the manager.
  thrice->m_uCount = 3;
  m_Scripts.GetDemonManager()->Add(always);
  m_Scripts.GetDemonManager()->Add(thrice);  // at the head: it fires first
  for (int frame = 0; frame < 5; ++frame) m_Scripts.Update(1.0);
  // The world of a demon without its server is no world it may address.
  const std::vector<std::string> expected = {"thrice no world player -1", "always no world player -1",
                                             "thrice no world player -1", "always no world player -1",
                                             "thrice no world player -1", "always no world player -1",
                                             "always no world player -1", "always no world player -1"};
  EXPECT_EQ(g_Trace, expected);
  EXPECT_EQ(m_Scripts.GetDemonManager()->GetCount(), 1);
}

TEST_F(ServerScriptSystemTest, AnEventKeepsTheContextOfWhoRaisedItAndAnEndlessOneStopsAtLuasLimit) {
  lua_register(m_Scripts.GetStateMachine()->GetState(), "Raise", [](lua_State* state) {
    // lua_register takes a plain function pointer, so the lambda can capture nothing and finds its
    // system through the Lua state instead.
    ServerScriptSystem_c* scripts = ServerScriptSystemFind(state);
    // Each level acts for another player and no world before it raises the next.
    g_iScriptPlayer = static_cast<int32_t>(lua_tonumber(state, 1));
    g_pScriptWorld = nullptr;
    scripts->HandleEvent("again", nullptr, -1);
    // Runs after all deeper levels have returned. Level 3 sets player 3 and raises level 4, which
    // sets player 4; back here, level 3 must read 3 again. The level's number is still argument 1
    // on its own Lua stack.
    lua_pushboolean(
        state, g_pScriptWorld == nullptr && g_iScriptPlayer == static_cast<int32_t>(lua_tonumber(state, 1)));
    return 1;
  });
  ASSERT_TRUE(RunChunk(
      &m_Scripts,
      "depth = 0 kept = 0 function again() depth = depth + 1 if Raise(depth) then kept = kept + 1 end end"));
  test::WarningCatcher warnings;
  m_Scripts.SetEventTeller(nullptr);
  g_pScriptWorld = &m_World;
  g_iScriptPlayer = 0;
  m_Scripts.HandleEvent("again", nullptr, -1);
  EXPECT_EQ(g_pScriptWorld, &m_World);
  EXPECT_EQ(g_iScriptPlayer, 0);
  const int depth = std::stoi(Global(&m_Scripts, "depth"));
  // A level may use up more than one of the nested calls Lua allows, so the depth is held to a
  // range instead of an exact number.
  EXPECT_GT(depth, 20);
  EXPECT_LE(depth, 200);
  // The call past the limit failed before its function ran; every level found its context back.
  EXPECT_EQ(std::stoi(Global(&m_Scripts, "kept")), depth);
  EXPECT_NE(warnings.All().find("C stack overflow"), std::string::npos) << warnings.All();
}

TEST_F(ServerScriptSystemTest, AnEventOfANamespaceIsToldWithItAndRunsItsFunctionAndOnlyItsHandlers) {
  ASSERT_TRUE(RunChunk(&m_Scripts, "function gate_open() Note('gate') end"));
  // Replaces the fixture's teller, because the namespace is not among the teller's parameters and
  // has to be asked from the system while the event is being told.
  m_Scripts.SetEventTeller(
      [](ServerScriptSystem_c* scripts, const char* name, const LuaFuncArgs_c*, int32_t) {
        g_Trace.push_back(std::string("told ") + name + " in " +
                          std::to_string(static_cast<int32_t>(scripts->GetTellKind())));
        return true;
      });
  class Count_c : public EventHandler_c {
   public:
    explicit Count_c(uint32_t kind) : EventHandler_c("gate_open", kind) {}
    bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c*) override {
      // The kind is unsigned; the cast prints kScriptEventKind as -1 instead of a large positive
      // number.
      g_Trace.push_back("handler of " + std::to_string(static_cast<int32_t>(event.m_uKind)));
      return true;
    }
  };
  m_Scripts.GetEventManager()->AddHandler(new Count_c(kScriptEventKind));
  // Same event name, other namespace: each event below must run one of the two handlers and leave
  // the other alone. The Lua function gate_open has no namespace and runs for both.
  m_Scripts.GetEventManager()->AddHandler(new Count_c(7));
  g_pScriptWorld = &m_World;
  m_Scripts.HandleEvent("gate_open", nullptr, -1, 7);
  m_Scripts.HandleEvent("gate_open", nullptr, -1);
  EXPECT_EQ(g_Trace,
            (std::vector<std::string>{"told gate_open in 7", "gate world player -1", "handler of 7",
                                      "told gate_open in -1", "gate world player -1", "handler of -1"}));
  EXPECT_EQ(m_Scripts.GetTellKind(), kScriptEventKind) << "outside an event";
}

TEST_F(ServerScriptSystemTest, AnObjectEventIsNamedLowerCaseOrByTheBareNameWhenTooLong) {
  ASSERT_TRUE(RunChunk(&m_Scripts,
                       "function guard_click() Note('guard') end "
                       "function Abcdefghijklmnopqrstuvwxyz1() Note('bare') end"));
  test::WarningCatcher warnings;
  g_pScriptWorld = &m_World;
  // The two parts are joined by an underscore and lowered, giving "guard_click".
  m_Scripts.HandleObjectEvent("Guard", "Click", nullptr, -1);
  // The name has 27 characters and would reach 33 with "_click", which is too long. The event then
  // goes by the name alone, with its capital kept, so the Lua function above is spelled with a
  // capital A.
  m_Scripts.HandleObjectEvent("Abcdefghijklmnopqrstuvwxyz1", "click", nullptr, -1);
  // The context is left as the event set it.
  EXPECT_EQ(g_pScriptWorld, &m_World);
  EXPECT_EQ(g_Trace,
            (std::vector<std::string>{"told guard_click 0 -1", "guard world player -1",
                                      "told Abcdefghijklmnopqrstuvwxyz1 0 -1", "bare world player -1"}));
  EXPECT_NE(warnings.All().find("Event name [Abcdefghijklmnopqrstuvwxyz1_click] are too long! Cutted to "
                                "[Abcdefghijklmnopqrstuvwxyz1]"),
            std::string::npos)
      << warnings.All();
}

TEST_F(ServerScriptSystemTest, ScriptArgumentsAreNumbersLiveCharactersAndBooleans) {
  rpgCharacter_c* live = new rpgCharacter_c(5, "live");
  rpgCharacter_c* gone = new rpgCharacter_c(6, "gone");
  // Only the address is kept, to be pushed as a value and never followed here. No further
  // character is made in this test, since a new one could take the same address and make it live
  // again.
  void* stale = gone;
  gone->Release();
  LuaStateMachine_c* machine = m_Scripts.GetStateMachine();
  lua_State* state = machine->GetState();
  struct Case_t {
    const char* m_pszName;
    std::vector<int> m_Values;  // 0 number 1.5, 1 live, 2 stale, 3 true, 4 string "x", 5 nil
    int m_iFirst;
    bool m_bCollects;
    int m_iCount;
  };
  // Collection starts at the first index and stops at a value it cannot take, keeping what it has:
  // "e, 1, x" starts at the second value, takes 1.5, then fails on the string with one argument
  // collected. Starting one past the top is an empty list and succeeds; two past the top fails. Of
  // nine numbers eight are kept and the call fails.
  const Case_t cases[] = {
      {"e, 1, x", {4, 0, 4}, 2, false, 1},
      {"numbers, characters and booleans", {0, 1, 2, 3}, 1, true, 4},
      {"none after the first", {4}, 2, true, 0},
      {"two past the top", {4}, 3, false, 0},
      {"nil", {0, 5}, 1, false, 1},
      {"nine", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, false, 8},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    lua_settop(state, 0);
    for (int value : c.m_Values) {
      switch (value) {
        case 0:
          lua_pushnumber(state, 1.5);
          break;
        case 1:
          lua_pushlightuserdata(state, live);
          break;
        case 2:
          lua_pushlightuserdata(state, stale);
          break;
        case 3:
          lua_pushboolean(state, 1);
          break;
        case 4:
          lua_pushstring(state, "x");
          break;
        default:
          lua_pushnil(state);
          break;
      }
    }
    LuaFuncArgs_c arguments;
    EXPECT_EQ(CollectScriptArgs(state, c.m_iFirst, &arguments), c.m_bCollects);
    EXPECT_EQ(arguments.GetCount(), c.m_iCount);
    // Only the mixed case collects four. The casts below are unchecked and rely on its order:
    // number, live character, ended character, boolean.
    if (c.m_iCount == 4) {
      EXPECT_EQ(static_cast<ElementTyped_t<float>*>(arguments.GetElement(0))->m_Value, 1.5f);
      EXPECT_EQ(static_cast<ElementTyped_t<rpgCharacter_c*>*>(arguments.GetElement(1))->m_Value, live);
      // The ended character is no character.
      EXPECT_EQ(static_cast<ElementTyped_t<rpgCharacter_c*>*>(arguments.GetElement(2))->m_Value, nullptr);
      EXPECT_TRUE(static_cast<ElementTyped_t<bool>*>(arguments.GetElement(3))->m_Value);
    }
  }
  lua_settop(state, 0);
  live->Release();
}

TEST_F(ServerScriptSystemTest, CharacterHandlersRunAfterTheFunctionAndMaySilenceEachOther) {
  auto* first = new rpgCharacter_c(1, "first");
  auto* second = new rpgCharacter_c(2, "second");
  lua_register(m_Scripts.GetStateMachine()->GetState(), "Silence", [](lua_State* state) {
    auto* character = static_cast<rpgCharacter_c*>(lua_touserdata(state, 1));
    // Called from on_first while the event is still being handed out, this removes the handler
    // that would run next. The dispatch must cope with its list changing under it, and on_second
    // must not appear in the trace.
    character->m_ScriptHandlers.RemoveByName("ring");
    return 0;
  });
  ASSERT_TRUE(RunChunk(&m_Scripts,
                       "function ring(a) Note('ring ' .. a) end\n"
                       "function on_first(ch, a) Note('first ' .. a) Silence(other) end\n"
                       "function on_second(ch, a) Note('second') end\n"
                       "function many(ch, ...) Note('many ' .. select('#', ...)) end"));
  lua_State* state = m_Scripts.GetStateMachine()->GetState();
  lua_pushlightuserdata(state, second);
  lua_setglobal(state, "other");
  // The event's name comes first, then the Lua function to call. That function receives the
  // character ahead of the event's own arguments, hence on_first(ch, a).
  ASSERT_TRUE(ServerScriptSystem_c::RegisterCharacterHandler(&m_Scripts, first, "ring", "on_first"));
  ASSERT_TRUE(ServerScriptSystem_c::RegisterCharacterHandler(&m_Scripts, second, "ring", "on_second"));
  LuaFuncArgs_c arguments;
  arguments.AddFloat(3.0f);
  m_Scripts.HandleEvent("ring", &arguments, -1);
  EXPECT_EQ(g_Trace, (std::vector<std::string>{"ring 3 no world player -1", "first 3 no world player -1"}));
  EXPECT_EQ(second->m_ScriptHandlers.GetCount(), 0);

  // The character and eight arguments do not fit: the last is dropped and reported.
  ASSERT_TRUE(ServerScriptSystem_c::RegisterCharacterHandler(&m_Scripts, first, "full", "many"));
  LuaFuncArgs_c eight;
  for (int i = 0; i < 8; ++i) eight.AddInt(i);
  test::WarningCatcher warnings;
  g_Trace.clear();
  m_Scripts.HandleEvent("full", &eight, -1);
  EXPECT_EQ(g_Trace, std::vector<std::string>{"many 7 no world player -1"});
  EXPECT_NE(warnings.All().find("argument 8 dropped"), std::string::npos) << warnings.All();

  // A character's end ends its handlers.
  first->Release();
  // The first character still held two handlers, for "ring" and "full"; the second's was already
  // removed by Silence. Zero is therefore reached while the second character is still alive.
  EXPECT_EQ(m_Scripts.GetEventManager()->GetCount(), 0);
  second->Release();
}

TEST(ServerScriptSystem, TheRandomDrawComesFromItsNamedGeneratorTruncated) {
  ServerScriptSystem_c scripts;
  g_ServerRandomNumberGenerator.SetSeed(1234);
  const uint32_t otherState = *g_ServerRandom.State();
  uint32_t copy = 1234;
  // The test repeats the draw on its own copy of the seed. Truncation goes towards zero: a draw of
  // -3.7 gives -3, where rounding down would give -4.
  const float expected = std::trunc(RandomLcgFloatRange(&copy, -5.0f, 5.0f));
  EXPECT_EQ(scripts.GetRandom(-5.0f, 5.0f), expected);
  // Equal states mean the call advanced its generator by exactly the one draw made on the copy.
  EXPECT_EQ(*g_ServerRandomNumberGenerator.State(), copy);
  EXPECT_EQ(*g_ServerRandom.State(), otherState);
  // Bounds closer than a float's step give the upper one.
  EXPECT_EQ(scripts.GetRandom(2.5f, 2.5f), 2.0f);
}

TEST(ServerScriptSystem, TheContextIsClearedWithTheSystemAndTheRegistryFindsEachLiveState) {
  GameServerWorld_c world("loc01", 1, 0, -1);
  auto first = std::make_unique<ServerScriptSystem_c>();
  auto second = std::make_unique<ServerScriptSystem_c>();
  lua_State* secondState = second->GetStateMachine()->GetState();
  g_pScriptWorld = &world;
  g_iScriptPlayer = 0;
  // Destroying a system clears the global context even though the test set it directly and another
  // system is still alive.
  first.reset();
  EXPECT_EQ(g_pScriptWorld, nullptr);
  EXPECT_EQ(g_iScriptPlayer, -1);
  // A state made after one was removed may take its slot; both live ones are found.
  auto third = std::make_unique<ServerScriptSystem_c>();
  EXPECT_EQ(ServerScriptSystemFind(secondState), second.get());
  EXPECT_EQ(ServerScriptSystemFind(third->GetStateMachine()->GetState()), third.get());
  // A script system of another kind has a Lua state as well, but it is not in the registry, so the
  // lookup gives null instead of a wrong system.
  test::RecordingScriptSystem other;
  EXPECT_EQ(ServerScriptSystemFind(other.GetStateMachine()->GetState()), nullptr);
}

}  // namespace
