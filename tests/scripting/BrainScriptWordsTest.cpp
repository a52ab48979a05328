// BrainScriptWordsTest.cpp -- the library "Brain" of the client's script system, run from small
// Lua lines: defining brains into sets, the event brains, the words on characters, and the
// refusals that leave the definition as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/Behavior.h"
#include "ai/BrainFuzzy.h"
#include "ai/BrainOneByOne.h"
#include "ai/BrainScripted.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/LuaStateMachine.h"
#include "objects/PlaceTags.h"
#include "scripting/ClientScriptSystem.h"
#include "tests/ai/AITestSupport.h"
#include "tests/core/ScriptTestSupport.h"
#include "tests/scripting/ReportingClientScripts.h"

namespace {
// A behaviour that keeps the place it was handed.
class PlaceBehavior : public test::RecordingBehavior {
 public:
  using RecordingBehavior::RecordingBehavior;
  PlaceBehavior(const PlaceBehavior&) = default;
  // Must return the derived type, because the character tests cast the behaviours of loaded brains
  // to PlaceBehavior. The copy also takes over the recorded place and count.
  ai::Behavior_c* Clone() const override { return new PlaceBehavior(*this); }
  bool SetPlace(AIContext*, const void* place) override {
    // The untyped pointer is taken to be a PlaceTagPick_t. Name and x are copied out, so nothing
    // here depends on how long the pick lives.
    const auto* pick = static_cast<const PlaceTagPick_t*>(place);
    m_Place = pick->m_szName.Get();
    m_fX = pick->m_Current.x;
    // Counting the calls tells a second delivery of the same place from none, which the name and x
    // alone could not show.
    ++m_iPlaces;
    return true;
  }
  std::string m_Place;
  float m_fX = 0.0f;
  int m_iPlaces = 0;
};

// The recording creator word the tests open behaviours with: Behavior.Record(name).
int BehaviorRecord(lua_State* state) {
  ai::DefinitionState_t* definition = DefinitionStateOf(state);
  // Needs an open brain, no behaviour open yet and exactly one argument. lua_type is compared
  // directly because lua_isstring would also accept a number. The null check comes first, so a
  // missing record is not read.
  const bool ok = definition && definition->m_pBrain && !definition->m_pBehavior && lua_gettop(state) == 1 &&
                  lua_type(state, 1) == LUA_TSTRING;
  // The new behaviour is parked in the definition record, where Brain.State picks it up, names it
  // and empties the slot.
  if (ok) definition->m_pBehavior = new PlaceBehavior(lua_tostring(state, 1));
  lua_pushboolean(state, ok);
  return 1;
}
// The pair of nulls ends the list, as Lua's registration functions expect.
const luaL_Reg kRecordWords[] = {{"Record", BehaviorRecord}, {nullptr, nullptr}};

// Lets the captureless lambda in SetUp find the fixture's system; it is set and cleared together
// with the links.
ClientScriptSystem_c* g_pSystem = nullptr;

// Gives each test its own script system and points the global AI links at it, so that words run
// from Lua work on m_System's definition record. Brain sets, id tables and place tags are global
// too and are emptied between tests.
class BrainScriptWordsTest : public testing::Test {
 protected:
  void SetUp() override {
    m_SavedLinks = g_AILinks;
    g_AILinks.m_pfnDefinitionState = ClientScriptDefinitionState;
    g_pSystem = &m_System;
    g_AILinks.m_pfnClientScripts = [] { return static_cast<ScriptSystem_c*>(g_pSystem); };
    m_System.GetStateMachine()->RegisterLibrary("Behavior", kRecordWords);
    ResetObjectIdTables();
    PlaceTagsClear();
  }
  void TearDown() override {
    // Comes first, while the system and the links are still in place: clearing the sets also
    // destroys a brain or behaviour that a test left open in the definition record.
    BrainSetsClear();
    m_Characters.clear();
    ResetObjectIdTables();
    PlaceTagsClear();
    g_pSystem = nullptr;
    g_AILinks = m_SavedLinks;
  }

  // Runs the Lua text; the value of the global "result" as Lua prints it.
  std::string Run(const std::string& text) {
    LuaStateMachine_c* machine = m_System.GetStateMachine();
    lua_State* state = machine->GetState();
    const int top = lua_gettop(state);
    // Text that sets no result, or that fails to load, leaves the global's earlier value in place.
    // m_bRan is what tells whether this text ran.
    m_bRan = machine->LoadBuffer(text.data(), text.size(), "=test") && machine->Run();
    lua_settop(state, top);
    // Lua's own tostring is called because lua_tostring gives null for a boolean. This way true,
    // false and -1 all arrive as text.
    lua_getglobal(state, "tostring");
    lua_getglobal(state, "result");
    lua_call(state, 1, 1);
    // Copied into a std::string before the stack is cut back, since Lua's pointer is good only
    // while the value stays on the stack.
    std::string value = lua_tostring(state, -1);
    lua_settop(state, top);
    return value;
  }
  // A live character of the client under the id, and the Lua global of that name holding it.
  NPC_c* Character(uint32_t id, const char* global, const char* name = "guard") {
    // The vector holds owning pointers, so the address given to Lua stays the same when more
    // characters are added and the vector grows.
    m_Characters.push_back(std::make_unique<NPC_c>(id, name));
    NPC_c* character = m_Characters.back().get();
    // Entry in the id table is what lets the words recognise the handle as a live character; the
    // address by itself does not.
    EXPECT_TRUE(IdTableAddCharacter(character, id));
    lua_State* state = m_System.GetStateMachine()->GetState();
    // Light userdata is a bare address: Lua neither owns the character nor learns when it is
    // destroyed.
    lua_pushlightuserdata(state, character);
    lua_setglobal(state, global);
    return character;
  }
  using System_c = test::ReportingClientScripts_c;

  System_c m_System;
  std::vector<std::unique_ptr<NPC_c>> m_Characters;
  AILinks_t m_SavedLinks = {};
  bool m_bRan = false;
};

using Reports_t = std::vector<std::string>;

// Runs the line, then gives the word's answer and the reports it made.
#define EXPECT_WORD(line, answer, ...)                                   \
  do {                                                                   \
    m_System.m_Reports.clear();                                          \
    EXPECT_EQ(Run(std::string("result = ") + (line)), answer) << (line); \
    EXPECT_EQ(m_System.m_Reports, (Reports_t{__VA_ARGS__})) << (line);   \
  } while (0)

// Follows the definition record through a full cycle: Prefetch picks the set, Start opens a brain,
// State closes each behaviour into it and End moves the brain into the set. EXPECT_WORD without a
// report also demands that none was made.
TEST_F(BrainScriptWordsTest, ABrainSetIsDefinedWordByWord) {
  const ai::DefinitionState_t& definition = m_System.m_Definition;
  EXPECT_WORD("Brain.Prefetch('guards')", "true");
  EXPECT_WORD("Brain.StartFuzzy('patrol', true)", "true");
  ASSERT_NE(definition.m_pFuzzy, nullptr);
  // Both pointers name the same object. The fuzzy one serves words such as SwitchDelay that apply
  // to that kind alone, and End has to clear both.
  EXPECT_EQ(definition.m_pBrain, definition.m_pFuzzy);
  EXPECT_WORD("Brain.SwitchDelay(2.5)", "true");
  EXPECT_WORD("Brain.InterruptOnHit('hurt')", "true");
  EXPECT_WORD("Brain.InterruptOnHandler('lamp', 'lantern')", "true");
  EXPECT_WORD("Behavior.Record('walk')", "true");
  EXPECT_WORD("Brain.End()", "false", "Brain_End error");  // a behaviour is still open
  EXPECT_WORD("Brain.State('walking')", "true");
  EXPECT_EQ(definition.m_pBehavior, nullptr);
  EXPECT_WORD("Brain.State('again')", "false", "Brain_State error");  // no behaviour open
  EXPECT_WORD("Brain.End()", "true");
  EXPECT_EQ(definition.m_pBrain, nullptr);
  EXPECT_EQ(definition.m_pFuzzy, nullptr);

  ai::BrainSet_c* set = BrainSetFind("guards");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->m_iCount, 1);
  auto* brain = static_cast<ai::BrainFuzzy_c*>(set->Get(0));
  EXPECT_STREQ(brain->m_szName.Get(), "patrol");
  EXPECT_EQ(brain->m_bRepeat, 1);
  EXPECT_EQ(brain->m_fBrainSwitchDelay, 2.5f);
  EXPECT_STREQ(brain->m_szHitBrain.Get(), "hurt");
  EXPECT_STREQ(brain->m_szHandlerBrain.Get(), "lamp");
  EXPECT_STREQ(brain->m_szHandlerItem.Get(), "lantern");
  ASSERT_EQ(brain->m_iBehaviorCount, 1);
  EXPECT_STREQ(brain->m_apBehaviors[0]->m_szDisplayName.Get(), "walking");

  // The two scripted kinds.
  EXPECT_WORD("Brain.StartScripted('rounds')", "true");
  // The number of arguments picks the kind: a name alone gives a one-by-one brain, and a second
  // string, the state function, gives a scripted one.
  EXPECT_NE(dynamic_cast<ai::BrainOneByOne_c*>(definition.m_pBrain), nullptr);
  EXPECT_WORD("Brain.End()", "true");
  EXPECT_WORD("Brain.StartScripted('show', 'next_state')", "true");
  auto* scripted = dynamic_cast<ai::BrainScripted_c*>(definition.m_pBrain);
  ASSERT_NE(scripted, nullptr);
  EXPECT_STREQ(scripted->m_szStateFunction.Get(), "next_state");
  EXPECT_WORD("Brain.SwitchDelay(1)", "false", "Brain_SwitchDelay error");  // not a fuzzy brain
  EXPECT_WORD("Brain.End()", "true");
  // The set stays selected after End, so patrol, rounds and show all landed in it after a single
  // Prefetch.
  EXPECT_EQ(set->m_iCount, 3);
}

TEST_F(BrainScriptWordsTest, OnlyTheAcceptedFormsAreTakenAndARefusalChangesNothing) {
  // The order of the rows matters, since each runs on the state left by those before it. Brain 'a'
  // opens midway, so 'b' is refused; End then fails for want of a set, and succeeds once
  // Prefetch('set') has supplied one. Types are strict: the string '1' is no number for
  // SwitchDelay.
  const struct {
    const char* m_pLine;
    const char* m_pAnswer;
    const char* m_pReport;  // null: none
  } lines[] = {
      {"Brain.StartFuzzy()", "false", "Brain_StartFuzzy error"},
      {"Brain.StartFuzzy(3)", "false", "Brain_StartFuzzy error"},
      {"Brain.StartFuzzy('a', 1)", "false", "Brain_StartFuzzy error"},
      {"Brain.StartFuzzy('a', true, true)", "false", "Brain_StartFuzzy error"},
      {"Brain.StartScripted('a', 'b', 'c')", "false", "Brain_StartScripted error"},
      {"Brain.StartScripted('a', 2)", "false", "Brain_StartScripted error"},
      {"Brain.InterruptTo('x')", "false", "Brain_InterruptTo error"},  // no brain open
      {"Brain.End()", "false", "Brain_End error"},
      {"Brain.Prefetch()", "false", "Brain_Prefetch error"},
      {"Brain.Prefetch(7)", "false", "Brain_Prefetch error"},
      {"Brain.StartFuzzy('a')", "true", nullptr},
      {"Brain.StartFuzzy('b')", "false", "Brain_StartFuzzy error"},  // a brain is open
      {"Brain.StartScripted('b')", "false", "Brain_StartScripted error"},
      {"Brain.End()", "false", "Brain_End error"},  // no set prefetched: the brain stays open
      {"Brain.InterruptOnCry()", "false", "Brain_InterruptOnCry error"},
      {"Brain.InterruptOnTalk('a', 'b')", "false", "Brain_InterruptOnTalk error"},
      {"Brain.InterruptOnHandler('a')", "false", "Brain_InterruptOnHandler error"},
      {"Brain.InterruptTo()", "false", "Brain_InterruptTo error"},
      {"Brain.InterruptSenseTo('a', 'b', 'c')", "false", "Brain_InterruptSenseTo error"},
      {"Brain.SwitchDelay('1')", "false", "Brain_SwitchDelay error"},
      {"Brain.State('x')", "false", "Brain_State error"},
      {"Brain.Prefetch('set')", "true", nullptr},
      {"Brain.End(1)", "false", "Brain_End error"},
      {"Brain.End()", "true", nullptr},
  };
  for (const auto& line : lines) {
    m_System.m_Reports.clear();
    EXPECT_EQ(Run(std::string("result = ") + line.m_pLine), line.m_pAnswer) << line.m_pLine;
    // A refusal is an ordinary false answer, so the rest of a script goes on running after a bad
    // call.
    EXPECT_TRUE(m_bRan) << line.m_pLine << ": a word never raises a script error";
    EXPECT_EQ(m_System.m_Reports, line.m_pReport ? Reports_t{line.m_pReport} : Reports_t{}) << line.m_pLine;
  }
  ASSERT_NE(BrainSetFind("set"), nullptr);
  // One brain, named 'a', shows that none of the refused rows added a brain or replaced the open
  // one.
  EXPECT_EQ(BrainSetFind("set")->m_iCount, 1);
  EXPECT_STREQ(BrainSetFind("set")->Get(0)->m_szName.Get(), "a");
}

TEST_F(BrainScriptWordsTest, InterruptToKeepsTheReturnBrainUnlessGivenOne) {
  EXPECT_WORD("Brain.StartFuzzy('idle')", "true");
  ai::Brain_c* brain = m_System.m_Definition.m_pBrain;
  EXPECT_WORD("Brain.InterruptTo('alarm', 'idle')", "true");
  EXPECT_STREQ(brain->m_szReturnBrain.Get(), "idle");
  EXPECT_WORD("Brain.InterruptTo('fight')", "true");
  EXPECT_STREQ(brain->m_szReturnBrain.Get(), "idle") << "one argument keeps it";
  // A single InterruptTo writes the same target into all eight interrupt fields. The return brain
  // is apart from them and changes only when a second argument is given.
  for (const String_T<32>* field :
       {&brain->m_szCastBrain, &brain->m_szHitBrain, &brain->m_szContainerHitBrain, &brain->m_szCombatBrain,
        &brain->m_szCryBrain, &brain->m_szEnemyBrain, &brain->m_szClickBrain, &brain->m_szTalkBrain})
    EXPECT_STREQ(field->Get(), "fight");
  EXPECT_EQ(brain->m_bSenseGateAny, 0);
  EXPECT_WORD("Brain.InterruptSenseTo('', 'home')", "true");
  EXPECT_STREQ(brain->m_szReturnBrain.Get(), "home");
  EXPECT_STREQ(brain->m_szHitBrain.Get(), "") << "an empty name clears them";
  // InterruptTo left the gates at 0; InterruptSenseTo fills the same fields and raises these three
  // as well.
  EXPECT_EQ(brain->m_bSenseGateAny + brain->m_bSenseGateCry + brain->m_bSenseGateCombat, 3);
}

TEST_F(BrainScriptWordsTest, PrefetchClearsBySetDefaultOrAddsToTheOldBrains) {
  // Both rounds pass false for clear. Had the second Prefetch emptied the set, 'one' would be gone
  // and the count would be 1.
  for (const char* name : {"one", "two"})
    Run(std::string("Brain.Prefetch('village', false) Brain.StartFuzzy('") + name + "') Brain.End()");
  ASSERT_EQ(BrainSetFind("village")->m_iCount, 2) << "clear false: the next brain joins the old";
  EXPECT_WORD("Brain.Prefetch('village')", "true");
  EXPECT_EQ(BrainSetFind("village")->m_iCount, 0) << "clear by default";
}

TEST_F(BrainScriptWordsTest, AFullSetWarnsAndLeavesTheBrainOpen) {
  test::WarningCatcher warnings;
  // Fills the set to its limit of 32, closing each brain before the next one starts, because Start
  // refuses while one is open.
  Run("Brain.Prefetch('crowd') for i = 1, 32 do Brain.StartFuzzy('b' .. i) Brain.End() end");
  ASSERT_EQ(BrainSetFind("crowd")->m_iCount, 32);
  EXPECT_WORD("Brain.StartFuzzy('b33')", "true");
  // The limit is met at End and not at Start: 'b33' opens normally and then finds no room. It
  // stays in the definition record, so it is not lost and a later End can still place it.
  EXPECT_WORD("Brain.End()", "false", "Brain_End error");
  EXPECT_NE(warnings.All().find("Too many brains in prefetch 'crowd'"), std::string::npos) << warnings.All();
  ASSERT_NE(m_System.m_Definition.m_pBrain, nullptr) << "the brain stays open";
  EXPECT_STREQ(m_System.m_Definition.m_pBrain->m_szName.Get(), "b33");
}

TEST_F(BrainScriptWordsTest, AThirtyThirdStateIsRefusedAsEndRefusesIt) {
  // Each behaviour is closed by its own State call, which brings the brain to 32 behaviours, the
  // most it takes.
  Run("Brain.StartFuzzy('busy') for i = 1, 32 do Behavior.Record('w' .. i) Brain.State('s' .. i) end");
  ASSERT_EQ(m_System.m_Definition.m_pBrain->m_iBehaviorCount, 32);
  EXPECT_WORD("Behavior.Record('w33')", "true");
  EXPECT_WORD("Brain.State('s33')", "false", "Brain_State error");
  // Unlike a full set, which leaves its brain open, a full brain costs the behaviour: the slot is
  // emptied. That is why the next Behavior.Record succeeds.
  EXPECT_EQ(m_System.m_Definition.m_pBehavior, nullptr) << "the 33rd went";
  EXPECT_WORD("Behavior.Record('w')", "true");
  // The name has 40 characters. Its length is reported first and the general refusal second, even
  // though the brain is full as well.
  EXPECT_WORD("Brain.State('a_state_name_of_forty_characters_long___')", "false",
              "Brain_State : 'a_state_name_of_forty_characters_long___' is too long", "Brain_State error");
}

TEST_F(BrainScriptWordsTest, AWordThatGetsNoMemoryRefusesWithItsMessage) {
  // Makes the next allocation fail, once. The last StartScripted below succeeds without any reset,
  // so a failure is used up when it happens.
  AIAllocFailNext(1);
  EXPECT_WORD("Brain.StartFuzzy('a')", "false", "Brain_StartFuzzy error");
  // The record must stay empty after the failure, or the next Start would be refused for an open
  // brain instead of for memory.
  EXPECT_EQ(m_System.m_Definition.m_pBrain, nullptr);
  AIAllocFailNext(1);
  EXPECT_WORD("Brain.StartScripted('a', 'f')", "false", "Brain_StartScripted error");
  EXPECT_EQ(m_System.m_Definition.m_pScripted, nullptr);
  EXPECT_WORD("Brain.StartScripted('a', 'f')", "true");
}

TEST_F(BrainScriptWordsTest, ClearingTheSetsDestroysAnOpenBrainAndBehaviour) {
  Run("Brain.Prefetch('half') Brain.StartFuzzy('open') Behavior.Record('walk')");
  ASSERT_NE(m_System.m_Definition.m_pBehavior, nullptr);
  // Read before the clear, because the brain is destroyed by it and the registry can afterwards be
  // asked by id alone.
  const int32_t id = m_System.m_Definition.m_pBrain->m_iId;
  BrainSetsClear();
  EXPECT_EQ(m_System.m_Definition.m_pBrain, nullptr);
  EXPECT_EQ(m_System.m_Definition.m_pFuzzy, nullptr);
  EXPECT_EQ(m_System.m_Definition.m_pBehavior, nullptr);
  EXPECT_EQ(m_System.m_Definition.m_pSet, nullptr);
  EXPECT_EQ(BrainPrototypeFind(id, nullptr), nullptr) << "the open prototype left the registry";
  // The ids start again and a new brain takes the old one's without meeting it.
  EXPECT_WORD("Brain.Prefetch('again') and Brain.StartFuzzy('new')", "true");
  EXPECT_EQ(m_System.m_Definition.m_pBrain->m_iId, 0);
  EXPECT_EQ(BrainPrototypeFind(0, nullptr), m_System.m_Definition.m_pBrain);
}

// Adds two prefetched sets and one registered character with id 7 and no brains yet. In 'guards',
// watch is brain 0 and alarm is brain 1, and the tests rely on those positions.
class BrainCharacterWordsTest : public BrainScriptWordsTest {
 protected:
  void SetUp() override {
    BrainScriptWordsTest::SetUp();
    Run("Brain.Prefetch('guards') "
        "Brain.StartFuzzy('watch') Behavior.Record('stand') Brain.State('standing') Brain.End() "
        "Brain.StartFuzzy('alarm') Behavior.Record('run') Brain.State('running') Brain.End() "
        "Brain.Prefetch('wolf') Brain.StartFuzzy('hunt') Brain.End()");
    m_pGuard = Character(7, "guard");
  }
  PlaceBehavior* Behavior(NPC_c* character, int32_t brain) {
    // Reads the first behaviour of a loaded brain, so it suits watch and alarm. The 'hunt' brain
    // is defined without a behaviour and has nothing at index 0.
    return static_cast<PlaceBehavior*>(
        static_cast<ai::Brain_c*>(character->m_apBrains[brain])->m_apBehaviors[0]);
  }
  NPC_c* m_pGuard = nullptr;
};

TEST_F(BrainCharacterWordsTest, LoadGivesASetToTheCharacterNamedOrTheCurrentOne) {
  EXPECT_WORD("Brain.Load(guard, 'guards')", "true");
  EXPECT_EQ(m_pGuard->m_iBrainCount, 2);
  EXPECT_WORD("Brain.Load(guard, 'nobody_prefetched_this')", "false");  // silent; brains kept
  EXPECT_EQ(m_pGuard->m_iBrainCount, 2);
  EXPECT_WORD("Brain.Load(guard, 'wolf', false)", "true");  // replace false: appended
  EXPECT_EQ(m_pGuard->m_iBrainCount, 3);
  // Merging finds the 'hunt' brain appended just before and puts the new one in its place, so the
  // count stays at 3 where a plain append would give 4.
  EXPECT_WORD("Brain.Load(guard, 'wolf', false, true)", "true");  // merge: in the place of its name
  EXPECT_EQ(m_pGuard->m_iBrainCount, 3);
  EXPECT_WORD("Brain.Load('wolf')", "false");  // no current character
  // With no handle as first argument, Load falls back on the character that set off the current
  // event.
  m_System.m_pEventInitiator = m_pGuard;
  EXPECT_WORD("Brain.Load('wolf')", "true");
  // Replacing is the default: the three brains held before give way to the single one of 'wolf'.
  EXPECT_EQ(m_pGuard->m_iBrainCount, 1);
  EXPECT_WORD("Brain.Load(guard, 'wolf', 1)", "false");
  m_System.m_pEventInitiator = nullptr;

  // The default set: the character-table name's, else the model setup's.
  NPC_c* wolf = Character(8, "wolf", "wolf");
  // This character is named 'wolf', which is also the name of a prefetched set, so the default
  // needs no set argument.
  EXPECT_WORD("Brain.LoadDefault(wolf)", "true");
  EXPECT_STREQ(wolf->m_apBrains[0]->GetBrainName(), "hunt");
  EXPECT_WORD("Brain.LoadDefault(wolf, true, false, true)", "true");  // the extra flag is ignored
  EXPECT_WORD("Brain.LoadDefault(wolf, true, false, true, true)", "false", "Brain_LoadDefault : args error");
  EXPECT_WORD("Brain.LoadDefault(wolf, 'x')", "false", "Brain_LoadDefault : args error");
  EXPECT_WORD("Brain.LoadDefault()", "false", "Brain_LoadDefault : no character");
}

TEST_F(BrainCharacterWordsTest, AHandleThatIsNoLiveCharacterIsNoCharacter) {
  // The address of a character that has ended, kept by the script.
  auto ended = std::make_unique<NPC_c>(9, "ghost");
  // Kept as a bare address and not read through. A word may only compare such a handle with the
  // known characters, since the object behind it is gone.
  void* const stale = ended.get();
  ended.reset();
  lua_State* state = m_System.GetStateMachine()->GetState();
  lua_pushlightuserdata(state, stale);
  lua_setglobal(state, "ghost");
  // No object lives at this address, so a word that looked inside the handle before checking it
  // would crash the test.
  lua_pushlightuserdata(state, reinterpret_cast<void*>(0x10));
  lua_setglobal(state, "junk");
  EXPECT_WORD("Brain.Load(ghost, 'guards')", "false");
  EXPECT_WORD("Brain.Pop(junk)", "false", "LUA_Pop: no character");
  EXPECT_WORD("Brain.Push(ghost, 'alarm')", "false", "LUA_Push: no character");
  EXPECT_WORD("Brain.SelectPlace(junk, 'gate')", "false", "LUA_SelectPlace: no character");
  // A handle of the right type that matches no character gives the number -1, while an argument of
  // the wrong type, like nil below, gives false and a report.
  EXPECT_WORD("Brain.IdToNum(junk)", "-1");
  EXPECT_WORD("Brain.IdToNum(guard)", "7");
  EXPECT_WORD("Brain.IdToNum(nil)", "false", "ClientScriptSystem_c::Brain_IdToNum: args error");
  EXPECT_WORD("Brain.NumToId(7) == guard", "true");
  EXPECT_WORD("Brain.NumToId(7.9) == guard", "true");  // truncated
  // The ended character was built with id 9 but was not entered in the id table, so the number
  // leads nowhere.
  EXPECT_WORD("Brain.NumToId(9)", "false", "ClientScriptSystem_c::Brain_NumToId: no such character");
  EXPECT_WORD("Brain.NumToId(-1)", "false", "ClientScriptSystem_c::Brain_NumToId: no such character");
  EXPECT_WORD("Brain.NumToId('7')", "false", "ClientScriptSystem_c::Brain_NumToId: args error");
  // Taken from the world, the character is no character any more.
  m_pGuard->m_bRemoved = 1;
  EXPECT_WORD("Brain.IdToNum(guard)", "-1");
  EXPECT_WORD("Brain.NumToId(7)", "false", "ClientScriptSystem_c::Brain_NumToId: no such character");
}

TEST_F(BrainCharacterWordsTest, PopAndPushMoveTheCharactersBrainStack) {
  Run("Brain.Load(guard, 'guards')");
  // Puts the first brain, watch, on the stack, so that the pushes have something to stand on and
  // depth 0 means watch is running.
  m_pGuard->ActivateTopBrain();
  EXPECT_WORD("Brain.Push(guard, 'alarm')", "true");
  EXPECT_EQ(m_pGuard->m_iBrainDepth, 1);
  // The word answers true although nothing moves: watch already lies at the bottom, and the depth
  // stays 1 instead of going to 2.
  EXPECT_WORD("Brain.Push(guard, 'watch')", "true");
  EXPECT_EQ(m_pGuard->m_iBrainDepth, 1) << "already on the stack";
  Run("Brain.Load(guard, 'guards')");
  m_pGuard->ActivateTopBrain();
  Run("Brain.Push(guard, 'alarm')");
  // More steps are asked for than the stack has above its bottom: from depth 1 the pop ends at 0
  // and not below.
  EXPECT_WORD("Brain.Pop(guard, 2.7)", "true");
  EXPECT_EQ(m_pGuard->m_iBrainDepth, 0);
  // 0/0 is NaN, which Lua still types as a number, so a type check alone would let it through to
  // the conversion.
  EXPECT_WORD("Brain.Pop(guard, 0/0)", "false", "LUA_Pop: args error");
  EXPECT_WORD("Brain.Pop(guard, 'x')", "false", "LUA_Pop: args error");
  EXPECT_WORD("Brain.Push(guard)", "false", "LUA_Push: args error");
}

TEST_F(BrainCharacterWordsTest, APlaceGoesToTheNamedBrainOrToEveryBrain) {
  ASSERT_TRUE(PlaceTagAdd("gate", D3DXVECTOR4(3.0f, 0.0f, 0.0f, 1.0f)));
  // The two points named 'far' lie 500 and 10 from the guard at the origin. With a range of 64
  // just the second qualifies, so an x of 10 below proves which was picked.
  ASSERT_TRUE(PlaceTagAdd("far", D3DXVECTOR4(500.0f, 0.0f, 0.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("far", D3DXVECTOR4(10.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_WORD("Brain.SelectPlace(guard, 'gate')", "false",
              "LUA_SelectPlace: Script_ConcretePlace error");  // no brain
  Run("Brain.Load(guard, 'guards')");
  EXPECT_WORD("Brain.SelectPlace(guard, 'gate', 'alarm')", "true");
  // Naming 'alarm' sends the place to brain 1 alone, so brain 0 has received none.
  EXPECT_EQ(Behavior(m_pGuard, 0)->m_iPlaces, 0);
  EXPECT_EQ(Behavior(m_pGuard, 1)->m_Place, "gate");
  EXPECT_EQ(Behavior(m_pGuard, 1)->m_fX, 3.0f);
  // A brain the character does not have: every brain takes it.
  EXPECT_WORD("Brain.SelectPlace(guard, 'gate', 'nap')", "true");
  // The unknown name 'nap' widens the delivery: watch gets its first place, and alarm its second
  // after the one sent to it by name.
  EXPECT_EQ(Behavior(m_pGuard, 0)->m_iPlaces, 1);
  EXPECT_EQ(Behavior(m_pGuard, 1)->m_iPlaces, 2);
  EXPECT_WORD("Brain.SelectPlace(guard, 'moon')", "false", "LUA_SelectPlace: Script_ConcretePlace error");
  EXPECT_WORD("Brain.SelectPlace(guard)", "false", "LUA_SelectPlace: args error");
  // In range: the point within 64 of the character (at the origin).
  EXPECT_WORD("Brain.SelectPlaceInRange(guard, 'far', 'watch')", "true");
  EXPECT_EQ(Behavior(m_pGuard, 0)->m_fX, 10.0f);
  EXPECT_WORD("Brain.SelectPlaceInRange(guard, 'moon')", "false",
              "LUA_SelectPlaceInVisionRange: Script_ConcretePlaceInVisionRange error");
  // A plain number is no handle at all and counts as an argument error, unlike an unknown handle,
  // which is reported as no character.
  EXPECT_WORD("Brain.SelectPlaceInRange(1, 'far')", "false", "LUA_SelectPlaceInVisionRange: args error");
}

TEST_F(BrainCharacterWordsTest, NoBrainIsLoadedForACharacterInItsOwnBrainStep) {
  Run("Brain.Load(guard, 'guards')");
  // As a Lua term of its brain would call them while its step runs.
  ++m_pGuard->m_iBrainSteps;
  EXPECT_WORD("Brain.Load(guard, 'wolf')", "false");
  EXPECT_WORD("Brain.LoadDefault(guard)", "false");
  EXPECT_STREQ(m_pGuard->m_apBrains[0]->GetBrainName(), "watch");
  // Once the step count is back down, the same Load succeeds, so the refusal came from the step
  // and not from the arguments.
  --m_pGuard->m_iBrainSteps;
  EXPECT_WORD("Brain.Load(guard, 'wolf')", "true");
}
}  // namespace

namespace {
// The demo's client script list runs in the client's system and defines the villagers' set: the
// road, the calm wait by mood, home, the flight, the linger after a talk and the stop at the
// village bell, each with its terms. The brain words find the
// system's definition record through the AI's link, as in the game.
TEST(BrainScriptMedia, TheDemosClientScriptsDefineTheVillagersSet) {
  // This test does not use the fixture, so it saves the global links and clears the sets itself.
  const AILinks_t saved = g_AILinks;
  g_AILinks.m_pfnDefinitionState = ClientScriptDefinitionState;
  // Search paths are global; emptying them first makes sure the scripts are read from the media
  // folder added next.
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", false, false));
  test::ReportingClientScripts_c scripts;
  EXPECT_TRUE(scripts.RunFileList("scriptlist_client.csv"));
  // The streamed front() is evaluated only when the check fails, which means the list has an
  // entry; on success the empty list is not touched.
  EXPECT_TRUE(scripts.m_Reports.empty()) << scripts.m_Reports.front();
  ai::BrainSet_c* set = BrainSetFind("villager");
  ASSERT_NE(set, nullptr);
  ASSERT_GE(set->m_iCount, 1);
  EXPECT_STREQ(set->Get(0)->m_szName.Get(), "villager_day");
  auto* day = dynamic_cast<ai::Brain_c*>(set->Get(0));
  ASSERT_NE(day, nullptr);
  // An assertion and not an expectation, because the loop below indexes all eight behaviours.
  ASSERT_EQ(day->m_iBehaviorCount, 8);
  // Order is part of the check. 'Wait' occurs three times, so the shown name is compared as well
  // to tell those behaviours apart.
  const struct {
    const char* m_pszName;
    const char* m_pszShown;
    int32_t m_iTerms;
  } kBehaviors[] = {{"WalkOnRoad", "walk the road", 2}, {"Wait", "wait and wander", 3},
                    {"GotoHomepoint", "go home", 2},    {"Runaway", "run away", 2},
                    {"Wait", "linger after a talk", 2}, {"Wait", "stop at the bell", 1},
                    {"TalkDialog", "chat with a neighbour", 2}, {"ListenDialog", "listen to a neighbour", 2}};
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_STREQ(day->m_apBehaviors[i]->m_szName.Get(), kBehaviors[i].m_pszName);
    EXPECT_STREQ(day->m_apBehaviors[i]->m_szDisplayName.Get(), kBehaviors[i].m_pszShown);
    EXPECT_EQ(day->m_apBehaviors[i]->m_iTermCount, kBehaviors[i].m_iTerms) << kBehaviors[i].m_pszShown;
  }
  // Done before the links are restored, while the script system whose definition record they lead
  // to is still alive.
  BrainSetsClear();
  FileSystemClear();
  g_AILinks = saved;
}
}  // namespace
