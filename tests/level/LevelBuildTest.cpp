// LevelBuildTest.cpp -- the item lists of level texts.
#include <gtest/gtest.h>

#include <string>

#include "level/LevelBuild.h"

namespace {
TEST(LevelBuildTest, AnItemListSplitsAtSeparatorsDropsBlanksAndStopsAtItsLength) {
  String64_c list[32];
  // Five pieces lie between the separators, but the one inside ";;" and the one after the last
  // comma are blank and take no slot, so 3 are counted.
  EXPECT_EQ(ParseItemList(" sword , shield;;  bow ,", list, 32), 3);
  EXPECT_STREQ(list[0].Get(), "sword");
  EXPECT_STREQ(list[1].Get(), "shield");
  EXPECT_STREQ(list[2].Get(), "bow");
  std::string many;
  for (int i = 0; i < 40; ++i) many += "item" + std::to_string(i) + ",";
  EXPECT_EQ(ParseItemList(many.c_str(), list, 32), 32);
  EXPECT_STREQ(list[31].Get(), "item31");
  // One overlong name is still one item, kept as its first 63 characters.
  EXPECT_EQ(ParseItemList(std::string(100, 'x').c_str(), list, 32), 1);
  EXPECT_EQ(std::string(list[0].Get()), std::string(63, 'x'));
  EXPECT_EQ(ParseItemList("", list, 32), 0);
}
}  // namespace
