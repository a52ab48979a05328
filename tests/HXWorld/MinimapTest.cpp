// MinimapTest.cpp -- the minimap on the null device: the texture's size, how objects are drawn by
// size and "minimap.sub", the outlines, a read-back lost with the device, the icons' places,
// arrows and rim, the heading, and the colour blend.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HXRender/rmode.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/Minimap_local.h"
#include "HXWorld/TesselWorld.h"
#include "core/FileSystem.h"
#include "HXRender/rmode_texload.h"
#include "platform/d3d9/D3D9Control.h"
#include "tests/HXWorld/MinimapTestSupport.h"
#include "tests/HXWorld/WorldDrawSupport.h"
#include "tests/HXWorld/WorldTestSupport.h"

namespace {

class MinimapTest : public worlddraw::WorldDrawTest {
 protected:
  void SetUp() override {
    WorldDrawTest::SetUp();
    FileSystemClear();
    RenderTextureInfoClear();
    m_sMedia = test::ScratchDir() + "/minimap";
    minimaptest::WriteMedia(m_sMedia, Media());
    Start("ps11");
    MinimapTablesLoad();
  }
  void TearDown() override {
    MinimapRelease();
    MinimapTablesFree();
    MinimapFogSetDisplay(true);
    WorldDrawTest::TearDown();
    FileSystemClear();
    RenderTextureInfoClear();
  }
  virtual minimaptest::Media_t Media() const { return {}; }
  // A flat world of nx x nz tiles at the height, its minimap built.
  void Build(int nx, int nz, float height = 1000.0f) {
    MakeWorld(nx, nz, [height](int, int) { return height; });
    MinimapBuild();
    ASSERT_TRUE(MinimapExists());
  }

  std::string m_sMedia;
};

TEST_F(MinimapTest, TheTextureIsTheSmallestPowerOfTwoOfTwiceTheWidthFrom64To2048) {
  const struct {
    float extent;
    int size;
  } cases[] = {{100, 256}, {700, 2048}, {2000, 2048}, {32, 64}, {16, 64},
               {33, 128},  {0, 64},     {-5, 64},     {NAN, 64}};
  for (const auto& c : cases) EXPECT_EQ(MinimapSizeFor(c.extent), c.size) << c.extent;

  MinimapBuild();  // no world: nothing
  EXPECT_FALSE(MinimapExists());
  EXPECT_EQ(MinimapGetSize(), 0);
  MinimapAddIcon(0, 0, false, D3DXVECTOR4(1, 0, 1, 1));
  MinimapSetFocus(D3DXVECTOR4(9, 9, 9, 1));
  MinimapFogSetDisplay(true);
  Build(7, 2);
  EXPECT_EQ(MinimapGetSize(), 256);
  EXPECT_EQ(MinimapGetIconCount(), 0);
  EXPECT_EQ(MinimapGetFocus(), D3DXVECTOR4(4, 0, 4, 1));
  EXPECT_FALSE(MinimapFogGetDisplay()) << "every build turns the fog display off";
  MinimapRelease();
  EXPECT_FALSE(MinimapExists());
}

TEST_F(MinimapTest, TheSnapshotOfTheLargestWorldDrawsEveryTile) {
  // 2048 tiles, 1024 units across: a map of 2048 texels, seen from 1536 down to 1136.
  Build(64, 32, 1400.0f);
  EXPECT_EQ(MinimapGetSize(), 2048);
  std::set<std::pair<IDirect3DVertexBuffer9*, INT>> patches;
  for (const D3D9DrawRecord_t& draw : Recording().Draws())
    if (draw.bIndexed && draw.uNumVertices == 289) patches.insert({draw.pStream0, draw.iBaseVertex});
  EXPECT_EQ(patches.size(), 2048u) << "the view's record holds every tile";
}

TEST_F(MinimapTest, ObjectsAreDrawnByTheirSizeAndTheTable) {
  MakeWorld(2, 2, [](int, int) { return 1000.0f; });
  using minimaptest::Place;
  SceneStaticMesh_c* crate = Place("crate.msh", 8, 1000, 8);
  SceneStaticMesh_c* boulder = Place("boulder.msh", 20, 1000, 8);
  SceneStaticMesh_c* pebble = Place("pebble.msh", 4, 1000, 4);
  SceneStaticMesh_c* gravel = Place("gravel.msh", 6, 1000, 4);
  TesselBuildingInfo_c* building = minimaptest::PlaceHouse(16, 1000, 20);
  auto* bare = new SceneStaticMesh_c(nullptr, nullptr);
  // The snapshot of a 32-unit world: scale 2 / 34, small below (0.03 x 17)^2.
  const float scale = 2.0f / 34.0f, threshold = (0.03f / scale) * (0.03f / scale);
  BoundingBox_t flat;
  auto shape = [&](SceneObject_c* object, int pass) {
    return MinimapClassifyObject(object, pass, threshold, scale, scale, 32.0f, 32.0f, &flat);
  };
  EXPECT_EQ(shape(crate, 1), MINIMAP_SHAPE_MESH);
  EXPECT_EQ(shape(crate, 2), MINIMAP_SHAPE_NONE) << "not a building's";
  EXPECT_EQ(shape(building->GetMainBuilding(), 2), MINIMAP_SHAPE_MESH);
  EXPECT_EQ(shape(boulder, 1), MINIMAP_SHAPE_NONE) << "large, listed not to be drawn";
  EXPECT_EQ(shape(gravel, 1), MINIMAP_SHAPE_NONE) << "small, not listed";
  EXPECT_EQ(shape(bare, 1), MINIMAP_SHAPE_NONE) << "no mesh instance";
  ASSERT_EQ(shape(pebble, 1), MINIMAP_SHAPE_FLAT);
  // About 0.2 wide (the mesh's packed positions), widened to one texel of the picture:
  // 1 / (32 x scale) = 0.53125; at the top of its box.
  EXPECT_NEAR(flat.min.x, 3.9f, 0.01f);
  EXPECT_FLOAT_EQ(flat.max.x - flat.min.x, 0.53125f);
  EXPECT_FLOAT_EQ(flat.max.z - flat.min.z, 0.53125f);
  EXPECT_NEAR(flat.max.y, 1000.2f, 0.01f);
  // A narrow side alone is widened; a small object wide enough on both sides is drawn as itself.
  ASSERT_EQ(MinimapClassifyObject(pebble, 1, threshold, scale, scale, 32, 1000, &flat), MINIMAP_SHAPE_FLAT);
  EXPECT_FLOAT_EQ(flat.max.x - flat.min.x, 0.53125f);
  EXPECT_NEAR(flat.max.z - flat.min.z, 0.2f, 0.01f);
  EXPECT_EQ(MinimapClassifyObject(pebble, 1, threshold, scale, scale, 1000, 1000, &flat), MINIMAP_SHAPE_MESH);

  MinimapTablesFree();  // as if "minimap.sub" were missing
  EXPECT_EQ(shape(boulder, 1), MINIMAP_SHAPE_MESH) << "every large object";
  EXPECT_EQ(shape(pebble, 1), MINIMAP_SHAPE_NONE) << "no small one";
  bare->Release();
}

TEST_F(MinimapTest, AMissingTableLeavesBothListsEmpty) {
  EXPECT_TRUE(MinimapDrawsSmall("pebble.msh"));
  EXPECT_TRUE(MinimapDrawsSmall("PEBBLE.msh"));
  EXPECT_TRUE(MinimapSkipsLarge("boulder.msh"));
  EXPECT_FALSE(MinimapDrawsSmall("boulder.msh"));
  EXPECT_FALSE(MinimapSkipsLarge(nullptr));
  FileSystemClear();
  EXPECT_FALSE(MinimapTablesLoad());
  EXPECT_FALSE(MinimapDrawsSmall("pebble.msh"));
  EXPECT_FALSE(MinimapSkipsLarge("boulder.msh"));
}

TEST_F(MinimapTest, OutlinesRingTheBuildingsInsideTheImage) {
  constexpr int kSize = 6;
  const uint32_t A = 0xFFCCCCCCu, B = 0xFF112233u;
  // A 2 x 2 block of two values, and a pixel on the image's border.
  std::vector<uint32_t> pass(kSize * kSize, 0), outline(kSize * kSize, 7);
  pass[2 * kSize + 2] = A;
  pass[2 * kSize + 3] = B;
  pass[3 * kSize + 2] = A;
  pass[3 * kSize + 3] = A;
  pass[0 * kSize + 5] = B;
  MinimapOutline(pass.data(), outline.data(), kSize);
  // The row above, left to right, then the left and the right neighbour, then the row below.
  const uint32_t expected[kSize][kSize] = {
      {0, 0, 0, 0, 0, 0},  // the border stays 0
      {0, A, A, A, B, 0},  // (3, 1): A at (2, 2) before B at (3, 2); (4, 1): B above it first
      {0, A, 0, 0, B, 0},  // the block's own pixels stay 0
      {0, A, 0, 0, B, 0},  // (4, 3): B above left
      {0, A, A, A, A, 0}, {0, 0, 0, 0, 0, 0},
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) EXPECT_EQ(outline[y * kSize + x], expected[y][x]) << x << ", " << y;
}

TEST_F(MinimapTest, AReadBackLostWithTheDeviceRendersItsPassAgain) {
  MakeWorld(2, 2, [](int, int) { return 1000.0f; });
  const int before = Count(D3D9CALL_GetRenderTargetData);
  D3D9FailNext(D3D9CALL_GetRenderTargetData, D3DERR_DEVICELOST);
  MinimapBuild();
  EXPECT_TRUE(MinimapExists());
  EXPECT_EQ(Count(D3D9CALL_GetRenderTargetData) - before, 3) << "the map read twice, the buildings once";
  D3D9FailNext(D3D9CALL_GetRenderTargetData, D3DERR_DEVICELOST, 1, 1);
  MinimapBuild();
  EXPECT_EQ(Count(D3D9CALL_GetRenderTargetData) - before, 6) << "the buildings read twice";
}

// The icons of a 64-unit world (a 128-texel map) in a window of 256 x 192 pixels at (512, 384) of
// the 1024 x 768 screen, its centre at (640, 480).
class MinimapIconTest : public MinimapTest {
 protected:
  void SetUp() override {
    MinimapTest::SetUp();
    Build(4, 4);
    ASSERT_EQ(MinimapGetSize(), 128);
    const RenderVideoMode_t* mode = RenderGetVideoMode();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->m_iWidth, 1024);
    ASSERT_EQ(mode->m_iHeight, 768);
    MinimapSetLayout(0.5f, 0.25f, 0.25f, 0.25f, 0.5f, 1.0f);
    MinimapSetFocus(D3DXVECTOR4(32, 5, 32, 1));
  }
  static const MinimapIcon_t& Icon(int i) { return *MinimapGetIcon(i); }
};

TEST_F(MinimapIconTest, IconsSitAroundTheFocusArrowsShowThoseNearTheRimAndTheRimHoldsThoseBeyond) {
  const D3DXVECTOR4 north(0, 0, 1, 0);
  ASSERT_TRUE(MinimapAddIcon(0, 0xFFFF0000u, false, D3DXVECTOR4(32, 0, 32, 1)));   // the focus
  ASSERT_TRUE(MinimapAddIcon(0, 0xFFFF0000u, false, D3DXVECTOR4(92, 0, 32, 1)));   // e = 0.9375: an arrow
  ASSERT_TRUE(MinimapAddIcon(4, 0xFFFF0000u, false, D3DXVECTOR4(32, 0, -64, 1)));  // e = 2 below
  ASSERT_TRUE(MinimapAddIcon(3, 0xFF00FF00u, false, D3DXVECTOR4(40, 0, 40, 1)));
  ASSERT_TRUE(MinimapAddIcon(1, 0xFF0000FFu, false, D3DXVECTOR4(24, 0, 40, 1)));
  MinimapDraw(true, north);
  EXPECT_FLOAT_EQ(Icon(0).m_fScreenX, 640.0f);
  EXPECT_FLOAT_EQ(Icon(0).m_fScreenY, 480.0f);
  EXPECT_FALSE(Icon(0).m_bClamped);
  EXPECT_FLOAT_EQ(Icon(1).m_fScreenX, 760.0f) << "its true place";
  EXPECT_FALSE(Icon(1).m_bClamped);
  // 96 units below the focus: 192 texels, twice the half height, pulled onto the rim.
  EXPECT_FLOAT_EQ(Icon(2).m_fScreenX, 640.0f);
  EXPECT_FLOAT_EQ(Icon(2).m_fScreenY, 384.0f);
  EXPECT_TRUE(Icon(2).m_bClamped);
  EXPECT_EQ(Icon(3).m_uColour, 0xFFFFFFFFu) << "kind 3 is drawn white";
  EXPECT_FLOAT_EQ(Icon(3).m_fScreenX, 656.0f) << "world x to the right";
  EXPECT_FLOAT_EQ(Icon(3).m_fScreenY, 496.0f) << "world z upwards";
  EXPECT_GT(MinimapFogValueAt(D3DXVECTOR4(24, 0, 40, 1)), 10) << "kind 1 reveals the fog";

  // Heading along +x: world x is up; a heading without length counts as +z.
  MinimapDraw(true, D3DXVECTOR4(2, 7, 0, 0));
  EXPECT_FLOAT_EQ(Icon(3).m_fScreenX, 624.0f);
  EXPECT_FLOAT_EQ(Icon(3).m_fScreenY, 496.0f);
  for (const D3DXVECTOR4& none :
       {D3DXVECTOR4(0, 0, 0, 0), D3DXVECTOR4(0, 5, 0, 0), D3DXVECTOR4(NAN, 0, 0, 0)}) {
    MinimapDraw(true, none);
    EXPECT_FLOAT_EQ(Icon(3).m_fScreenX, 656.0f);
    EXPECT_FLOAT_EQ(Icon(3).m_fScreenY, 496.0f);
  }
}

TEST_F(MinimapIconTest, FogBoundIconsOutsideTheExploredPartsAreLeftOut) {
  ASSERT_TRUE(MinimapAddIcon(0, 0xFFFF0000u, true, D3DXVECTOR4(40, 0, 40, 1)));
  MinimapDraw(true, D3DXVECTOR4(0, 0, 1, 0));
  EXPECT_FALSE(Icon(0).m_bClamped) << "the display is off";
  EXPECT_FLOAT_EQ(Icon(0).m_fScreenX, 656.0f);
  MinimapIconsReset();
  ASSERT_TRUE(MinimapAddIcon(0, 0xFFFF0000u, true, D3DXVECTOR4(40, 0, 40, 1)));
  MinimapFogSetDisplay(true);
  MinimapDraw(true, D3DXVECTOR4(0, 0, 1, 0));
  EXPECT_TRUE(Icon(0).m_bClamped);
  EXPECT_EQ(Icon(0).m_fScreenX, 0.0f) << "not placed";
  MinimapFogReveal(D3DXVECTOR4(40, 0, 40, 1));
  MinimapDraw(true, D3DXVECTOR4(0, 0, 1, 0));
  EXPECT_FALSE(Icon(0).m_bClamped);
  EXPECT_FLOAT_EQ(Icon(0).m_fScreenX, 656.0f);
}

TEST_F(MinimapIconTest, TheIconListHolds512AndDrawingNeedsAWindow) {
  for (int i = 0; i < MINIMAP_MAX_ICONS; ++i)
    ASSERT_TRUE(MinimapAddIcon(0, 0, false, D3DXVECTOR4(32, 0, 32, 1)));
  EXPECT_FALSE(MinimapAddIcon(0, 0, false, D3DXVECTOR4(32, 0, 32, 1)));
  EXPECT_EQ(MinimapGetIconCount(), MINIMAP_MAX_ICONS);
  MinimapDraw(false, D3DXVECTOR4(0, 0, 1, 0));
  EXPECT_EQ(Icon(0).m_fScreenX, 0.0f) << "not drawn";
  MinimapSetLayout(0.5f, 0.5f, 0.001f, 0.25f, 0.5f, 1.0f);  // 1 pixel wide
  MinimapDraw(true, D3DXVECTOR4(0, 0, 1, 0));
  EXPECT_EQ(Icon(0).m_fScreenX, 0.0f);
  MinimapRelease();
  EXPECT_EQ(MinimapGetIconCount(), 0);
  MinimapSetLayout(0.5f, 0.25f, 0.25f, 0.25f, 0.5f, 1.0f);
  MinimapDraw(true, D3DXVECTOR4(0, 0, 1, 0));  // no minimap: nothing
}

TEST(MinimapColour, ColoursBlendBytewise) {
  EXPECT_EQ(ColorLerp(0xFFFFFFFFu, 0x00000000u, 0.5f), 0x7F7F7F7Fu);
  EXPECT_EQ(ColorLerp(0xFF102030u, 0x80405060u, 0.0f), 0x80405060u);
  EXPECT_EQ(ColorLerp(0xFF102030u, 0x80405060u, 1.0f), 0xFF102030u);
  EXPECT_EQ(ColorLerp(0x00FF0000u, 0x0000FF00u, 0.25f), 0x003FBF00u);
}

}  // namespace
