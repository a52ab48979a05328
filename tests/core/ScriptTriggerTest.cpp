// ScriptTriggerTest.cpp -- trigger sets: names, lookup, values and their tables in the state.
#include <gtest/gtest.h>

#include <string>

#include "core/LuaMetaTable.h"
#include "tests/core/ScriptTestSupport.h"

namespace {

// Checks trigger sets from both sides: C++ goes through the manager, scripts through the global
// table that carries the set's name, and each must see what the other wrote. The tests share one
// helper that makes a set and hands it to the manager.
class ScriptTriggerTest : public testing::Test {
 protected:
  TriggerManager_c* Triggers() { return m_System.GetTriggerManager(); }
  // The manager owns the set, and the returned pointer is good only until the manager drops it.
  TriggerSet_c* AddSet(const char* name) {
    auto* set = new TriggerSet_c(name, m_System.GetStateMachine());
    EXPECT_TRUE(Triggers()->AddSet(set));
    return set;
  }

  // Declared before the system, so it is built first and destroyed last and also hears warnings
  // from the system's own start and end.
  test::WarningCatcher m_Warnings;
  test::RecordingScriptSystem m_System;
};

TEST_F(ScriptTriggerTest, SetsAreNamedTablesOfTheState) {
  TriggerSet_c* quest = AddSet("quest");
  TriggerSet_c* world = AddSet("world");
  EXPECT_EQ(Triggers()->GetFirst(), world);
  EXPECT_EQ(Triggers()->FindSet("quest"), quest);
  EXPECT_EQ(Triggers()->FindSet("Quest"), nullptr);
  EXPECT_EQ(Triggers()->FindSet(nullptr), nullptr);

  EXPECT_TRUE(Triggers()->SetValue("quest", "stage", 2));
  // Reads the 2 written from C++ and stores 3 under a new key, which the manager then finds.
  ASSERT_TRUE(m_System.RunText("quest.seen = quest.stage + 1"));
  int value = 0;
  EXPECT_TRUE(Triggers()->GetValue("quest", "seen", &value));
  EXPECT_EQ(value, 3);
  quest->Remove("seen");
  EXPECT_FALSE(Triggers()->GetValue("quest", "seen", &value));
  ASSERT_TRUE(m_System.RunText("quest.text = 'x'"));
  // The key exists, but its text is no integer, so the lookup fails.
  EXPECT_FALSE(Triggers()->GetValue("quest", "text", &value));

  // Nothing is created for a set that does not exist.
  EXPECT_FALSE(Triggers()->SetValue("missing", "a", 1));
  EXPECT_FALSE(Triggers()->GetValue("missing", "a", &value));
  EXPECT_EQ(m_System.Global("missing"), "nil");

  Triggers()->Clear();
  EXPECT_EQ(Triggers()->GetCount(), 0);
  // Clearing the manager removes the global tables along with the sets.
  EXPECT_EQ(m_System.Global("quest"), "nil");
  EXPECT_TRUE(m_Warnings.Texts().empty()) << m_Warnings.All();
}

TEST_F(ScriptTriggerTest, ASetNameIsTakenOnce) {
  AddSet("quest");
  auto* second = new TriggerSet_c("quest", m_System.GetStateMachine());  // shares the table, with a warning
  EXPECT_FALSE(Triggers()->AddSet(second));
  EXPECT_EQ(Triggers()->GetCount(), 1);
  ASSERT_EQ(m_Warnings.Texts().size(), 1u);
  EXPECT_EQ(m_Warnings.Texts()[0], "LuaMetaTable_c ctor: Creating table quest. ALREADY EXISTS.");
  // The caller still owns it; deleting it removes the shared global as any table object does.
  delete second;
}

TEST_F(ScriptTriggerTest, FullNamesSplitAtTheFirstDot) {
  AddSet("quest");
  // 31 characters is the longest set name a full name can carry, as the cases below show.
  AddSet(std::string(31, 's').c_str());
  // A null set means that nothing is read back. Keys may have 32 characters, one more than set
  // names, and everything after the first dot belongs to the key, so quest.a.b is the key a.b.
  struct Case {
    std::string name;
    bool result;
    const char* set;
    std::string key;
  } cases[] = {
      {"quest.door_open", true, "quest", "door_open"},
      {"quest.a.b", true, "quest", "a.b"},
      {std::string(31, 's') + ".k", true, nullptr, "k"},
      {std::string(32, 's') + ".k", false, nullptr, ""},
      {"quest." + std::string(32, 'k'), true, "quest", std::string(32, 'k')},
      {"quest." + std::string(33, 'k'), false, "quest", ""},
      {"quest", false, nullptr, ""},
      {".key", false, nullptr, ""},
      {"other.key", false, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Triggers()->SetTrigger(c.name.c_str(), 9), c.result) << c.name;
    if (c.result && c.set) {
      int value = 0;
      EXPECT_TRUE(Triggers()->GetValue(c.set, c.key.c_str(), &value)) << c.name;
      EXPECT_EQ(value, 9) << c.name;
    }
  }
  EXPECT_FALSE(Triggers()->SetTrigger(nullptr, 1));
}

}  // namespace
