// ShadowGLTest.cpp -- the sun's shadow map on the OpenGL device (Mesa, off-screen): a block of
// land on flat ground shadowed under an orthographic and under a perspective camera, compared with
// small reference images.
#include <gtest/gtest.h>

#include <string>

#include "HXRender/rscreen.h"
#include "HXWorld/LandscapeDraw.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "core/ModuleQrnConfig.h"
#include "scene/LandLighting.h"
#include "tests/HXWorld/WorldDrawSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation and the shadow map's depth compare may differ a little between GL drivers: 8 of
// 255 per channel.
constexpr int kTolerance = 8;

class ShadowGL : public worlddraw::WorldDrawGLTest {
 protected:
  void SetUp() override {
    WorldDrawGLTest::SetUp();
    g_EngineSettings.m_bRShadowmap = 1;
    g_EngineSettings.m_bRShadowmapLandscape = 1;
    ScreenSetBuffers(ScreenGetBufferFlags() | SCREEN_FLAG_SHADOW_MAPS);
    ScreenSetShadowMapSize(512);
    // The orthographic fit keeps the light-depth vector the last perspective fit left: start
    // each picture from the vector a fresh process has.
    g_vLandscapeShadowVector = D3DXVECTOR4(0.0f, 1.0f, 1.0f, 0.0f);
    // Flat ground at 100 with a block of 4 x 4 cells standing 6 high.
    MakeWorld(2, 2,
              [](int cx, int cz) { return cx >= 12 && cx < 16 && cz >= 14 && cz < 18 ? 106.0f : 100.0f; });
    AddLayer(0, worlddraw::Checker(0xFFD0D0D0u, 0xFFA0A0A0u, 8), 8.0f, [](int, int) { return 255; });
    LandLightingGetCurrent()->m_vLightDirection = D3DXVECTOR4(0.6f, -1.0f, 0.3f, 0.0f);
  }
  void TearDown() override {
    g_EngineSettings.m_bRShadowmap = 0;
    g_EngineSettings.m_bRShadowmapLandscape = 0;
    WorldDrawGLTest::TearDown();
  }
  void Check(const char* reference) {
    std::string message;
    EXPECT_TRUE(test::MatchReference(std::string("HXWorld/reference/") + reference, Pixels(), kEdge, kEdge,
                                     kTolerance, &message))
        << message;
  }
};

}  // namespace

TEST_F(ShadowGL, ABlockShadowedUnderAnOrthographicCamera) {
  ASSERT_NE(ScreenGetSurface(SCREEN_SHADOW_MAP), nullptr);
  Look(D3DXVECTOR3(16, 200, 16), D3DXVECTOR3(16, 0, 16), 0.0f, 400.0f, 28.0f);
  WorldRender(WORLD_NO_PARTICLES | WORLD_SHADOWS, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  Check("shadow_block_ortho.ppm");
}

TEST_F(ShadowGL, ABlockShadowedUnderAPerspectiveCamera) {
  ASSERT_NE(ScreenGetSurface(SCREEN_SHADOW_MAP), nullptr);
  Look(D3DXVECTOR3(4, 124, 0), D3DXVECTOR3(16, 100, 18), 1.0f, 200.0f);
  WorldRender(WORLD_NO_PARTICLES | WORLD_SHADOWS, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  Check("shadow_block_perspective.ppm");
}
