// StaticInitTest.cpp -- the fixed construction order of static objects and its reverse at exit.
//
// Two observers stand in groups before and after the random generators' group. This file is
// linked ahead of the engine's libraries, so link order alone would construct them first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "core/RandomGenerator.h"
#include "core/Serializer.h"
#include "core/StaticInit.h"

namespace {
bool g_bReportAtExit = false;

// Factories of the serialization group and of the game Lua group.
const char* const kFactories[] = {"StateMachine_c", "StateMachineState_c", "StateMachineInstance_c",
                                  "LuaMetaTable_c", "LuaFunctions_c",      "ScriptSystem_c",
                                  "TriggerSet_c",   "LuaEventHandler_c",   "Demon_c"};

int FactoriesFound() {
  int found = 0;
  for (const char* name : kFactories) found += SerializerFind(name) != nullptr;
  return found;
}

struct Observer {
  const char* m_pName;
  int m_iGeneratorsAtConstruction;
  int m_iFactoriesAtConstruction;
  explicit Observer(const char* name)
      : m_pName(name),
        m_iGeneratorsAtConstruction(RandomGeneratorCount()),
        m_iFactoriesAtConstruction(FactoriesFound()) {}
  ~Observer() {
    if (g_bReportAtExit)
      std::fprintf(stderr, "%s sees %d generators and %d factories\n", m_pName, RandomGeneratorCount(),
                   FactoriesFound());
  }
};
}  // namespace

STATIC_INIT(STATIC_INIT_FILES) Observer g_beforeRandom("files");
STATIC_INIT(STATIC_INIT_RENDER) Observer g_afterRandom("render");
STATIC_INIT(STATIC_INIT_WINDOW_TITLE) Observer g_firstOfTheGame("game");

TEST(StaticInitTest, GroupsAreConstructedInTheirFixedOrder) {
  EXPECT_EQ(g_beforeRandom.m_iGeneratorsAtConstruction, 0);
  EXPECT_EQ(g_beforeRandom.m_iFactoriesAtConstruction, 0);
  EXPECT_EQ(g_afterRandom.m_iGeneratorsAtConstruction, 23);
  // Every engine registry is full before the first game object is constructed, and before main.
  EXPECT_EQ(g_firstOfTheGame.m_iGeneratorsAtConstruction, 23);
  EXPECT_EQ(g_firstOfTheGame.m_iFactoriesAtConstruction, static_cast<int>(std::size(kFactories)));
}

TEST(StaticInitDeathTest, ExitDestroysInReverseOrder) {
  // The later observer goes first and still sees every generator; then the generators remove
  // their nodes; the earlier observer goes last and sees none.
  EXPECT_EXIT(
      {
        g_bReportAtExit = true;
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "game sees 23 generators and 9 factories\nrender sees 23 generators and 9 factories\n"
      "files sees 0 generators and 0 factories");
}
