// LandDemoGLTest.cpp -- the first map's generated land ("loc01land.ls" of the media) drawn from
// above on the OpenGL device (Mesa, off-screen): its heights, its grass with rock on the slopes and
// its road of soil, compared with a small reference image.
#include <gtest/gtest.h>

#include <string>

#include "HXWorld/LandTileCache.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "characters/NavGrid.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/NamedRandomGenerators.h"
#include "core/PerlinNoise.h"
#include "core/SinCosTable.h"
#include "level/LandCommands.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandMaterial.h"
#include "level/LandRoad.h"
#include "level/LandRoute.h"
#include "level/LandSettings.h"
#include "level/LevelBuild.h"
#include "tests/HXWorld/WorldDrawSupport.h"

namespace {

constexpr int kEdge = 64;
constexpr int kTolerance = 4;

class LandDemoGL : public worlddraw::WorldDrawGLTest {
 protected:
  LandDemoGL() : WorldDrawGLTest(kEdge) {}
  void SetUp() override {
    WorldDrawGLTest::SetUp();
    ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
    g_LevelBuild = {};
    ConsoleRegisterCoreCommands();
    LandCommandsRegister();
    SinCosTableInit();
    // The land module's tables: the noise and the angles.
    LandNoiseTablesBuild();
    LandRegionInit();
    LandWorkBuffersCreate();
  }
  void TearDown() override {
    LevelBuilderClose();
    LandRoadNetworkReset();
    LandRouteTableClear();
    LandMaterialListClear();
    LandWorkBuffersFree();
    NavGridFree();
    g_LevelBuild = {};
    WorldDrawGLTest::TearDown();
    FileSystemClear();
  }
};

TEST_F(LandDemoGL, TheFirstMapsLandFromAboveWithItsRoadAndTextures) {
  g_LandRandom.SetSeed(12345);
  for (int i = 0; i < kLandPasses; ++i) g_aiLandPassOrder[i] = i;
  ASSERT_TRUE(ConsoleCommandCall("exec", "loc01land.ls"));
  ASSERT_TRUE(LandGenerate());
  TesselWorld_c* world = g_pTesselWorld;
  ASSERT_NE(world, nullptr);
  world->RefreshLandObjects();
  world->FinishLoad();
  LandTileCacheInvalidate();
  // Straight down over the map's middle, the whole map in view.
  Look(D3DXVECTOR3(64, 1500, 64), D3DXVECTOR3(64, 0, 64), 0.0f, 3000.0f, 128.0f);
  WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  EXPECT_TRUE(
      test::MatchesReferenceImage("level/reference/land_demo_from_above.ppm", Pixels(), kEdge, kTolerance));
}

}  // namespace
