// WaterPathZeroTest.cpp -- the water and shadow constants that depend on the adapter, on the null
// device set up as a shading-path-0 card with old and new display drivers.
#include <gtest/gtest.h>

#include <cstdio>

#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rscreen.h"
#include "HXWorld/ModuleRender.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/Shadow.h"
#include "HXWorld/Water_local.h"
#include "core/ModuleQrnConfig.h"
#include "platform/d3d9/D3D9Control.h"
#include "tests/HXWorld/WorldDrawSupport.h"

namespace {

class WaterPathZeroTest : public worlddraw::WorldDrawTest {
 protected:
  // The modules on a card of pixel shader 1.1 whose display driver has the build number.
  void StartOnDriver(int build) {
    if (GetModuleTessel()->IsStarted()) GetModuleTessel()->Shutdown();
    if (GetModuleRender()->IsStarted()) GetModuleRender()->Shutdown();
    D3D9NullConfig().caps = D3D9CapsForShaderModel(D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1));
    D3D9NullConfig().identifier.DriverVersion.LowPart = static_cast<DWORD>(build);
    std::snprintf(g_EngineSettings.m_szRPath, sizeof(g_EngineSettings.m_szRPath), "ps11");
    ASSERT_TRUE(GetModuleRender()->Init()) << RenderGetErrorText();
    ASSERT_TRUE(GetModuleTessel()->Init());
  }
};

}  // namespace

TEST_F(WaterPathZeroTest, TheAdaptersCopyScaleBumpScaleAndDepthScale) {
  const struct {
    int build;
    bool newDriver;  // 6000 or more
    float depthScale;
  } cases[] = {{4100, false, 16777215.0f}, {5000, false, 1.0f}, {6100, true, 1.0f}};
  for (const auto& c : cases) {
    StartOnDriver(c.build);
    ASSERT_EQ(RenderGetShadingPath(), 0) << c.build;
    WaterSettings_t s;
    s.fRefraction = 0.5f;
    WaterSetup(&s, false);
    const RenderVideoMode_t* mode = RenderGetVideoMode();
    ASSERT_NE(mode, nullptr);
    const D3DXVECTOR2 scale = WaterScreenCopyScale();
    if (c.newDriver) {
      EXPECT_EQ(scale, D3DXVECTOR2(-2.0f, 1.0f));
      EXPECT_EQ(WaterBumpEnvScale(), 0.5f);
    } else {
      EXPECT_FLOAT_EQ(scale.x, -1024.0f / mode->m_iWidth) << c.build;
      EXPECT_FLOAT_EQ(scale.y, 480.0f / mode->m_iHeight) << c.build;
      EXPECT_EQ(WaterBumpEnvScale(), 0.5f * 256.0f) << c.build;
    }
    EXPECT_EQ(RenderShadowDepthScale, c.depthScale) << c.build;
    EXPECT_EQ(ShadowScaleBias(0.5f, 0.0f)._33, c.depthScale) << c.build;
    // Path 0 keeps a converted copy of the bump map.
    EXPECT_NE(g_Water.m_pBumpConverted, nullptr) << c.build;
  }
}
