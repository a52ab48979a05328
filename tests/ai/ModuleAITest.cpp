// ModuleAITest.cpp -- the AI module's start and stop: its pools, the user-input object it makes or
// keeps, and what its stop clears.
#include <gtest/gtest.h>

#include "ai/AIPools.h"
#include "ai/ClientVariables.h"
#include "ai/ModuleAI.h"
#include "characters/UserInput.h"
#include "core/MemoryPool.h"

namespace {
// Counts the entries that hold a live pool: kAIPoolCount after a start, 0 after a stop. It reads
// the entry itself unchecked, so the loop must stay below kAIPoolCount, where AIPoolGet gives
// null.
int PoolsMade() {
  int made = 0;
  for (int i = 0; i < kAIPoolCount; ++i) made += AIPoolGet(i)->m_pPool != nullptr;
  return made;
}

class ModuleAITest : public testing::Test {
 protected:
  // The user input and the client variables are reached through free functions, so they outlive a
  // test; each test starts by dropping both.
  void SetUp() override {
    DeleteUserInput();
    ClientVariablesInit();
  }
  void TearDown() override {
    // Shutdown runs only when the test left the module started. The calls after it clear the same
    // state directly, for a test that ended early.
    if (GetModuleAI()->IsStarted()) GetModuleAI()->Shutdown();
    AIPoolsRelease();
    DeleteUserInput();
    ClientVariablesClear();
  }
};
}  // namespace

TEST_F(ModuleAITest, TheDependenciesAreTheConsoleTheWorldViewAndTheGameLuaModule) {
  Module_c** dependencies = GetModuleAI()->GetDependencies();
  ASSERT_NE(dependencies, nullptr);
  std::vector<std::string> names;
  // The list ends with a null pointer, which is what stops this loop.
  for (; *dependencies; ++dependencies) names.push_back((*dependencies)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"ModuleConsole_c", "ModuleTessel_c", "ModuleGameLua"}));
  EXPECT_EQ(GetModuleAI()->GetDependencies(), GetModuleAI()->GetDependencies()) << "built once";
}

TEST_F(ModuleAITest, ASecondInitKeepsTheObjectAndOneAfterAShutdownMakesANewOne) {
  const int32_t sizes[kAIPoolCount] = {16, 32, 64, 128, 256, 512, 1024};
  ModuleAI_c* module = GetModuleAI();
  ASSERT_TRUE(module->Init());
  EXPECT_TRUE(module->IsStarted());
  EXPECT_EQ(PoolsMade(), kAIPoolCount);
  for (int i = 0; i < kAIPoolCount; ++i) {
    EXPECT_EQ(AIPoolGet(i)->m_iItemSize, sizes[i]);
    EXPECT_EQ(AIPoolGet(i)->m_pPool->GetItemSize(), sizes[i]);
  }
  EXPECT_EQ(AIPoolGet(kAIPoolCount), nullptr);
  AIUserInput_c* first = GetUserInput();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetBlockCount(), 0);
  const MemoryPoolGroup_c* pool = AIPoolGet(0)->m_pPool;

  // The block serves as a mark: a count of 1 after the second Init shows that the object kept its
  // state.
  first->Block(true);
  ASSERT_TRUE(module->Init());
  EXPECT_EQ(GetUserInput(), first) << "without a stop the existing object stays in use";
  EXPECT_EQ(first->GetBlockCount(), 1);
  EXPECT_EQ(AIPoolGet(0)->m_pPool, pool) << "and so do the pools";

  // Planted so that the stop can be seen to clear the client variables.
  ASSERT_TRUE(ClientVariableSet("alarm", 2.0f));
  module->Shutdown();
  EXPECT_FALSE(module->IsStarted());
  EXPECT_EQ(GetUserInput(), nullptr);
  EXPECT_EQ(PoolsMade(), 0);
  EXPECT_EQ(ClientVariableFind("alarm"), nullptr);
  AIPoolsRelease();  // nothing left to release: every entry is skipped
  EXPECT_EQ(PoolsMade(), 0);

  ASSERT_TRUE(module->Init());
  ASSERT_NE(GetUserInput(), nullptr);
  // The count tells the new object from the old one, which was left at 1; an address could be
  // reused by the allocator.
  EXPECT_EQ(GetUserInput()->GetBlockCount(), 0) << "a new object, open";
  EXPECT_EQ(PoolsMade(), kAIPoolCount);
}
