// PairsSort.h -- sorts an array of {value, key} pairs in place, largest key first.
//
// An iterative quicksort over an explicit stack of ranges: the larger part of each split waits on
// the stack and the smaller is sorted next, so the stack never holds more than log2 of the count
// (at most 31 ranges for any 32-bit count) and nothing is allocated. Keys compare as signed
// integers; entries with equal keys keep no particular order.
#pragma once
#include <cstdint>
#include <utility>

template <typename Pair_t, typename KeyOf_t>
void PairsSortByKeyDesc(Pair_t* pairs, int32_t count, KeyOf_t keyOf) {
  if (!pairs || count < 2) return;
  struct Range_t {
    int32_t m_iLow, m_iHigh;
  };
  Range_t stack[32];
  int32_t depth = 0;
  int32_t low = 0;
  int32_t high = count - 1;
  for (;;) {
    const int32_t pivot = keyOf(pairs[low + (high - low) / 2]);
    int32_t i = low;
    int32_t j = high;
    while (i <= j) {
      while (keyOf(pairs[i]) > pivot) ++i;
      while (pivot > keyOf(pairs[j])) --j;
      if (i <= j) {
        std::swap(pairs[i], pairs[j]);
        ++i;
        --j;
      }
    }
    // The parts are [low, j] and [i, high].
    const bool leftSmaller = j - low < high - i;
    const Range_t smaller = leftSmaller ? Range_t{low, j} : Range_t{i, high};
    const Range_t larger = leftSmaller ? Range_t{i, high} : Range_t{low, j};
    if (larger.m_iHigh > larger.m_iLow) stack[depth++] = larger;
    if (smaller.m_iHigh > smaller.m_iLow) {
      low = smaller.m_iLow, high = smaller.m_iHigh;
      continue;
    }
    if (depth == 0) return;
    --depth;
    low = stack[depth].m_iLow, high = stack[depth].m_iHigh;
  }
}
