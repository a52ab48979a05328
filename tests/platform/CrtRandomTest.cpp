// CrtRandomTest.cpp -- the 15-bit rand gives the original runtime's sequence.
#include <gtest/gtest.h>

#include "platform/crt/CrtRandom.h"

// Checks crt::rand against its known first values for seed 1, then its range and that the same
// seed brings the same run again.
TEST(CrtRandomTest, FirstValuesAfterSeedOne) {
  crt::srand(1);
  EXPECT_EQ(crt::rand(), 41);
  EXPECT_EQ(crt::rand(), 18467);
  EXPECT_EQ(crt::rand(), 6334);
}

TEST(CrtRandomTest, StaysWithinFifteenBitsAndRepeatsFromASeed) {
  crt::srand(12345);
  int first[16];
  for (int& v : first) {
    v = crt::rand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, CRT_RAND_MAX);
  }
  crt::srand(12345);
  for (int v : first) EXPECT_EQ(crt::rand(), v);
}
