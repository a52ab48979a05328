// MinimapGLTest.cpp -- the minimap on the OpenGL device (Mesa, off-screen), compared with small
// reference images: the map texture of a small world with a building, a crate and pebbles, and
// the minimap drawn with its mask, icons and a rim arrow, with and without the fog of war.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/Minimap_local.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "core/FileSystem.h"
#include "platform/d3d9/D3D9Control.h"
#include "tests/HXWorld/MinimapTestSupport.h"
#include "tests/HXWorld/WorldDrawSupport.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation, filtering and the map's DXT1 blocks may differ a little between GL drivers:
// 6 of 255 per channel.
constexpr int kTolerance = 6;

class MinimapGL : public worlddraw::WorldDrawGLTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    FileSystemClear();
    RenderTextureInfoClear();
    minimaptest::WriteMedia(test::ScratchDir() + "/minimapgl", {});
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderSetPresetMode({m_iEdge, m_iEdge, 1});
    Start("ps20");
    MinimapTablesLoad();
    // A 32-unit world (a 64-texel map) at 1000 with a road across it, which the snapshot's plain
    // landscape shows in grey.
    TesselWorld_c* world = MakeWorld(2, 2, [](int, int) { return 1000.0f; });
    AddLayer(0, worlddraw::Checker(0xFF306030u, 0xFF408040u, 4), 8.0f,
             [](int cx, int) { return cx >= 14 && cx < 18 ? 255 : 0; });
    world->GetLandscapeTexture(0)->m_bRoad = 1;
    minimaptest::PlaceHouse(10, 1000, 22);
    minimaptest::Place("crate.msh", 24, 1000, 8);
    for (float x : {4.0f, 6.0f, 8.0f}) minimaptest::Place("pebble.msh", x, 1000, 6);
    minimaptest::Place("gravel.msh", 14, 1000, 6);
    MinimapBuild();
    ASSERT_TRUE(MinimapExists());
    ASSERT_EQ(MinimapGetSize(), kEdge);
  }
  void TearDown() override {
    MinimapRelease();
    MinimapTablesFree();
    MinimapFogSetDisplay(true);
    WorldDrawGLTest::TearDown();
    FileSystemClear();
    RenderTextureInfoClear();
  }
  void ExpectReference(const char* name) {
    const std::vector<uint32_t> pixels = Pixels();
    ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
    std::string message;
    EXPECT_TRUE(test::MatchReference(std::string("HXWorld/reference/") + name, pixels, kEdge, kEdge,
                                     kTolerance, &message))
        << message;
  }
  static void Clear() {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderSetViewport(nullptr);
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040u, 1.0f, 0);
  }
  // The minimap in the whole window around the map's middle, with a marker at the focus, a
  // crate's icon, a white one and one far beyond the rim.
  static void DrawWindow() {
    Clear();
    MinimapSetLayout(0, 0, 1, 1, 0.5f, 1.0f);
    MinimapSetFocus(D3DXVECTOR4(16, 1005, 16, 1));
    MinimapIconsReset();
    MinimapAddIcon(0, 0xFFFF4040u, false, D3DXVECTOR4(16, 0, 16, 1));
    MinimapAddIcon(4, 0xFFFFC040u, true, D3DXVECTOR4(24, 0, 8, 1));
    MinimapAddIcon(3, 0xFF000000u, false, D3DXVECTOR4(6, 0, 24, 1));
    MinimapAddIcon(0, 0xFF40C0FFu, false, D3DXVECTOR4(60, 0, 16, 1));
    MinimapDraw(true, D3DXVECTOR4(0, 0, 1, 0));
  }
};

TEST_F(MinimapGL, TheMapOfASmallWorldWithABuildingAndSmallObjects) {
  // The texture drawn over the whole window, texel for pixel.
  Clear();
  DrawBegin();
  DrawSetDefaults();
  D3DXMATRIX projection;
  D3DXMatrixOrthoOffCenterLH(&projection, 0, kEdge, 0, kEdge, 0, 1);
  DrawSetTransform(D3DTS_PROJECTION, &projection);
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetAlphaFunc(D3DCMP_ALWAYS);
  DrawSetFiltering(false);
  DrawSetTexture(g_Minimap.m_pTexture);
  DrawSetTextureCombiner(DRAW_COMBINE_TEXTURE);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  const float quad[6][4] = {{0, 0, 0, 1}, {0, kEdge, 0, 0},     {kEdge, kEdge, 1, 0},
                            {0, 0, 0, 1}, {kEdge, kEdge, 1, 0}, {kEdge, 0, 1, 1}};
  for (const auto& v : quad) {
    DrawTexCoord(v[2], v[3]);
    DrawVertex3(v[0] - 0.5f, v[1] + 0.5f, 0);  // texel centres on pixel centres
  }
  DrawPrimEnd();
  DrawEnd();
  ExpectReference("minimap_map.ppm");
}

TEST_F(MinimapGL, TheWindowWithItsMaskIconsAndARimArrow) {
  DrawWindow();
  ExpectReference("minimap_window.ppm");
}

TEST_F(MinimapGL, TheWindowUnderTheFogOfWar) {
  MinimapFogReveal(D3DXVECTOR4(12, 5, 20, 1));
  MinimapFogSetDisplay(true);
  DrawWindow();
  ExpectReference("minimap_window_fog.ppm");
}

}  // namespace
