// ClientVariablesTest.cpp -- the client variable table (names cut to 31 characters, a full probe
// path refused), brains' behaviours by name, the brain sets and the random horizontal direction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/Behavior.h"
#include "ai/BrainFuzzy.h"
#include "tests/ai/AITestSupport.h"
#include "ai/ClientVariables.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"

namespace {
// Exercises the named float variables, the lookup of behaviours, the registry of brain sets and
// the random ground direction. The variables and the brain sets live in global state, so the tests
// that fill them also clear them at the end, and the variable tests call the init first. The
// direction test seeds the global generator itself to make the draw predictable.
TEST(ClientVariablesTest, ANameIsSetCreatedAndCutTo31Characters) {
  ClientVariableTable_t* table = ClientVariablesInit();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(ClientVariableSet("gate_open", 1.0f));
  // Setting a known name overwrites its value, so with the long name below the count is 2, not 3.
  EXPECT_TRUE(ClientVariableSet("gate_open", 2.5f));
  const std::string longName(40, 'v');
  EXPECT_TRUE(ClientVariableSet(longName.c_str(), 7.0f));
  int count = 0;
  for (auto* entry = table->First(); entry; entry = table->Next(entry)) ++count;
  EXPECT_EQ(count, 2);
  ASSERT_NE(ClientVariableFind("gate_open"), nullptr);
  EXPECT_EQ(ClientVariableFind("gate_open")->m_fValue, 2.5f);
  // The long name and its first 31 characters are one variable.
  ASSERT_NE(ClientVariableFind(longName.substr(0, 31).c_str()), nullptr);
  // The lookup cuts its argument as the store does, so the 40-character name still finds the
  // record kept under 31.
  EXPECT_STREQ(ClientVariableFind(longName.c_str())->m_szName.Get(), longName.substr(0, 31).c_str());
  ClientVariablesClear();
  EXPECT_EQ(table->First(), nullptr);
  EXPECT_EQ(ClientVariableFind("gate_open"), nullptr);
}

TEST(ClientVariablesTest, AFullTableRefusesANewNameAndKeepsEveryValue) {
  ClientVariablesInit();
  int stored = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string name = "var" + std::to_string(i);
    if (ClientVariableSet(name.c_str(), static_cast<float>(i))) ++stored;
  }
  // 128 slots, each probe path at most 85 long: the table fills and then refuses.
  EXPECT_LE(stored, 128);
  // A name is refused when its whole probe path is taken, which is where the lower bound of 85
  // comes from.
  EXPECT_GE(stored, 85);
  int held = 0;
  for (auto* entry = ClientVariables()->First(); entry; entry = ClientVariables()->Next(entry)) {
    ++held;
    // The name carries its value: "var17" must hold 17, and the + 3 skips "var". A refused name
    // that overwrote another record would show up here.
    EXPECT_EQ(entry->m_pValue->m_szName.Get(), std::string(entry->m_pKey));
    EXPECT_EQ(std::to_string(static_cast<int>(entry->m_pValue->m_fValue)),
              entry->m_pValue->m_szName.Get() + 3);
  }
  EXPECT_EQ(held, stored);
  ClientVariablesClear();
}

TEST(ClientVariablesTest, NextWalksTheFilledSlotsInTheTablesOrder) {
  ClientVariablesInit();
  EXPECT_EQ(ClientVariableNext(nullptr), nullptr) << "an empty table";
  for (const char* name : {"bridge", "gate", "well", "tower"}) ASSERT_TRUE(ClientVariableSet(name, 1.0f));
  // The same records, in the same order, as the table's own walk.
  std::vector<const ClientVariable_t*> walked, next;
  for (auto* entry = ClientVariables()->First(); entry; entry = ClientVariables()->Next(entry))
    walked.push_back(entry->m_pValue);
  // Null asks for the first record, and each record returned is the argument for the next step.
  for (const ClientVariable_t* at = ClientVariableNext(nullptr); at; at = ClientVariableNext(at))
    next.push_back(at);
  EXPECT_EQ(next, walked);
  EXPECT_EQ(next.size(), 4u);
  // A record that is none of the table's ends the walk.
  const ClientVariable_t stranger = {};
  EXPECT_EQ(ClientVariableNext(&stranger), nullptr);
  ClientVariablesClear();
}

TEST(BehaviorTest, ABehaviourIsFoundByDisplayNameIgnoringCaseThenByExactName) {
  ai::BrainFuzzy_c brain("guard");
  brain.Add(new test::RecordingBehavior("patrol", "Walk About"));
  brain.Add(new test::RecordingBehavior("walk about", "Other"));
  brain.Add(new test::RecordingBehavior("Attack", "Fight"));
  // Only the first behaviour's display name matches here. The second one's name differs in case,
  // and names are compared exactly, as "attack" shows below.
  EXPECT_EQ(BrainFindBehavior(&brain, "WALK ABOUT"), brain.m_apBehaviors[0]);
  EXPECT_EQ(BrainFindBehavior(&brain, "Attack"), brain.m_apBehaviors[2]);
  EXPECT_EQ(BrainFindBehavior(&brain, "attack"), nullptr);
  EXPECT_EQ(BrainFindBehavior(nullptr, "patrol"), nullptr);

  EXPECT_FALSE(BrainSetCharacterParam(&brain, "none", nullptr, nullptr)) << "no such behaviour";
  EXPECT_FALSE(BrainSetCharacterParam(&brain, nullptr, nullptr, nullptr)) << "no term takes it";
}

TEST(BehaviorTest, BrainSetsAreClearedWhole) {
  BrainSetAdd("a")->Add(new ai::BrainFuzzy_c("x"));
  BrainSetAdd("b");
  // Adding a name that exists returns the set already there, so three adds leave two sets.
  EXPECT_EQ(BrainSetAdd("a"), BrainSetFind("a"));
  EXPECT_EQ(BrainSetCount(), 2);
  BrainSetsClear();
  EXPECT_EQ(BrainSetCount(), 0);
  EXPECT_EQ(BrainSetFind("a"), nullptr);
}

TEST(BehaviorTest, TheGroundDirectionIsAUnitVectorFromTheBehaviourGenerator) {
  g_BehaviorRandom.SetSeed(1234);
  uint32_t state = 1234;
  // The same generator step is run on a local copy of the seed to predict the angle, from 0 to a
  // full turn in radians.
  const float angle = RandomLcgFloatRange(&state, 0.0f, 6.2831855f);
  const D3DXVECTOR4 direction = RandomHorizontalDirection();
  EXPECT_FLOAT_EQ(direction.x, std::sin(angle));
  EXPECT_EQ(direction.y, 0.0f);
  EXPECT_FLOAT_EQ(direction.z, std::cos(angle));
  EXPECT_EQ(direction.w, 1.0f);
  // Equal states show that the direction advanced the generator just as far as one range draw.
  EXPECT_EQ(g_BehaviorRandom.GetSeed(), state);
}
}  // namespace
