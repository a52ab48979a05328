// LandHeightRoadTest.cpp -- the height effects on road vertices: a height raised onto the road, the
// slope along a link, and a road vertex without a link.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "core/SinCosTable.h"
#include "level/LandHeightShapes.h"
#include "level/LandRoad.h"
#include "tests/level/LandFixture.h"

namespace {

float Height(int32_t x, int32_t z) { return LandGridCell(x, z)->m_iHeight / 16.0f; }
void SetHeight(int32_t x, int32_t z, float h) {
  LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(h * 16.0f);
}

void Fill(ConArgs_c& args, std::initializer_list<float> values) {
  args.Reset();
  for (float v : values) args.AddFloat(v);
}

class LandHeightRoad : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    SinCosTableInit();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    LandRoadNetworkReset();
    g_LandRandom.SetSeed(1234);
    for (int32_t z = 0; z < 64; ++z)
      for (int32_t x = 0; x < 64; ++x) SetHeight(x, z, 1000.0f + static_cast<float>(x));
  }
  void TearDown() override {
    LandRoadNetworkReset();
    LandTest::TearDown();
  }
  // A straight road of width 1 from (10, 20) to (40, 20), no bands.
  void StraightRoad() {
    ConArgs_c args;
    Fill(args, {1, 16, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    m_Link.Setup(args);
    m_Link.Exec();
    ASSERT_TRUE(LandRoadPointAdd(10, 20, 0));
    ASSERT_TRUE(LandRoadPointAdd(40, 20, 0));
  }
  LandRoadLink_c m_Link;
};

TEST_F(LandHeightRoad, ARoadHeightRaisesTheRoadsVerticesAndTheRestOfItsTilesToTheOffset) {
  StraightRoad();
  ConArgs_c args;
  Fill(args, {4, 40, 0, 5, 0});  // raise to 1024 + 40 + 5
  LandHeightRoad_c effect;
  effect.Setup(args);
  EXPECT_EQ(effect.m_bRegionCoverage, 0);
  effect.Exec();
  EXPECT_EQ(Height(25, 20), 1069.0f);
  EXPECT_EQ(Height(25, 21), 1069.0f);  // the vertex shares the road cell (25, 20)
  // Off the road, the road applier's neutral 1024 raises what lies below it (mode 4, maximum) and
  // keeps what lies above; tiles the road does not touch keep their heights.
  EXPECT_EQ(Height(12, 30), 1024.0f);
  EXPECT_EQ(Height(30, 30), 1030.0f);
  EXPECT_EQ(Height(60, 60), 1060.0f);
}

TEST_F(LandHeightRoad, ARoadBlendFollowsTheHeightAlongItsLink) {
  StraightRoad();
  SetHeight(25, 20, 1100.0f);  // a spike on the road
  ConArgs_c args;
  Fill(args, {0, 0, 2, 0, 1, 0});  // offset 2, factor 1, the vertex's own height
  LandHeightRoadBlend_c effect;
  effect.Setup(args);
  effect.Exec();
  // The shape reads the live land: point A's tile (0, 1) is written before the others, so A reads
  // 1010 + 2 from then on. Halfway: 0.5 (1012) + 0.5 (1040) + 2, whatever the spike.
  EXPECT_EQ(Height(10, 20), 1012.0f);
  EXPECT_EQ(Height(25, 20), 1028.0f);
  // At t = 0.8 on the ramp: 1016 + 2 + (0.8 (1012) + 0.2 (1040) - 1016).
  EXPECT_NEAR(Height(16, 20), 1019.6f, 1.0f / 16.0f);
  // Not on the road: nothing added.
  EXPECT_EQ(Height(25, 30), 1025.0f);
}

TEST_F(LandHeightRoad, ARoadVertexWithoutALinkTakesTheOffset) {
  // The region's rectangle (the whole map) instead of the road's, which is empty without a link.
  g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 32;
  g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 32;
  g_LandRegion.m_fAngle = 0.0f;
  *LandCellFlagsPtr(5, 5) = kLandRoadCurrentBit;
  ConArgs_c args;
  Fill(args, {0, 0, 3, 0, 1, 1});
  LandHeightRoadBlend_c effect;
  effect.Setup(args);
  effect.m_bRegionCoverage = 1;
  effect.Exec();
  for (auto [x, z] : {std::pair{5, 5}, std::pair{6, 5}, std::pair{5, 6}, std::pair{6, 6}})
    EXPECT_EQ(Height(x, z), 1003.0f + static_cast<float>(x)) << x << "," << z;
  EXPECT_EQ(Height(7, 5), 1007.0f);
  *LandCellFlagsPtr(5, 5) = 0;
}

}  // namespace
