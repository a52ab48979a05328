// AIPoolsTest.cpp -- the AI pools: the first pool that fits, the heap above 1024 bytes and behind
// a full pool (one warning per pool for the run), and the objects that live in them.
#include <gtest/gtest.h>

#include <vector>

#include "ai/AIPools.h"
#include "ai/MemPoolObject.h"
#include "core/MemoryPool.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
int AllocCount(int pool) { return AIPoolGet(pool)->m_pPool->GetAllocCount(); }

class AIPoolsTest : public testing::Test {
 protected:
  void SetUp() override { AIPoolsCreate(); }
  void TearDown() override { AIPoolsRelease(); }
};

struct Small_c : ai::MemPoolObject_c {
  char m_aBytes[12] = {};
};
struct Large_c : ai::MemPoolObject_c {
  char m_aBytes[2000] = {};
};
}  // namespace

TEST_F(AIPoolsTest, ARequestTakesTheFirstPoolThatFitsAndAbove1024TheHeap) {
  struct Case_t {
    size_t m_uSize;
    int m_iPool;  // -1: the heap
  } const cases[] = {{1, 0}, {16, 0}, {17, 1}, {20, 1}, {512, 5}, {513, 6}, {1024, 6}, {1025, -1}};
  test::WarningCatcher warnings;
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_uSize);
    std::vector<int> before;
    for (int i = 0; i < kAIPoolCount; ++i) before.push_back(AllocCount(i));
    void* pooled = AIPoolAlloc(each.m_uSize);
    EXPECT_EQ(pooled != nullptr, each.m_iPool >= 0);
    for (int i = 0; i < kAIPoolCount; ++i) EXPECT_EQ(AllocCount(i), before[i] + (i == each.m_iPool));
    void* block = AIAlloc(each.m_uSize);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(AIPoolFree(block), each.m_iPool >= 0);
    if (each.m_iPool < 0) AIFree(block);  // the heap's
    if (pooled) {
      EXPECT_TRUE(AIPoolFree(pooled));
    }
    for (int i = 0; i < kAIPoolCount; ++i) EXPECT_EQ(AllocCount(i), before[i]);
  }
  EXPECT_TRUE(warnings.Texts().empty()) << "no pool is full: " << warnings.All();
}

TEST_F(AIPoolsTest, AFullPoolWarnsOnceThenTheHeapServesItsSize) {
  // Pool 2's budget is its table count, though the engine's group would add pages for ever.
  const AIPoolEntry_t* pool = AIPoolGet(1);
  std::vector<void*> items;
  for (int i = 0; i < pool->m_iItemCount; ++i) items.push_back(AIPoolAlloc(32));
  ASSERT_NE(items.back(), nullptr);
  // The flag lasts the run: a second pass of this test in one process hears no warning.
  const bool warnedBefore = pool->m_bWarned != 0;
  const std::vector<std::string> once{"32 bytes AI allocations pool is too small (32768 items)"};
  test::WarningCatcher warnings;
  EXPECT_EQ(AIPoolAlloc(32), nullptr);
  EXPECT_EQ(warnings.Texts(), warnedBefore ? std::vector<std::string>{} : once);
  EXPECT_TRUE(pool->m_bWarned);

  void* heap = AIAlloc(20);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(AllocCount(1), pool->m_iItemCount);
  EXPECT_EQ(AIPoolAlloc(17), nullptr);
  EXPECT_EQ(warnings.Texts().size(), warnedBefore ? 0u : 1u) << "never again in the run";
  void* small = AIPoolAlloc(16);
  EXPECT_NE(small, nullptr) << "the other pools go on";

  // Freeing the heap block leaves the pools alone; a freed pool item makes room again.
  EXPECT_FALSE(AIPoolFree(heap));
  AIFree(heap);
  EXPECT_EQ(AllocCount(1), pool->m_iItemCount);
  AIFree(items.back());
  items.pop_back();
  void* again = AIPoolAlloc(32);
  EXPECT_NE(again, nullptr);
  items.push_back(again);
  // Released and made again, the pool keeps its flag: it does not warn a second time.
  for (void* item : items) EXPECT_TRUE(AIPoolFree(item));
  AIFree(small);
  EXPECT_TRUE(AIPoolGet(1)->m_bWarned);
  EXPECT_EQ(warnings.Texts().size(), warnedBefore ? 0u : 1u);
}

TEST_F(AIPoolsTest, ObjectsLiveInThePoolOrOnTheHeapAndGoBackWhereTheyCameFrom) {
  const int before = AllocCount(1);
  auto* small = new Small_c;  // a vtable pointer and 12 bytes: 24
  EXPECT_EQ(AllocCount(1), before + 1);
  auto* large = new Large_c;
  delete small;
  EXPECT_EQ(AllocCount(1), before);
  delete large;  // the heap's; the leak check sees it freed
  char name[8] = "x";
  Small_c().GetTypeName(name, sizeof(name));
  EXPECT_STREQ(name, "") << "the root writes no kind";

  // Without pools (a test that never started the AI module) every object is the heap's.
  AIPoolsRelease();
  auto* loose = new Small_c;
  delete loose;
}
