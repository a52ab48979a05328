// PlaceTagsTest.cpp -- the client's place tags by name: a random point, a point near a place.
#include <gtest/gtest.h>

#include "core/NamedRandomGenerators.h"
#include "objects/PlaceTags.h"

namespace {
TEST(PlaceTagsTest, APlaceTagGivesOneOfItsPositionsAndAnUnknownTagNone) {
  PlaceTagsClear();
  ASSERT_TRUE(PlaceTagAdd("altar", D3DXVECTOR4(1.0f, 0.0f, 0.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("altar", D3DXVECTOR4(2.0f, 0.0f, 0.0f, 1.0f)));
  g_PlaceTagRandom.SetSeed(1);
  g_LandRandom.SetSeed(77);
  D3DXVECTOR4 at(0.0f, 0.0f, 0.0f, 0.0f);
  ASSERT_TRUE(PlaceTagGetRandom("altar", &at));
  // (1 * 1664525 + 1013904223) >> 8 is odd: the second position, drawn from the tags' own
  // generator; the level generator's sequence is left as it was.
  EXPECT_EQ(at.x, 2.0f);
  EXPECT_EQ(g_PlaceTagRandom.GetSeed(), 1u * 1664525u + 1013904223u);
  EXPECT_EQ(g_LandRandom.GetSeed(), 77u);
  EXPECT_FALSE(PlaceTagGetRandom("gate", &at));
  EXPECT_EQ(at.x, 2.0f);
  PlaceTagsClear();
  EXPECT_FALSE(PlaceTagGetRandom("altar", &at));
}

TEST(PlaceTagsTest, ANearPointIsDrawnAmongThoseInReachElseTheNearestIsTaken) {
  PlaceTagsClear();
  // Points at x = 0, 10, 100 and 100 again (a later equal point wins as the nearest).
  for (float x : {0.0f, 10.0f, 100.0f, 100.0f})
    ASSERT_TRUE(PlaceTagAdd("watch", D3DXVECTOR4(x, 0.0f, 0.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("watch", D3DXVECTOR4(100.0f, 0.0f, 0.0f, 2.0f)));
  const struct {
    float m_fRadius;
    D3DXVECTOR4 m_Point;
    uint32_t m_uSeed;
    float m_fX;  // the point's x
    float m_fW;  // and w, which tells equal points apart
  } cases[] = {
      // In reach of 64: x = 0 and 10; the draw (seed 1: odd) takes the second.
      {64.0f, D3DXVECTOR4(5.0f, 0.0f, 0.0f, 1.0f), 1u, 10.0f, 1.0f},
      // Seed 256 gives an even draw: the first.
      {64.0f, D3DXVECTOR4(5.0f, 0.0f, 0.0f, 1.0f), 256u, 0.0f, 1.0f},
      // The height counts: 70 above x = 0, the points x = 0 and 10 are 70 and ~70.7 away, out of
      // reach; the nearest is x = 0.
      {64.0f, D3DXVECTOR4(0.0f, 70.0f, 0.0f, 1.0f), 1u, 0.0f, 1.0f},
      // Out of reach of all: the nearest, the last of the equal ones.
      {64.0f, D3DXVECTOR4(300.0f, 0.0f, 0.0f, 1.0f), 1u, 100.0f, 2.0f},
      // Radius 0 and a point exactly there: that point.
      {0.0f, D3DXVECTOR4(10.0f, 0.0f, 0.0f, 1.0f), 5u, 10.0f, 1.0f},
  };
  for (const auto& each : cases) {
    g_PlaceTagRandom.SetSeed(each.m_uSeed);
    D3DXVECTOR4 at(-1.0f, -1.0f, -1.0f, -1.0f);
    ASSERT_TRUE(PlaceTagGetNear("watch", each.m_fRadius, each.m_Point, &at));
    EXPECT_EQ(at.x, each.m_fX) << each.m_Point.x << " " << each.m_Point.y << " seed " << each.m_uSeed;
    EXPECT_EQ(at.w, each.m_fW) << each.m_Point.x << " " << each.m_Point.y;
  }
  D3DXVECTOR4 untouched(-1.0f, -1.0f, -1.0f, -1.0f);
  EXPECT_FALSE(PlaceTagGetNear("gate", 64.0f, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), &untouched));
  EXPECT_EQ(untouched.x, -1.0f);
  PlaceTagsClear();
}
}  // namespace
