// PointerArrayTest.cpp -- growable arrays: growth from the first capacity, order on removal.
#include <gtest/gtest.h>

#include "core/PointerArray.h"
#include "core/String.h"

TEST(PointerArrayTest, GrowsByDoublingFromTheFirstCapacity) {
  PtrArray_T<int> array;
  // Only the addresses are stored and compared, so the values need no initialisation.
  int values[3000];
  EXPECT_EQ(array.Capacity(), 0);
  EXPECT_EQ(array.Push(&values[0]), 0);
  EXPECT_EQ(array.Capacity(), 1024);
  for (int i = 1; i < 1023; ++i) array.Push(&values[i]);
  EXPECT_EQ(array.Capacity(), 1024);
  // Growth comes as the count reaches the capacity, not on the push after it: this element takes
  // the last of the 1024 slots, and the array doubles at once. By the same step the 2048th push
  // leads to 4096.
  EXPECT_EQ(array.Push(&values[1023]), 1023);  // the 1024th push
  EXPECT_EQ(array.Capacity(), 2048);
  for (int i = 1024; i < 3000; ++i) array.Push(&values[i]);
  EXPECT_EQ(array.Capacity(), 4096);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(array[i], &values[i]);
  // Gives the storage back as well as the elements, unlike a removal, and returns the array to its
  // initial state.
  array.Free();
  EXPECT_EQ(array.Capacity(), 0);
  EXPECT_EQ(array.Count(), 0);

  PtrArray64_T<int> small;
  EXPECT_EQ(PtrArrayPushBack64(&small, &values[0]), 0);
  EXPECT_EQ(small.Capacity(), 64);
  small.Reserve(10);  // not above the capacity: nothing
  EXPECT_EQ(small.Capacity(), 64);
}

TEST(PointerArrayTest, RemovalKeepsTheOrder) {
  GrowArray_T<uint32_t, 16> array;
  for (uint32_t v : {10u, 20u, 30u, 40u, 50u}) array.Push(v);
  // Later elements move down to close the gap: 10 20 30 40 50 becomes 10 30 40 50, and removing
  // the value 40 then leaves 10 30 50.
  array.RemoveAt(1);
  EXPECT_TRUE(array.Remove(40u));
  EXPECT_FALSE(array.Remove(99u));
  array.RemoveAt(7);  // out of range: nothing
  array.RemoveAt(-1);
  ASSERT_EQ(array.Count(), 3);
  EXPECT_EQ(array[0], 10u);
  EXPECT_EQ(array[1], 30u);
  EXPECT_EQ(array[2], 50u);
  // Index 2 goes before index 0, so the first removal does not shift the second one's target; 30
  // is left.
  array.RemoveAt(2);
  array.RemoveAt(0);
  ASSERT_EQ(array.Count(), 1);
  EXPECT_EQ(array[0], 30u);
}

TEST(PointerArrayTest, StringRecordsAreConstructedEmptyAndSurviveGrowth) {
  GrowArray_T<String_T<256>, 2> names;
  names.Push(String_T<256>("first"));
  names.Push(String_T<256>("second"));
  names.Push(names[0]);  // an element of the block that the push replaces
  EXPECT_EQ(names.Capacity(), 4);
  EXPECT_STREQ(names[0].Get(), "first");
  EXPECT_STREQ(names[1].Get(), "second");
  EXPECT_STREQ(names[2].Get(), "first");
  // Index 3 lies past the count of three but within the capacity of four, so it is read through
  // Data().
  EXPECT_STREQ(names.Data()[3].Get(), "");  // reserved, constructed empty
}
