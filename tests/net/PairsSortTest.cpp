// PairsSortTest.cpp -- the in-place sort of {value, key} pairs, largest key first.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/RandomLcg.h"
#include "net/PairsSort.h"

namespace {
struct Pair_t {
  uint32_t m_uValue;
  int32_t m_iKey;
};
int32_t KeyOf(const Pair_t& pair) { return pair.m_iKey; }

std::vector<int32_t> Keys(const std::vector<Pair_t>& pairs) {
  std::vector<int32_t> keys;
  for (const Pair_t& pair : pairs) keys.push_back(pair.m_iKey);
  return keys;
}
}  // namespace

TEST(PairsSortTest, LargestKeyFirstWithItsValue) {
  std::vector<Pair_t> pairs = {{'a', 3}, {'b', 9}, {'c', -1}};
  PairsSortByKeyDesc(pairs.data(), 3, KeyOf);
  EXPECT_EQ(Keys(pairs), (std::vector<int32_t>{9, 3, -1}));
  EXPECT_EQ(pairs[0].m_uValue, uint32_t('b'));
  EXPECT_EQ(pairs[1].m_uValue, uint32_t('a'));
  EXPECT_EQ(pairs[2].m_uValue, uint32_t('c'));

  // Fewer than two entries (and a null array) are left alone.
  Pair_t one = {7, 5};
  PairsSortByKeyDesc(&one, 1, KeyOf);
  PairsSortByKeyDesc(&one, 0, KeyOf);
  PairsSortByKeyDesc<Pair_t>(nullptr, 4, KeyOf);
  EXPECT_EQ(one.m_uValue, 7u);
  EXPECT_EQ(one.m_iKey, 5);
}

TEST(PairsSortTest, EqualAndExtremeKeysAndLongRuns) {
  // 32 equal keys: every value stays, in some order.
  std::vector<Pair_t> equal;
  for (uint32_t i = 0; i < 32; ++i) equal.push_back({i, 4});
  PairsSortByKeyDesc(equal.data(), 32, KeyOf);
  std::vector<uint32_t> values;
  for (const Pair_t& pair : equal) {
    values.push_back(pair.m_uValue);
    EXPECT_EQ(pair.m_iKey, 4);
  }
  std::sort(values.begin(), values.end());
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(values[i], i);

  // Keys compare as signed numbers, the ends of the range included.
  std::vector<Pair_t> ends = {{0, INT_MIN}, {1, INT_MAX}, {2, 0}, {3, -7}, {4, INT_MAX}};
  PairsSortByKeyDesc(ends.data(), 5, KeyOf);
  EXPECT_EQ(Keys(ends), (std::vector<int32_t>{INT_MAX, INT_MAX, 0, -7, INT_MIN}));

  // Sorted, reversed and drawn arrays of many entries match a plain descending sort (the explicit
  // stack of ranges never overflows).
  uint32_t state = 12345;
  for (int32_t shape = 0; shape < 3; ++shape) {
    std::vector<Pair_t> pairs;
    for (int32_t i = 0; i < 5000; ++i) {
      const int32_t key = shape == 0   ? i
                          : shape == 1 ? -i
                                       : static_cast<int32_t>(RandomLcgIndex(&state, 300));
      pairs.push_back({static_cast<uint32_t>(i), key});
    }
    std::vector<int32_t> want = Keys(pairs);
    std::sort(want.begin(), want.end(), [](int32_t a, int32_t b) { return a > b; });
    PairsSortByKeyDesc(pairs.data(), static_cast<int32_t>(pairs.size()), KeyOf);
    EXPECT_EQ(Keys(pairs), want) << shape;
  }
}
