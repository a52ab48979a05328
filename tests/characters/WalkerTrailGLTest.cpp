// WalkerTrailGLTest.cpp -- a walker's sword trail on the OpenGL device (Mesa, off-screen) over a
// checkerboard, compared with a small reference image; the queued trail holds the walker and the
// nodes of a trail cleared while queued until the frame has drawn them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HXRender/rscreen.h"
#include "HXWorld/Trails.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "characters/CharacterClasses.h"
#include "characters/WeaponTrailPool.h"
#include "scene/CameraRegistry.h"
#include "tests/HXWorld/WorldDrawSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;
constexpr int kTolerance = 4;

// The sword sweeps about (32, 101, 32): its base at 8 units out, its tip at 26.
float g_fSwordAngle = 0.0f;
bool SweptSword(NPC_Walker_c*, D3DXVECTOR4* base, D3DXVECTOR4* tip) {
  const float c = std::cos(g_fSwordAngle), s = std::sin(g_fSwordAngle);
  *base = D3DXVECTOR4(32.0f + 8.0f * c, 101.0f, 32.0f + 8.0f * s, 1.0f);
  *tip = D3DXVECTOR4(32.0f + 26.0f * c, 101.0f, 32.0f + 26.0f * s, 1.0f);
  return true;
}

class WalkerTrailGL : public worlddraw::WorldDrawGLTest {
 protected:
  void SetUp() override {
    WorldDrawGLTest::SetUp();
    WeaponTrailPoolCreate();
    NPC_Walker_c::SetTrailBladeSource(SweptSword);
  }
  void TearDown() override {
    TrailsClear();
    CameraFreezeReset();
    NPC_Walker_c::SetTrailBladeSource(nullptr);
    TrailParamsSet(TrailParams_t());
    WeaponTrailPoolFree();
    WorldDrawGLTest::TearDown();
  }
  void Scene() {
    ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
    MakeWorld(4, 4, [](int, int) { return 100.0f; });
    AddLayer(0, worlddraw::Checker(0xFFFFFFFFu, 0xFF000000u, 8), 16.0f, [](int, int) { return 255; });
    Look(D3DXVECTOR3(32, 200, 31.9f), D3DXVECTOR3(32, 100, 32), 0.7f, 500.0f);
    CameraView_t* camera = CameraFreeze();
    camera->m_View = g_mWorldView;
    camera->m_Projection = g_mWorldProjection;
    TrailParams_t look;
    look.m_fOffsetU = 0.1f;
    look.m_fOffsetV = 0.05f;
    TrailParamsSet(look);
  }
  // A swing: every frame the sword moves on and the trail takes a pair.
  static void Swing(NPC_Walker_c* walker, int frames, float step) {
    walker->m_bTrailOn = 1;
    for (int i = 0; i < frames; ++i) {
      g_fSwordAngle = step * static_cast<float>(i);
      walker->UpdateTrail(1.0 / 60.0);
      // The world frame is not drawn in between: the queue keeps one hold of the walker.
      TrailsClear();
    }
  }
};

TEST_F(WalkerTrailGL, ASwordTrailSweepsOverTheCheckerboardSmoothedBetweenItsFarPairs) {
  Scene();
  auto* walker = new NPC_Walker_c(1, "swordsman");
  // Far steps of the sword: the smoothing fills them with pairs along the curve.
  Swing(walker, 6, 0.45f);
  walker->UpdateTrail(1.0 / 60.0);
  EXPECT_GT(walker->TrailNodeCount(), 7);
  ASSERT_EQ(TrailCount(), 1);
  EXPECT_EQ(walker->GetRefCount(), 2u);
  WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  EXPECT_EQ(TrailCount(), 0);
  EXPECT_EQ(walker->GetRefCount(), 1u);
  std::string message;
  EXPECT_TRUE(test::MatchReference("characters/reference/walker_sword_trail.ppm", Pixels(), kEdge, kEdge,
                                   kTolerance, &message))
      << message;
  walker->Release();
}

TEST_F(WalkerTrailGL, ATrailClearedWhileQueuedIsDrawnFromItsOwnNodesAndTheWalkerOutlivesTheQueue) {
  Scene();
  auto* walker = new NPC_Walker_c(1, "swordsman");
  Swing(walker, 6, 0.45f);
  walker->UpdateTrail(1.0 / 60.0);
  ASSERT_EQ(TrailCount(), 1);
  // The weapon goes and the walker with it: the queue still holds both.
  walker->ClearTrail();
  EXPECT_EQ(walker->TrailNodeCount(), 0);
  EXPECT_NE(walker->m_pRetiredTrail, nullptr);
  walker->Release();
  WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  EXPECT_EQ(TrailCount(), 0);
}

}  // namespace
