// WaterGLTest.cpp -- the water on the OpenGL device (Mesa, off-screen), compared with small
// reference images: water with refraction, cube-map reflection and foam at a fixed time over a
// sloped landscape; and the bump map as rendered, which must tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water_local.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "core/ModuleQrnConfig.h"
#include "platform/crt/CrtRandom.h"
#include "platform/win32/Win32Time.h"
#include "scene/LandLighting.h"
#include "scene/SceneFrame.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/HXWorld/WorldDrawSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation, filtering and the 8-bit bump targets may differ a little between GL drivers: 8 of
// 255 per channel.
constexpr int kTolerance = 8;

class WaterGL : public worlddraw::WorldDrawGLTest {
 protected:
  void SetUp() override {
    WorldDrawGLTest::SetUp();
    ScreenSetBuffers(ScreenGetBufferFlags() | SCREEN_FLAG_FRONT_COPY);
    Win32SetClockHook([] { return static_cast<ULONGLONG>(12.5e9); });
    SceneSetFrameTime(0.0, false);
  }
  void TearDown() override {
    RenderTextureCacheClear();
    for (RenderTextureObject_c* t : m_apTextures) t->Release();
    Win32SetClockHook(nullptr);
    WorldDrawGLTest::TearDown();
  }
  void Register(RenderTextureObject_c* texture, const char* name) {
    m_apTextures.push_back(texture);
    RenderRegisterTexture(texture, name);
  }
  void Check(const char* reference, const std::vector<uint32_t>& pixels) {
    std::string message;
    EXPECT_TRUE(test::MatchReference(std::string("HXWorld/reference/") + reference, pixels, kEdge, kEdge,
                                     kTolerance, &message))
        << message;
  }
  std::vector<RenderTextureObject_c*> m_apTextures;
};

TEST_F(WaterGL, RefractedReflectedWaterWithFoamOverASlope) {
  ASSERT_NE(ScreenGetSurface(SCREEN_FRONT_COPY), nullptr);
  MakeWorld(2, 2, [](int cx, int cz) { return 100.0f + cx * 0.45f + 0.8f * std::sin(cz * 0.4f); });
  AddLayer(0, worlddraw::Checker(0xFFB09060u, 0xFF806040u, 4), 4.0f, [](int, int) { return 255; });
  RenderCubeMap_c* cube = RenderGetNormalizationMap(16);
  ASSERT_NE(cube, nullptr);
  cube->AddRef();
  Register(cube, "cube.dds");
  Register(worlddraw::Checker(0xFFFFFFFFu, 0xFFC0C0C0u, 8), "foam.dds");
  crt::srand(1);
  WaterInitWaves();
  WaterSettings_t s;
  s.fHeight = 105.0f;
  std::strcpy(s.szEnvTexture, "cube.dds");
  std::strcpy(s.szFoamTexture[0], "foam.dds");
  std::strcpy(s.szFoamTexture[1], "foam.dds");
  s.fTexScaleX = s.fTexScaleZ = 0.125f;
  s.fRefraction = 0.05f;
  WaterSetup(&s, false);
  Look(D3DXVECTOR3(16, 122, -6), D3DXVECTOR3(14, 104, 16), 1.1f, 200.0f);
  WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  Check("water_refracted_foam.ppm", Pixels());
}

TEST_F(WaterGL, TheBumpMapTiles) {
  crt::srand(2);
  WaterInitWaves();
  WaterUpdateBumpMap(0.0f);
  const std::vector<uint32_t> map = test::ReadRenderTarget(g_Water.m_pBumpTarget);
  ASSERT_EQ(map.size(), 256u * 256u);
  const auto channel = [&](int x, int y, int shift) { return int((map[y * 256 + x] >> shift) & 0xFF); };
  // Across the wrap the map changes no more than between neighbours inside it.
  int inside = 0, wrap = 0;
  for (int i = 0; i < 256; ++i)
    for (int shift : {16, 8}) {
      for (int x = 1; x < 256; ++x)
        inside = std::max(inside, std::abs(channel(x, i, shift) - channel(x - 1, i, shift)));
      for (int y = 1; y < 256; ++y)
        inside = std::max(inside, std::abs(channel(i, y, shift) - channel(i, y - 1, shift)));
      wrap = std::max(wrap, std::abs(channel(0, i, shift) - channel(255, i, shift)));
      wrap = std::max(wrap, std::abs(channel(i, 0, shift) - channel(i, 255, shift)));
    }
  EXPECT_LE(wrap, inside + 1);
  EXPECT_GT(inside, 0);
  // Blue stays full; the top-left corner against its reference.
  EXPECT_EQ(map[1000] & 0xFF, 0xFFu);
  std::vector<uint32_t> corner;
  for (int y = 0; y < kEdge; ++y)
    for (int x = 0; x < kEdge; ++x) corner.push_back(map[y * 256 + x]);
  Check("water_bump_corner.ppm", corner);
}

}  // namespace
