// WorldFogTest.cpp -- the clear colour over fog modes and end factors, and the far plane pulled
// in to the fog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "HXWorld/WorldFog.h"
#include "scene/SceneFrame.h"

namespace {

FogParams_t Fog(uint32_t mode, uint32_t colour, float end, float endFactor, float extra = 50.0f) {
  FogParams_t fog;
  FogParamsReset(&fog);
  fog.m_uMode = mode;
  fog.m_uColour = colour;
  fog.m_fStart = 10.0f;
  fog.m_fEnd = end;
  fog.m_fEndFactor = endFactor;
  fog.m_fExtra = extra;
  return fog;
}

TEST(WorldFog, ClearColourOverModesAndEndFactors) {
  struct Case_t {
    FogParams_t fog;
    uint32_t expected;
  };
  const uint32_t clear = 0xFF00003Fu;
  const Case_t kCases[] = {
      {Fog(0, 0x80FFFFFFu, 100, 0.0f), clear},        // no fog: the given colour
      {Fog(4, 0x80102030u, 100, 0.5f), 0x80102030u},  // the fog's colour
      {Fog(1, 0x80FFFFFFu, 100, 1.0f), clear},        // end factor 1: the given colour
      {Fog(1, 0x80FFFFFFu, 100, 0.0f), 0x80FFFFFFu},  // end factor 0: the fog's colour
      // Half and half: (0x80 + 0xFF) / 2 = 191.5 -> 192; 255 / 2 -> 128; (255 + 63) / 2 -> 159.
      {Fog(1, 0x80FFFFFFu, 100, 0.5f), 0xC0808080u | 0x1Fu},
      // Factors outside 0..1 give channels beyond the byte range: they saturate.
      {Fog(2, 0xFF000000u, 100, -1.0f), 0xFF000000u},
      {Fog(2, 0x00FFFFFFu, 100, 2.0f), 0xFF000000u},
  };
  for (const Case_t& c : kCases)
    EXPECT_EQ(WorldClearColour(c.fog, clear), c.expected)
        << std::hex << c.fog.m_uMode << " " << c.fog.m_uColour << " " << c.fog.m_fEndFactor;
}

class WorldFogClip : public testing::Test {
 protected:
  void SetUp() override {
    D3DXMATRIX projection, view;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 1000.0f);
    D3DXMatrixIdentity(&view);
    m_pCamera->Set(0xFFFFFFFFu, projection, view);
  }
  // The far distance the camera's projection gives.
  float Far() const {
    const D3DXMATRIX& p = m_pCamera->m_Projection;
    return (-p._43 / p._33) / (1.0f - 1.0f / p._33);
  }
  std::unique_ptr<SceneCameraInfo_t> m_pCamera = std::make_unique<SceneCameraInfo_t>();
};

TEST_F(WorldFogClip, FarPlaneFollowsTheFog) {
  struct Case_t {
    FogParams_t fog;
    float far;
  };
  const Case_t kCases[] = {
      {Fog(1, 0, 200.0f, 0.0f), 200.0f},         // pulled in to the end
      {Fog(1, 0, 2000.0f, 0.0f), 1000.0f},       // already nearer: kept
      {Fog(4, 0, 200.0f, 0.0f, 50.0f), 50.0f},   // mode 4: the extra distance
      {Fog(1, 0, 200.0f, 0.0625f), 1000.0f},     // end factor not below 0.0625: kept
      {Fog(0, 0, 200.0f, 0.0f), 1000.0f},        // no fog: kept
      {Fog(4, 0, 200.0f, 0.0f, 0.5f), 1000.0f},  // not beyond the near plane: kept
  };
  for (const Case_t& c : kCases) {
    SetUp();
    WorldFogClipFarPlane(m_pCamera.get(), c.fog);
    EXPECT_NEAR(Far(), c.far, c.far * 1e-3f) << c.fog.m_uMode << " " << c.fog.m_fEnd << " " << c.fog.m_fExtra;
    EXPECT_TRUE(std::isfinite(m_pCamera->m_Projection._33));
  }
  // The view-projection and its volume follow the new projection.
  SetUp();
  WorldFogClipFarPlane(m_pCamera.get(), Fog(1, 0, 200.0f, 0.0f));
  D3DXMATRIX expected;
  D3DXMatrixMultiply(&expected, &m_pCamera->m_View, &m_pCamera->m_Projection);
  EXPECT_EQ(std::memcmp(&expected, &m_pCamera->m_ViewProj, sizeof expected), 0);
  EXPECT_NEAR(m_pCamera->m_ViewVolume.m_aCorners[7][2], 200.0f, 0.5f);
}

TEST_F(WorldFogClip, ProjectionsWithoutDepthRangeAndViewsWithoutScaleAreLeftAlone) {
  const FogParams_t fog = Fog(4, 0, 200.0f, 0.0f, 50.0f);
  for (float p22 : {1.0f, 0.0f}) {
    SetUp();
    m_pCamera->m_Projection._33 = p22;
    const D3DXMATRIX before = m_pCamera->m_Projection;
    WorldFogClipFarPlane(m_pCamera.get(), fog);
    EXPECT_EQ(std::memcmp(&before, &m_pCamera->m_Projection, sizeof before), 0) << p22;
  }
  SetUp();
  D3DXMatrixScaling(&m_pCamera->m_View, 0.0f, 0.0f, 0.0f);
  const D3DXMATRIX before = m_pCamera->m_Projection;
  WorldFogClipFarPlane(m_pCamera.get(), fog);
  EXPECT_EQ(std::memcmp(&before, &m_pCamera->m_Projection, sizeof before), 0);
}

}  // namespace
