// PerceptionLuaTest.cpp -- the script variables as words and terms, and the Lua priority: the
// table its function gets, how its answer is read and clamped, and the words' refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/BrainFuzzy.h"
#include "ai/ClientVariables.h"
#include "ai/DefinitionState.h"
#include "ai/PerceptionLua.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/SenseCache.h"
#include "tests/ai/AITestSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
// The hooks in g_AILinks are plain function pointers, so their lambdas can't capture the fixture.
// They reach the running test's record and script system through this pointer and the next, which
// SetUp sets and TearDown clears.
ai::DefinitionState_t* g_pRecord = nullptr;
ScriptSystem_c* g_pScripts = nullptr;

class PerceptionLuaTest : public testing::Test {
 protected:
  void SetUp() override {
    // Copied before the hooks below replace entries, so TearDown can put back what was there.
    m_Saved = g_AILinks;
    g_pRecord = &m_Record;
    g_pScripts = &m_System;
    g_AILinks.m_pfnDefinitionState = [](lua_State*) { return g_pRecord; };
    g_AILinks.m_pfnClientScripts = [] { return g_pScripts; };
    m_System.GetStateMachine()->RegisterLibrary("Perception", g_PerceptionLuaWords);
    m_Record.m_pBrain = &m_Brain;
    // The fixture owns this raw pointer and deletes it in TearDown. A test that deletes it earlier
    // has to leave null or a new behaviour in its place.
    m_Record.m_pBehavior = new test::RecordingBehavior("watch");
    ClientVariablesInit();
    ResetObjectIdTables();
  }
  void TearDown() override {
    delete m_Record.m_pBehavior;
    m_Characters.clear();
    ResetObjectIdTables();
    ClientVariablesClear();
    g_AILinks = m_Saved;
    g_pRecord = nullptr;
    g_pScripts = nullptr;
  }
  // The global "result" after the text ran, as Lua prints it; the reports in m_Logs.
  std::string Run(const std::string& text) {
    // Cleared before the text runs, so Errors() reports on the latest Run and not on earlier ones.
    m_System.m_Logs.clear();
    EXPECT_TRUE(m_System.RunText(text)) << text;
    return m_System.Global("result");
  }
  // Keeps the first line of each report, without its 11-character prefix: "Lua Error: boom"
  // followed by a newline and more text gives "boom". Without a newline, find returns npos, the
  // count stays huge and substr takes the rest.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& log : m_System.m_Logs)
      if (log.rfind("Lua Error: ", 0) == 0) errors.push_back(log.substr(11, log.find('\n') - 11));
    return errors;
  }
  ai::Perception_c* Term(int index) { return m_Record.m_pBehavior->m_apTerms[index]; }
  // The vector holds the characters by unique_ptr, so a returned pointer stays valid when later
  // calls make the vector grow. It ends with m_Characters.clear() in TearDown.
  NPC_c* Character(uint32_t id, const char* name) {
    m_Characters.push_back(std::make_unique<NPC_c>(id, name));
    EXPECT_TRUE(IdTableAddCharacter(m_Characters.back().get(), id));
    return m_Characters.back().get();
  }

  test::RecordingScriptSystem m_System;
  ai::DefinitionState_t m_Record;
  ai::BrainFuzzy_c m_Brain{"guard"};
  AILinks_t m_Saved = {};
  std::vector<std::unique_ptr<NPC_c>> m_Characters;
};

using Errors_t = std::vector<std::string>;

TEST_F(PerceptionLuaTest, AVariableIsSetReadAndTurnedIntoAnUnclampedTerm) {
  EXPECT_EQ(Run("result = Perception.SetVariable('alarm', 2)"), "true");
  EXPECT_EQ(Run("result = Perception.Variable(1, 'alarm')"), "true");
  // A name nobody has set is accepted when the term is built; it reads 0 at evaluation.
  EXPECT_EQ(Run("result = Perception.Variable(3, 'never_set')"), "true");
  ASSERT_EQ(m_Record.m_pBehavior->m_iTermCount, 2);
  EXPECT_EQ(Term(0)->Evaluate(nullptr), 2.0f) << "not clamped";
  EXPECT_EQ(Term(1)->Evaluate(nullptr), 0.0f);
  EXPECT_EQ(Term(1)->m_fWeight, 3.0f) << "the weight is kept as given";
  EXPECT_EQ(Run("result = Perception.GetVariable('alarm')"), "2");
  EXPECT_EQ(Run("result = Perception.GetVariable('never_set')"), "0");
  // A long name is one variable with its first 31 characters.
  const std::string name(40, 'v');
  EXPECT_EQ(Run("result = Perception.SetVariable('" + name + "', 5)"), "true");
  EXPECT_EQ(Run("result = Perception.GetVariable('" + name.substr(0, 31) + "')"), "5");
  // A clone reads the same variable; clearing the table (a map change) makes it read 0.
  std::unique_ptr<ai::Perception_c> clone(Term(0)->Clone());
  EXPECT_EQ(clone->Evaluate(nullptr), 2.0f);
  // The clone was made while the variable held 2. Its reading has to change with the table, so a
  // term must not carry a copy of the value.
  ClientVariablesClear();
  EXPECT_EQ(clone->Evaluate(nullptr), 0.0f);
  EXPECT_EQ(Run("result = Perception.GetVariable('alarm')"), "0");
}

TEST_F(PerceptionLuaTest, AFullVariableTableDropsTheNewNameSilently) {
  // Uses 129 different names, one more than the 128 allowed below.
  Run("for i = 1, 129 do Perception.SetVariable('v' .. i, i) end");
  int stored = 0;
  // Null asks for the first entry, and each entry then leads to the next until null comes back.
  for (const ClientVariable_t* each = ClientVariableNext(nullptr); each; each = ClientVariableNext(each))
    ++stored;
  EXPECT_LE(stored, 128);
  // v1 was stored first, while there was still room, so this call changes an existing entry and
  // needs no new one.
  EXPECT_EQ(Run("result = Perception.SetVariable('v1', 77)"), "true");
  EXPECT_EQ(Run("result = Perception.GetVariable('v1')"), "77") << "an existing one is still set";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PerceptionLuaTest, TheWordsRefuseWrongArgumentsWithTheirMessages) {
  // Each row gives a line, the printed result and the reports in order. GetVariable refuses with
  // nil where the others give false, and LuaPriority reports twice: once for its arguments, once
  // for the word as a whole.
  const struct {
    const char* m_pLine;
    const char* m_pResult;
    Errors_t m_Errors;
  } lines[] = {
      {"result = Perception.Variable('x', 1)", "false", {"Perception_Variable: error"}},
      {"result = Perception.SetVariable(1, 2)", "false", {"Perception_SetVariable: error"}},
      {"result = Perception.GetVariable()", "nil", {"Perception_GetVariable: args error"}},
      {"result = Perception.LuaPriority('f')",
       "false",
       {"Perception_LuaPriority args error", "Perception_LuaPriority error"}},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(Run(line.m_pLine), line.m_pResult) << line.m_pLine;
    EXPECT_EQ(Errors(), line.m_Errors) << line.m_pLine;
  }
  delete m_Record.m_pBehavior;
  // Null makes the delete in TearDown harmless. It is also the case under test: the arguments
  // below are right, yet there is no behaviour to take the term. LuaPriority then leaves out its
  // args message, while Variable gives the same text as for wrong arguments.
  m_Record.m_pBehavior = nullptr;
  EXPECT_EQ(Run("result = Perception.LuaPriority(1, 'f')"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Perception_LuaPriority error"}) << "no behaviour being defined";
  EXPECT_EQ(Run("result = Perception.Variable(1, 'x')"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Perception_Variable: error"});
}

TEST_F(PerceptionLuaTest, ALuaPriorityReadsItsAnswerClampedAndNothingUsableAsZero) {
  ASSERT_TRUE(
      m_System.RunText("function gives(t) return answer end "
                       "function broken(t) error('boom') end"));
  // The function returns the global "answer", so the rows below can change the result without
  // building a new term. Weight 2 becomes 1 here, whereas the variable term above kept its 3.
  EXPECT_EQ(Run("result = Perception.LuaPriority(2, 'gives')"), "true");
  ai::Perception_c* term = Term(0);
  EXPECT_EQ(term->m_fWeight, 1.0f) << "the weight is clamped";
  NPC_c* owner = Character(3, "guard");
  AIContext context(owner);
  // Numbers are clamped to 0..1, so 1.5 gives 1 and -3 gives 0. The NaN from 0/0 gives 0, true
  // counts as 1, and a string, nil or a table counts as 0.
  const struct {
    const char* m_pAnswer;
    float m_fValue;
  } answers[] = {{"0.25", 0.25f}, {"1.5", 1.0f},   {"-3", 0.0f},  {"'yes'", 0.0f}, {"0/0", 0.0f},
                 {"true", 1.0f},  {"false", 0.0f}, {"nil", 0.0f}, {"{}", 0.0f}};
  for (const auto& each : answers) {
    ASSERT_TRUE(m_System.RunText(std::string("answer = ") + each.m_pAnswer));
    EXPECT_EQ(term->Evaluate(&context), each.m_fValue) << each.m_pAnswer;
  }
  // Called at every evaluation.
  ASSERT_TRUE(m_System.RunText("answer = 0.5"));
  EXPECT_EQ(term->Evaluate(&context), 0.5f);
  // A failing or missing function gives 0 without a message.
  m_System.m_Logs.clear();
  // "broken" exists and raises an error when called; "nowhere" is a global that was never defined.
  for (const char* function : {"broken", "nowhere"}) {
    ai::PerceptionLuaPriority_c other(1.0f, function);
    EXPECT_EQ(other.Evaluate(&context), 0.0f) << function;
  }
  EXPECT_TRUE(m_System.m_Logs.empty());
  // The clone has the name and the weight, not the last value.
  std::unique_ptr<ai::Perception_c> clone(term->Clone());
  EXPECT_STREQ(static_cast<ai::PerceptionLuaPriority_c*>(clone.get())->m_szFunction.Get(), "gives");
  // The original last evaluated to 0.5, so 0 here shows that the result was not copied.
  EXPECT_EQ(static_cast<ai::PerceptionLuaPriority_c*>(clone.get())->m_fResult, 0.0f);
}

TEST_F(PerceptionLuaTest, TheFunctionSeesTheSensesAndMayAnswerACharacter) {
  ASSERT_TRUE(m_System.RunText(
      "function pick_enemy(t) return t.enemy end "
      "function pick_first(t) return t[1] end "
      "function pick_stale(t) return stale end "
      "function look(t) seen_this = t.this_id ~= nil; seen_custom = t.custom ~= nil; "
      "seen_visible = t.visible_by_players; crowd = t.friends_croud_weight; count = #t; return 0 end"));
  NPC_c* owner = Character(1, "guard");
  NPC_c* enemy = Character(2, "wolf");
  NPC_c* player = Character(3, "hero");
  AIContext context(owner);
  // One reference is taken for each context slot that points at a character, so enemy gets two:
  // one for m_pEnemy, one for m_apActors[1].
  enemy->AddRef();
  context.m_pEnemy = enemy;
  player->AddRef();
  context.m_apActors[0] = player;
  enemy->AddRef();
  context.m_apActors[1] = enemy;
  context.m_iActorCount = 2;
  context.m_fFriendsWeight = 0.25f;

  ai::PerceptionLuaPriority_c look(1.0f, "look");
  // look leaves what it saw in Lua globals, because its return value could carry only one number
  // or character.
  look.Evaluate(&context);
  EXPECT_EQ(m_System.Global("seen_this"), "true");
  EXPECT_EQ(m_System.Global("seen_custom"), "false") << "no target selected";
  EXPECT_EQ(m_System.Global("seen_visible"), "nil");
  EXPECT_EQ(m_System.Global("crowd"), "0.25");
  EXPECT_EQ(m_System.Global("count"), "2");

  ai::PerceptionLuaPriority_c byEnemy(1.0f, "pick_enemy"), byFirst(1.0f, "pick_first"),
      stale(1.0f, "pick_stale");
  byEnemy.Evaluate(&context);
  EXPECT_EQ(byEnemy.m_pResultCharacter, enemy);
  // A character as the answer goes to m_pResultCharacter and leaves the number at 0.
  EXPECT_EQ(byEnemy.m_fResult, 0.0f);
  byFirst.Evaluate(&context);
  EXPECT_EQ(byFirst.m_pResultCharacter, player);
  // An address that is no live character of the client is no character.
  auto ended = std::make_unique<NPC_c>(9, "ghost");
  // Only the address is kept. The object is destroyed on the next line, so the term has to reject
  // the pointer without reading through it.
  void* const gone = ended.get();
  ended.reset();
  lua_State* state = m_System.GetStateMachine()->GetState();
  // The push and lua_setglobal, which pops, leave the Lua stack as it was. pick_stale then returns
  // this address.
  lua_pushlightuserdata(state, gone);
  lua_setglobal(state, "stale");
  stale.Evaluate(&context);
  EXPECT_EQ(stale.m_pResultCharacter, nullptr);
  // The next call drops the character it kept.
  context.m_pEnemy = nullptr;
  // t.enemy is now nil, so the answer names no character and the one kept from the first call must
  // go.
  byEnemy.Evaluate(&context);
  EXPECT_EQ(byEnemy.m_pResultCharacter, nullptr);
  // m_pEnemy was set to null by hand, without a release, so the reference taken for it is given
  // back here.
  enemy->Release();
}
}  // namespace
