// TesselWorldFrameTest.cpp -- the current level world at a map's end, at shutdown and in each
// tick: clearing it, pinning its tiles, the frame time with the screen fade, the scene's step.
#include <gtest/gtest.h>

#include "HXWorld/LandClouds.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/ScreenFade.h"
#include "core/CallbackLists.h"
#include "core/CurrentWorld.h"
#include "scene/SceneFrame.h"
#include "tests/HXWorld/WorldTestSupport.h"

namespace {

using worldtest::BoxObject_c;

// Calls the functions that act on the current level world as a whole, using a 2 by 2 world that
// holds four land patches from the start. The fade, frame time, clouds and land tile cache are
// global and outlast a test, so TearDown resets the first two and the clearing test resets the
// clouds itself.
class TesselWorldFrameTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
  }
  void TearDown() override {
    ScreenFadeReset();
    SceneSetFrameTime(0.0, false);
    WorldTest::TearDown();
  }
  // Walks the lists of all classes, so land patches count too: a fresh world gives 4.
  int Listed() const {
    int count = 0;
    for (QLink_T<0>* head : m_pWorld->m_apClassLists)
      for (QLink_T<0>* link = head; link; link = link->m_pNext) ++count;
    return count;
  }
  TesselWorld_c* m_pWorld = nullptr;
};

TEST_F(TesselWorldFrameTest, ClearingTheWorldRemovesEveryObjectAndKeepsTheWorld) {
  int destroyed = 0;
  auto* box = new BoxObject_c(&m_BoxClass, &destroyed);
  box->SetBox(1, 1000, 1, 2, 1001, 2);
  WorldAddObject(box);
  // Four land patches and the box.
  ASSERT_EQ(Listed(), 5);
  FXTexGen_t animation = g_LandClouds.m_Animation;
  // A speed set here shows later that clearing drops the cloud texture but keeps the animation.
  animation.m_fSpeedU = 0.25f;
  CloudsSet(nullptr, animation, true);
  ASSERT_NE(LandTileCacheAcquire(3), nullptr);
  TesselWorldClear();
  EXPECT_EQ(Listed(), 0) << "the land patches go too";
  // The world held the box's only reference, so removing it also destroys it.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(g_pTesselWorld, m_pWorld);
  EXPECT_EQ(g_LandClouds.m_pTexture, nullptr);
  EXPECT_EQ(g_LandClouds.m_Animation.m_fSpeedU, 0.25f) << "the clouds keep moving as they did";
  EXPECT_TRUE(g_LandClouds.m_bAddsLight);
  EXPECT_EQ(LandTileCacheGet(3), nullptr) << "the tiles are built again";
  CloudsReset();
  SetCurrentTesselWorld(nullptr, false);
  TesselWorldClear();  // no world: nothing to clear
}

TEST_F(TesselWorldFrameTest, PinnedTilesOutliveTheirObjects) {
  TesselWorldPinAllTiles();
  for (int z = 0; z < 2; ++z)
    for (int x = 0; x < 2; ++x) {
      SceneTile_c* tile = m_pWorld->GetTileIndex()->Get(x, 0, z);
      ASSERT_NE(tile, nullptr);
      // The pin is the one use on each tile; it keeps the tile when its last object leaves.
      EXPECT_EQ(tile->m_iUseCount, 1);
    }
  m_pWorld->RemoveAllObjects();
  EXPECT_NE(m_pWorld->GetTileIndex()->Get(1, 0, 1), nullptr) << "no tile deleted one by one";
}

TEST_F(TesselWorldFrameTest, InvalidatingTheTileCacheMakesEveryTileDirty) {
  for (int i : {0, 2047}) ASSERT_NE(LandTileCacheAcquire(i), nullptr);
  TesselWorldInvalidateTileCache();
  for (int i : {0, 2047}) EXPECT_EQ(LandTileCacheGet(i), nullptr) << i;
}

TEST_F(TesselWorldFrameTest, TheFrameTimeStepsTheScreenFade) {
  struct Case {
    double dt;
    bool clamp;
    double stored;
  } cases[] = {{0.5, false, 0.5}, {0.5, true, 1.0 / 30.0}, {0.02, true, 0.02}};
  // The clamp cuts a step of 0.5 to 1/30 second and leaves 0.02 alone. The fade must advance by
  // the stored time, not by the one passed in.
  for (const Case& c : cases) {
    ScreenFadeReset();
    // Fading to full opacity in one second makes the opacity after one step equal to the step in
    // seconds, 0.5 for the first case.
    ScreenFadeTo(0xFF000000u, 1.0f, 1.0);
    TesselWorldSetFrameTime(c.dt, c.clamp);
    EXPECT_EQ(g_SceneFrameTime, c.stored) << c.dt << " " << c.clamp;
    EXPECT_FLOAT_EQ(ScreenFadeGetOpacity(), float(c.stored)) << c.dt << " " << c.clamp;
  }
}

TEST_F(TesselWorldFrameTest, TheSceneStepUpdatesEveryClass) {
  // The counter is global and runs on between tests, so only its difference is checked.
  const uint32_t before = SceneGetUpdateCounter();
  TesselWorldSetFrameTime(0.02, true);
  TesselWorldStepScene(false);
  EXPECT_EQ(SceneGetUpdateCounter(), before + 1);
  DeferredReleaseFlush();
}

}  // namespace
