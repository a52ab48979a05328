// PlaceTagsTest.cpp -- the client's place tags by name.
#include <gtest/gtest.h>

#include "core/NamedRandomGenerators.h"
#include "objects/PlaceTags.h"

namespace {
TEST(PlaceTagsTest, APlaceTagGivesOneOfItsPositionsAndAnUnknownTagNone) {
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
}  // namespace
