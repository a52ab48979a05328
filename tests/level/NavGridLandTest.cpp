// NavGridLandTest.cpp -- the land under the navigation grid's building grounds: spans of mode
// 0x100 flatten the land cells under them and spans of mode 0x200 weight them (with the map's
// switch on), up to the land's edge and no further, and a mesh drawn with 0x200 smooths the
// weights around itself.
#include <gtest/gtest.h>

#include "HXWorld/LandGrid.h"
#include "characters/NavGrid.h"
#include "scene/ColMesh.h"
#include "tests/TestSupport.h"
#include "tests/level/LandFixture.h"
#include "tools/CollisionMeshes.h"

namespace {
class NavGridLand : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
    g_NavGridSettings.m_fFlattenHeight = 3.0f;
  }
  void TearDown() override {
    g_NavGridSettings = NavGridSettings_t();
    LandTest::TearDown();
  }
  static uint8_t Weight(int32_t cx, int32_t cz) {
    LandPatchRef_t patch;
    return patch.GetCellByte(cx, cz);
  }
};

TEST_F(NavGridLand, SpansFlattenAndWeightTheLandUnderThemUpToItsEdge) {
  ASSERT_EQ(NavGridWidth(), 128);
  // The last row, reaching past the land's east edge: land rows 31 and 32, columns 30 .. 32.
  NavGridFillSpan(127, 120.0f, 400.0f, NAV_MODE_BLOCK | NAV_MODE_FLATTEN | NAV_MODE_WEIGHT);
  EXPECT_EQ(*NavGridCell(123, 127), kNavCellBlocked) << "the span ends before width - 4";
  EXPECT_EQ(*NavGridCell(124, 127), kNavCellFree);
  EXPECT_FLOAT_EQ(LandCellHeight(31, 31), 3.0f);
  EXPECT_FLOAT_EQ(LandCellHeight(30, 31), 3.0f);
  EXPECT_EQ(Weight(31, 31), 255);
  EXPECT_NE(LandCellHeight(29, 31), 3.0f);
  EXPECT_NE(LandCellHeight(31, 30), 3.0f);
  EXPECT_EQ(LandGridCell(32, 31), nullptr) << "the columns past the land are left alone";
  // Without the map's switch, the weights stay; flattening does not need it.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main_height_weight_map 0"));
  g_NavGridSettings.m_fFlattenHeight = 5.0f;
  NavGridFillSpan(40, 8.0f, 12.0f, NAV_MODE_BLOCK | NAV_MODE_FLATTEN | NAV_MODE_WEIGHT);
  EXPECT_FLOAT_EQ(LandCellHeight(2, 10), 5.0f);
  EXPECT_FLOAT_EQ(LandCellHeight(3, 11), 5.0f);
  EXPECT_EQ(Weight(2, 10), 0);
}

TEST_F(NavGridLand, AWeightedMeshSmoothsTheWeightsAroundIt) {
  const std::string path = test::ScratchDir() + "/ground.cms";
  ColMesh_t* ground = CollisionMeshReadBack(
      path,
      CollisionMeshBuild(kColMeshVersion, {{3, CollisionSoupRamp(-1.0f, 1.0f, 0.0f, 0.0f, -1.0f, 1.0f)}}));
  ASSERT_NE(ground, nullptr);
  D3DXMATRIX at;
  D3DXMatrixTranslation(&at, 16.0f, 0.0f, 16.0f);
  ASSERT_TRUE(NavGridAddMesh(ground, at, 0.4f, 2.5f, NAV_MODE_BLOCK | NAV_MODE_WEIGHT));
  EXPECT_EQ(Weight(16, 16), 255);
  const uint8_t near = Weight(18, 16), farther = Weight(20, 16);
  EXPECT_GT(near, 0);
  EXPECT_LT(near, 255);
  EXPECT_LE(farther, near);
  EXPECT_EQ(Weight(16, 2), 0) << "past the rectangle widened by 8";
  ground->Release();
}
}  // namespace
