// LevelBuildTest.cpp -- place tags by name and the item lists of level texts.
#include <gtest/gtest.h>

#include <string>

#include "core/NamedRandomGenerators.h"
#include "level/LevelBuild.h"

namespace {
TEST(LevelBuildTest, APlaceTagGivesOneOfItsPositionsAndAnUnknownTagNone) {
  PlaceTagsClear();
  ASSERT_TRUE(PlaceTagAdd("altar", D3DXVECTOR4(1.0f, 0.0f, 0.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("altar", D3DXVECTOR4(2.0f, 0.0f, 0.0f, 1.0f)));
  g_LandRandom.SetSeed(1);
  D3DXVECTOR4 at(0.0f, 0.0f, 0.0f, 0.0f);
  ASSERT_TRUE(PlaceTagGetRandom("altar", &at));
  // (1 * 1664525 + 1013904223) >> 8 is odd: the second position.
  EXPECT_EQ(at.x, 2.0f);
  EXPECT_FALSE(PlaceTagGetRandom("gate", &at));
  EXPECT_EQ(at.x, 2.0f);
  PlaceTagsClear();
  EXPECT_FALSE(PlaceTagGetRandom("altar", &at));
}

TEST(LevelBuildTest, AnItemListSplitsAtSeparatorsDropsBlanksAndStopsAtItsLength) {
  String64_c list[32];
  EXPECT_EQ(ParseItemList(" sword , shield;;  bow ,", list, 32), 3);
  EXPECT_STREQ(list[0].Get(), "sword");
  EXPECT_STREQ(list[1].Get(), "shield");
  EXPECT_STREQ(list[2].Get(), "bow");
  std::string many;
  for (int i = 0; i < 40; ++i) many += "item" + std::to_string(i) + ",";
  EXPECT_EQ(ParseItemList(many.c_str(), list, 32), 32);
  EXPECT_STREQ(list[31].Get(), "item31");
  EXPECT_EQ(ParseItemList(std::string(100, 'x').c_str(), list, 32), 1);
  EXPECT_EQ(std::string(list[0].Get()), std::string(63, 'x'));
  EXPECT_EQ(ParseItemList("", list, 32), 0);
}
}  // namespace
