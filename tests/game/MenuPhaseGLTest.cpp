// MenuPhaseGLTest.cpp -- the menu phase's frame on the OpenGL device: whatever the buffer held
// before, the frame engine's pass with the menu's callback leaves the display buffer opaque dark
// blue, with no shadow map and the default fog for the materials and the particles, against a
// reference image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXParticles/ParticleRender.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/FogParams.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameEngine.h"

namespace {
constexpr int kEdge = 32;
// A clear is exact on any driver; the step allows for a buffer kept at a lower depth.
constexpr int kTolerance = 2;

class MenuPhaseGL : public test::RenderGLDrawTest {
 protected:
  MenuPhaseGL() : RenderGLDrawTest(kEdge) {}
};
}  // namespace

TEST_F(MenuPhaseGL, TheMenuFrameIsOpaqueDarkBlueWithoutShadowsOrFog) {
  ScreenEndFrame();
  // What a game frame left: a red buffer, a shadow map and a thick fog.
  RenderClear(D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
  FogParams_t fog;
  FogParamsReset(&fog);
  fog.m_uMode = 2;
  fog.m_uColour = 0xFFFF0000u;
  FXSetFog(&fog);
  ParticleSetFog(&fog);
  FXEnableShadowMap(1);
  VantorApplication_c* application = ApplicationCreate();
  ASSERT_NE(application, nullptr);
  EnterMenuMode(true);
  FramesUpdate(1.0 / 30.0);

  FogParams_t defaults;
  FogParamsReset(&defaults);
  EXPECT_EQ(FXGetShadowMap(), nullptr);
  for (const FogParams_t* after : {FXGetFog(), &ParticleGetFog()}) {
    EXPECT_EQ(after->m_uMode, defaults.m_uMode);
    EXPECT_EQ(after->m_uColour, defaults.m_uColour);
  }
  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0x00003Fu);
  std::string message;
  EXPECT_TRUE(
      test::MatchReference("game/reference/menu_phase.ppm", pixels, kEdge, kEdge, kTolerance, &message))
      << message;
  AppClearPhase();
  ApplicationDestroy();
  ScreenBeginFrame();
}
