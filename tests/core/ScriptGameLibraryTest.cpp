// ScriptGameLibraryTest.cpp -- the words of the library "Game", the state registry and error reports.
#include <gtest/gtest.h>

#include <string>

#include "core/LuaMetaTable.h"
#include "core/TriggerSet.h"
#include "platform/win32/Win32MessageBox.h"
#include "tests/core/ScriptTestSupport.h"

namespace {

// Runs short scripts that call the words of "Game" and reads the effects back from the recording
// system: its logs, calls, random requests and script globals. A word finds its system through the
// Lua state it was called from, so other tests check that lookup with several systems, with
// coroutines and with a state that has no system. The last tests add a word of their own, Oops,
// which reports an error from inside a script, and compare the call stack that ReportError logs
// after the message.
class ScriptGameLibraryTest : public testing::Test {
 protected:
  test::WarningCatcher m_Warnings;
  test::RecordingScriptSystem m_System;
};

TEST_F(ScriptGameLibraryTest, LogJoinsItsArgumentsInOrder) {
  ASSERT_TRUE(m_System.RunText("Game.Log(true, 2, 'x')"));
  ASSERT_EQ(m_System.m_Logs.size(), 1u);
  EXPECT_EQ(m_System.m_Logs[0], "true2.000000x");
  ASSERT_EQ(m_System.m_Calls.size(), 1u);
  EXPECT_EQ(m_System.m_Calls[0], "OnLog:true2.000000x");

  m_System.m_Logs.clear();
  ASSERT_TRUE(m_System.RunText("Game.Log({}, nil, print, 0.1, '%s%n')"));
  // 0.1 as the float nearest to it; the text is never used as a format.
  EXPECT_EQ(m_System.m_Logs[0], "[table][nil][function]0.100000%s%n");

  m_System.m_Logs.clear();
  // The limit of 1023 characters applies to the joined text, not to each argument: 1000 from the
  // first leaves room for 23 of the second.
  ASSERT_TRUE(m_System.RunText("Game.Log(string.rep('a', 1000), string.rep('b', 1000))"));
  EXPECT_EQ(m_System.m_Logs[0], std::string(1000, 'a') + std::string(23, 'b'));

  m_System.m_Logs.clear();
  ASSERT_TRUE(m_System.RunText("Game.Log()"));
  EXPECT_EQ(m_System.m_Logs[0], "");
}

TEST_F(ScriptGameLibraryTest, GetRandomMapsItsArgumentsToARange) {
  // Arguments are cut toward zero and the high bound is the last one plus 1, so that the number
  // given can itself be drawn. GetRandom(1.5, '4') becomes 1 and 4 + 1 = 5, and -2.9 becomes -2 +
  // 1 = -1. Text that is no number counts as 0.
  struct Case {
    const char* call;
    float low;
    float high;
  } cases[] = {
      {"Game.GetRandom()", 0, 1},         {"Game.GetRandom(6)", 0, 7},     {"Game.GetRandom(1, 6)", 1, 7},
      {"Game.GetRandom(2.9)", 0, 3},      {"Game.GetRandom(-2.9)", 0, -1}, {"Game.GetRandom('x')", 0, 1},
      {"Game.GetRandom(1.5, '4')", 1, 5},
  };
  for (const Case& c : cases) {
    m_System.m_RandomCalls.clear();
    ASSERT_TRUE(m_System.RunText(std::string("r = ") + c.call)) << c.call;
    ASSERT_EQ(m_System.m_RandomCalls.size(), 1u) << c.call;
    EXPECT_EQ(m_System.m_RandomCalls[0].first, c.low) << c.call;
    EXPECT_EQ(m_System.m_RandomCalls[0].second, c.high) << c.call;
    // The recording system answers with the low bound, which shows that the drawn value gets back
    // to the script.
    EXPECT_EQ(m_System.Global("r"), std::to_string(static_cast<int>(c.low)));
  }
  m_System.m_RandomCalls.clear();
  // A third argument is refused before a number is drawn; the script goes on with 0 and the error
  // is only logged.
  ASSERT_TRUE(m_System.RunText("r = Game.GetRandom(1, 2, 3)"));
  EXPECT_TRUE(m_System.m_RandomCalls.empty());
  EXPECT_EQ(m_System.Global("r"), "0");
  ASSERT_FALSE(m_System.m_Logs.empty());
  EXPECT_EQ(m_System.m_Logs.back(), "LUA_GetRandom: parameters error!");
}

TEST_F(ScriptGameLibraryTest, WordsWithMissingOrWrongArgumentsUseEmptyTextsAndZeros) {
  // The recorded boxes are not part of the fixture, so boxes from earlier tests would upset the
  // count below.
  Win32ClearMessageBoxes();
  ASSERT_TRUE(m_System.RunText(
      "Game.ShowText() Game.ShowText({}) Game.ShowText(12) Game.MapChange('forest') Game.MapChange(nil, "
      "'gate') "
      "Game.DigThePlayer() Game.DigUpThePlayer('Ann') Game.DigUpThePlayer({}, 'up', '1.5', false, 3) "
      "Game.Rest(1, 2) Game.MessageBox() Game.MessageBox('text', 'caption')"));
  // Texts and numbers are converted one argument at a time. In the last DigUp the table gives an
  // empty name, '1.5' is read as a number and false becomes 0. Message boxes are missing here
  // because they go to the platform layer.
  std::vector<std::string> expected = {"ShowText:",         "ShowText:",         "ShowText:12",
                                       "MapChange:forest,", "MapChange:,gate",   "Dig:",
                                       "DigUp:Ann,,0,0,0",  "DigUp:,up,1.5,0,3", "Rest"};
  EXPECT_EQ(m_System.m_Calls, expected);
  const auto& boxes = Win32GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "");
  EXPECT_EQ(boxes[1].text, "text");
  EXPECT_EQ(boxes[1].caption, "caption");
  EXPECT_EQ(boxes[1].type, MB_OK);
  EXPECT_TRUE(m_Warnings.Texts().empty()) << m_Warnings.All();
}

TEST_F(ScriptGameLibraryTest, ShowTextKeepsAtMost1023Characters) {
  ASSERT_TRUE(m_System.RunText("Game.ShowText(string.rep('t', 2000))"));
  ASSERT_EQ(m_System.m_Calls.size(), 1u);
  EXPECT_EQ(m_System.m_Calls[0], "ShowText:" + std::string(1023, 't'));
}

TEST_F(ScriptGameLibraryTest, CreateTriggersSetsEveryNamedTriggerToZero) {
  TriggerManager_c* triggers = m_System.GetTriggerManager();
  // The set has to exist before the script runs, since the script assigns to quest.door_open
  // directly.
  ASSERT_TRUE(triggers->AddSet(new TriggerSet_c("quest", m_System.GetStateMachine())));
  // door_open starts at 5, so reading 0 afterwards shows that an existing trigger is reset as
  // well, while key is created.
  ASSERT_TRUE(
      m_System.RunText("quest.door_open = 5 ok = Game.CreateTriggers('quest.door_open', 'quest.key')"));
  EXPECT_EQ(m_System.Global("ok"), "true");
  int value = -1;
  EXPECT_TRUE(triggers->GetValue("quest", "door_open", &value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(triggers->GetValue("quest", "key", &value));

  const std::string set32(32, 's');
  // The result is true only if no name failed, which also holds for a call without names. An empty
  // trigger name after the dot is accepted. In the row with three names, missing.b alone makes the
  // result false.
  struct Case {
    std::string names;
    const char* result;
  } cases[] = {
      {"'" + set32 + ".door'", "false"},
      {"'nodot'", "false"},
      {"'missing.key'", "false"},
      {"'quest.'", "true"},
      {"'quest.a', 'missing.b', 'quest.c'", "false"},
      {"", "true"},
      {"{}", "false"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(m_System.RunText("ok = Game.CreateTriggers(" + c.names + ")")) << c.names;
    EXPECT_EQ(m_System.Global("ok"), c.result) << c.names;
  }
  EXPECT_TRUE(triggers->GetValue("quest", "c", &value));  // the names that do split are still set
  // Naming an unknown set does not create it.
  EXPECT_EQ(triggers->FindSet("missing"), nullptr);
}

TEST_F(ScriptGameLibraryTest, SetEventHandlerMakesAScriptHandler) {
  // The call without arguments still registers a handler, with an empty name, which is why two are
  // expected.
  ASSERT_TRUE(m_System.RunText("ok = Game.SetEventHandler('door', 'on_door') Game.SetEventHandler()"));
  EXPECT_EQ(m_System.Global("ok"), "true");
  EventManager_c* events = m_System.GetEventManager();
  ASSERT_EQ(events->GetCount(), 2);
  auto* handler = dynamic_cast<LuaEventHandler_c*>(events->GetHandler(0));
  ASSERT_NE(handler, nullptr);
  EXPECT_STREQ(handler->GetName(), "door");
  EXPECT_EQ(handler->GetKind(), kScriptEventKind);
  EXPECT_STREQ(handler->GetFunctionName(), "on_door");
  EXPECT_EQ(handler->GetStateMachine(), m_System.GetStateMachine());
  EXPECT_STREQ(events->GetHandler(1)->GetName(), "");
}

TEST_F(ScriptGameLibraryTest, EachStateFindsItsOwnSystemAlsoFromACoroutine) {
  // With two systems alive at once, a lookup that returned just the newest or the first one would
  // fail.
  test::RecordingScriptSystem other;
  EXPECT_EQ(ScriptSystemFind(m_System.GetStateMachine()->GetState()), &m_System);
  EXPECT_EQ(ScriptSystemFind(other.GetStateMachine()->GetState()), &other);
  EXPECT_EQ(ScriptSystemFind(nullptr), nullptr);

  // A coroutine runs on a lua_State of its own, so its pointer differs from the system's. It is
  // left suspended while the other system runs a script, and its second half must still log to the
  // first.
  ASSERT_TRUE(
      m_System.RunText("co = coroutine.create(function(a) Game.Log('first ', a) local b = coroutine.yield() "
                       "Game.Log('then ', b) end) "
                       "coroutine.resume(co, 1)"));
  ASSERT_TRUE(other.RunText("Game.Log('other')"));
  ASSERT_TRUE(m_System.RunText("coroutine.resume(co, 2)"));
  EXPECT_EQ(m_System.m_Logs, (std::vector<std::string>{"first 1.000000", "then 2.000000"}));
  EXPECT_EQ(other.m_Logs, (std::vector<std::string>{"other"}));

  // The new thread sits on the main stack, which keeps it from being collected until the pop.
  lua_State* thread = lua_newthread(m_System.GetStateMachine()->GetState());
  EXPECT_EQ(ScriptSystemFind(thread), &m_System);
  lua_pop(m_System.GetStateMachine()->GetState(), 1);
}

TEST_F(ScriptGameLibraryTest, AWordWithoutAScriptSystemFailsAsAScriptError) {
  // A bare state with the library: no script system stands behind it, also not for a coroutine.
  LuaStateMachine_c bare;
  bare.OpenLibraries();
  bare.RegisterLibrary("Game", g_ScriptGameLibrary);
  // The three scripts fail in the main state, through wrap, which passes the error on, and through
  // resume, which catches it. The last one raises it again with level 0, so no second position is
  // put in front.
  for (const char* script : {"Game.Log('x')", "coroutine.wrap(function() Game.CreateTriggers('a.b') end)()",
                             "local co = coroutine.create(function() Game.GetRandom() end) local ok, e = "
                             "coroutine.resume(co) error(e, 0)"}) {
    m_Warnings.Clear();
    int top = bare.GetTop();
    // Run is reached only if the text compiled; either way the stack must be back at its old
    // height.
    EXPECT_FALSE(bare.LoadBuffer(script, std::strlen(script), "@bare.lua") && bare.Run()) << script;
    EXPECT_EQ(bare.GetTop(), top);
    ASSERT_EQ(m_Warnings.Texts().size(), 1u) << script;
    EXPECT_NE(m_Warnings.Texts()[0].find("no script system for this state"), std::string::npos)
        << m_Warnings.Texts()[0];
    // Searching backwards from position 0 can match only at the very start of the text.
    EXPECT_EQ(m_Warnings.Texts()[0].rfind("LuaError: bare.lua:1: ", 0), 0u) << m_Warnings.Texts()[0];
  }
}

TEST_F(ScriptGameLibraryTest, SystemsLeaveTheRegistryWhenDestroyed) {
  // The fixture's own system is counted already, so the checks compare with this number instead of
  // with 0.
  int before = ScriptSystemCount();
  {
    test::RecordingScriptSystem temporary;
    EXPECT_EQ(ScriptSystemCount(), before + 1);
  }
  EXPECT_EQ(ScriptSystemCount(), before);
  // Many systems at once all stay reachable, whatever the order they end in.
  std::vector<test::RecordingScriptSystem*> systems;
  for (int i = 0; i < 40; ++i) systems.push_back(new test::RecordingScriptSystem);
  // Taking out every second system leaves gaps among the entries, and the odd ones must still be
  // found.
  for (int i = 0; i < 40; i += 2) delete systems[i];
  for (int i = 1; i < 40; i += 2)
    EXPECT_EQ(ScriptSystemFind(systems[i]->GetStateMachine()->GetState()), systems[i]);
  for (int i = 1; i < 40; i += 2) delete systems[i];
  EXPECT_EQ(ScriptSystemCount(), before);
}

// Oops(text) reports an error through the system, as the game's words do for bad arguments.
int Oops(lua_State* state) {
  // The result is used at once, so this word may be registered only with a state that has a script
  // system.
  ScriptSystem_c* system = ScriptSystemFind(state);
  system->ReportError("Lua Oops: %s", lua_tostring(state, 1));
  return 0;
}

TEST_F(ScriptGameLibraryTest, ReportErrorLogsTheMessageAndTheCallStack) {
  static const luaL_Reg words[] = {{"Oops", Oops}, {nullptr, nullptr}};
  m_System.GetStateMachine()->RegisterLibrary("Test", words);
  ASSERT_TRUE(m_System.RunText(
      "function inner()\n  Test.Oops('bad')\nend\nfunction outer() inner() end\nouter()", "@quest.lua"));
  ASSERT_EQ(m_System.m_Logs.size(), 2u);
  EXPECT_EQ(m_System.m_Logs[0], "Lua Error: Lua Oops: bad");
  // Each level goes in front of the ones inside it, with a tab after the innermost, the third ...
  // and a line feed after the second, the fourth ...
  EXPECT_EQ(m_System.m_Logs[1],
            "Stack:\n"
            "quest.lua(0) \" ???\" => \n"
            "quest.lua(4) \"global outer\" => \tquest.lua(1) \"global inner\" => \n"
            "[engine func] \"field Oops\" => \t");

  // From a coroutine the coroutine's own stack is described.
  m_System.m_Logs.clear();
  // Only the two levels inside the coroutine appear; the chunk that called co() is on another
  // stack.
  ASSERT_TRUE(m_System.RunText("co = coroutine.wrap(function() Test.Oops('co') end) co()", "@show.lua"));
  ASSERT_EQ(m_System.m_Logs.size(), 2u);
  EXPECT_EQ(m_System.m_Logs[1], "Stack:\nshow.lua(1) \" ???\" => \n[engine func] \"field Oops\" => \t");
}

TEST_F(ScriptGameLibraryTest, TheStackTextHoldsAtMost255Characters) {
  static const luaL_Reg words[] = {{"Oops", Oops}, {nullptr, nullptr}};
  m_System.GetStateMachine()->RegisterLibrary("Test", words);
  // The inner call is no tail call, as no return stands before it, so the frames for n from 40
  // down to 0 all stay on the stack. Their file names alone go far past the limit.
  ASSERT_TRUE(
      m_System.RunText("function deep(n) if n == 0 then Test.Oops('x') else deep(n - 1) end end deep(40)",
                       "@a_rather_long_script_file_name.lua"));
  ASSERT_EQ(m_System.m_Logs.size(), 2u);
  // The heading is not counted in the 255 characters.
  EXPECT_EQ(m_System.m_Logs[1].size(), std::string("Stack:\n").size() + 255);
}

}  // namespace
