// AllocationCounterTest.cpp -- the tests' allocation counter sees the engine's allocations.
#include <gtest/gtest.h>

#include "core/Memory.h"
#include "tests/AllocationCounter.h"

// Checks that a counter sees the one MemAlloc made during its life and that a later counter starts
// at zero, the block being freed between the two.
TEST(AllocationCounter, CountsTheEnginesAllocationsWhileItLives) {
  if (!test::AllocationCounter::Available()) GTEST_SKIP() << "no allocation hooks in this build";
  void* block = nullptr;
  {
    test::AllocationCounter counter;
    EXPECT_EQ(counter.Count(), 0);
    block = MemAlloc(64);
    EXPECT_EQ(counter.Count(), 1);
  }
  MemFree(block);
  test::AllocationCounter again;
  EXPECT_EQ(again.Count(), 0);
}
