// WorldRenderGLTest.cpp -- world frames on the OpenGL device (Mesa, off-screen), each compared
// with a small reference image: a blended, lit and fogged landscape from an oblique camera, the
// same world plain from above with mirrored borders, a half fade between cinema bars, an
// earthquake ring lifting the landscape, and a distortion trail over a checkerboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HXRender/rscreen.h"
#include "HXWorld/EarthQuake.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Trails.h"
#include "scene/CameraRegistry.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "input/GamePipes.h"
#include "scene/LandLighting.h"
#include "scene/SceneLight.h"
#include "tests/HXWorld/WorldDrawSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation and filtering may differ a little between GL drivers: 6 of 255 per channel.
constexpr int kTolerance = 6;

class WorldRenderGL : public worlddraw::WorldDrawGLTest {
 protected:
  void TearDown() override {
    ScreenFadeReset();
    TrailsClear();
    CameraFreezeReset();
    g_EarthQuake.m_bActive = false;
    WorldDrawGLTest::TearDown();
  }
  // 4 x 4 tiles of gentle hills; soil everywhere with grass blended in towards +x.
  void HillWorld() {
    MakeWorld(4, 4, [](int cx, int cz) {
      return 100.0f + 3.0f * std::sin(cx * 0.15f) + 2.0f * std::cos(cz * 0.2f);
    });
    AddLayer(0, worlddraw::Checker(0xFF8C6640u, 0xFF735033u, 8), 8.0f, [](int, int) { return 255; });
    AddLayer(1, worlddraw::Checker(0xFF4CA640u, 0xFF338033u, 4), 4.0f,
             [](int cx, int) { return std::min(255, std::max(0, (cx - 16) * 8)); });
  }
  void Check(const char* reference) {
    std::string message;
    EXPECT_TRUE(test::MatchReference(std::string("HXWorld/reference/") + reference, Pixels(), kEdge, kEdge,
                                     kTolerance, &message))
        << message;
  }
};

TEST_F(WorldRenderGL, BlendedLitFoggedLandscapeFromAnObliqueCamera) {
  HillWorld();
  auto* light = new SceneLight_c(D3DXVECTOR4(40, 106, 28, 1), 16.0f);
  light->m_bFollowsDayTime = 0;
  light->m_Record.m_fNear = 0.0f;
  light->m_Record.m_uColor = 0xFFFF2000u;
  light->m_Record.m_fIntensity = 2.0f;
  m_pWorld->AddObject(light);
  FogParams_t& fog = LandLightingGetCurrent()->m_Fog;
  fog.m_uMode = 1;
  fog.m_uColour = 0xFFB0C0D0u;
  fog.m_fStart = 20.0f;
  fog.m_fEnd = 90.0f;
  fog.m_fEndFactor = 0.0f;
  Look(D3DXVECTOR3(32, 135, -10), D3DXVECTOR3(32, 100, 32), 1.2f, 200.0f);
  WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  Check("world_landscape_oblique.ppm");
}

TEST_F(WorldRenderGL, PlainLandscapeFromAboveWithMirroredBorders) {
  HillWorld();
  // A road in the world's first tile: grey, the rest blank; its mirrored copies close around the
  // world's corner.
  AddLayer(2, worlddraw::Checker(0xFF404040u, 0xFF404040u, 4), 4.0f,
           [](int cx, int cz) { return cx < 16 && cz < 16 ? 255 : 0; });
  m_pWorld->GetLandscapeTexture(2)->m_bRoad = 1;
  // 96 units wide over the 64 of the world: the mirrored first rings show around it.
  Look(D3DXVECTOR3(32, 400, 32), D3DXVECTOR3(32, 0, 32), 0.0f, 1000.0f, 96.0f);
  WorldRender(0x4300482u, 0xFF000040u, nullptr, nullptr);
  WorldFrameEnd();
  Check("world_plain_mirrored.ppm");
}

TEST_F(WorldRenderGL, HalfFadeBetweenCinemaBars) {
  HillWorld();
  Look(D3DXVECTOR3(32, 200, 31), D3DXVECTOR3(32, 100, 32), 1.0f, 500.0f);
  ScreenFadeTo(0x00FF0000u, 0.5f, 0.0);
  LetterboxShow(0.1f, 0.0);
  WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  Check("world_fade_bars.ppm");
}

TEST_F(WorldRenderGL, EarthquakeRingLiftsTheLandscape) {
  MakeWorld(4, 4, [](int, int) { return 100.0f; });
  AddLayer(0, worlddraw::Checker(0xFFA0A0A0u, 0xFF606060u, 8), 16.0f, [](int, int) { return 255; });
  EarthQuakeStart(D3DXVECTOR4(32, 0, 40, 1), 3.0f, 0.2f, 0.0f, 0.0f);
  g_EarthQuake.m_fPhase = 4.0f;  // the crest at a distance of 4 / (0.2 sqrt 2), about 14 units
  // Low over the plain: the ring stands up against the black beyond the world.
  Look(D3DXVECTOR3(32, 103, -12), D3DXVECTOR3(32, 100, 40), 1.0f, 300.0f);
  WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  Check("world_quake_ring.ppm");
}

class Owner_c : public TrailOwner_c {
 public:
  void Release() override { ++m_iReleased; }
  int m_iReleased = 0;
};

TEST_F(WorldRenderGL, DistortionTrailOverACheckerboard) {
  ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
  MakeWorld(4, 4, [](int, int) { return 100.0f; });
  AddLayer(0, worlddraw::Checker(0xFFFFFFFFu, 0xFF000000u, 8), 16.0f, [](int, int) { return 255; });
  Look(D3DXVECTOR3(32, 200, 31.9f), D3DXVECTOR3(32, 100, 32), 0.7f, 500.0f);
  CameraView_t* camera = CameraFreeze();  // the trails see the frame through the world view's matrices
  camera->m_View = g_mWorldView;
  camera->m_Projection = g_mWorldProjection;
  // A ribbon across the middle, fading towards its ends.
  TrailPoint_t points[5];
  for (int i = 0; i < 5; ++i) {
    const float x = 14.0f + 9.0f * i;
    points[i].m_pNext = i < 4 ? &points[i + 1] : nullptr;
    points[i].m_vA = D3DXVECTOR4(x, 101, 26, 1);
    points[i].m_vB = D3DXVECTOR4(x, 101, 36, 1);
    points[i].m_fAlpha = i == 2 ? 1.0f : 0.5f;
  }
  Owner_c owner;
  TrailParams_t look;
  look.m_fOffsetU = 0.06f;
  look.m_fOffsetV = 0.03f;
  TrailParamsSet(look);
  TrailAdd(&owner, points);
  WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  EXPECT_EQ(TrailCount(), 0);
  EXPECT_EQ(owner.m_uRefCount, 1u);
  Check("world_trail_checker.ppm");
  TrailParamsSet(TrailParams_t());
}

}  // namespace
