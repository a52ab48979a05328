// LandDemoGLTest.cpp -- the first map's generated land ("loc01land.ls" of the media) drawn from
// above on the OpenGL device (Mesa, off-screen): its heights, its grass with rock on the slopes and
// its road of soil, compared with a small reference image.
#include <gtest/gtest.h>

#include <string>

#include "HXWorld/LandTileCache.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "scene/TesselMeshClasses.h"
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
#include "level/LandBuilding.h"
#include "level/LandCommands.h"
#include "level/LandEffectHooks.h"
#include "HXParticles/ModuleParticles.h"
#include "level/LandGenerate.h"
#include "level/LandMaterial.h"
#include "level/LandRoad.h"
#include "level/LandRoute.h"
#include "level/LandSettings.h"
#include "level/LevelBuild.h"
#include "scene/SceneFrame.h"
#include "scene/SceneLight.h"
#include "scene/SceneMeshObject.h"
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
    // The house's emitter loads its particle file into the particle module's tables.
    ASSERT_TRUE(GetModuleParticles()->Init());
  }
  void TearDown() override {
    // The world and its emitters go first, then the particle records and effects they loaded: left
    // in the module's tables, a later start of the module would drop them unfreed.
    SetCurrentTesselWorld(nullptr, false);
    DeferredReleaseFlush();
    GetModuleParticles()->Shutdown();
    LevelBuilderClose();
    LandRoadNetworkReset();
    LandRouteTableClear();
    LandMaterialListClear();
    // The map's script leaves its material base current: the next test's meshes would paint with it.
    g_LandCurrentMaterial = LandMaterial_t{};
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

// The house with its door, lever, barrel and light by the road, seen from a fixed point in front of
// it.
TEST_F(LandDemoGL, TheDemoHouseByTheRoadFromAFixedCamera) {
  // The classes the house's objects are made in, where the drawing's own are not.
  struct Class_t {
    int m_iIndex;
    const char* m_pszName;
  };
  if (!g_SceneObjectClasses.GetClassByIndex(10))
    new TesselObjectClass_Mesh_c(nullptr, 10, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(11))
    new TesselObjectClass_StaticMesh_c(nullptr, 11, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(14))
    new TesselObjectClass_BuildingInfo_c(14, &g_SceneObjectClasses);
  for (const Class_t& c : {Class_t{20, "hx_mover"}, Class_t{22, "hx_lever"}, Class_t{23, "hx_container"}})
    if (!g_SceneObjectClasses.GetClassByIndex(c.m_iIndex))
      new SceneObjectClass_Mesh_c(c.m_pszName, c.m_iIndex, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(21)) new SceneObjectClass_Light_c(21, &g_SceneObjectClasses);
  LandBuildingRegisterCommands();
  BuildingBoundsCacheClear();
  g_LandRandom.SetSeed(12345);
  for (int i = 0; i < kLandPasses; ++i) g_aiLandPassOrder[i] = i;
  ASSERT_TRUE(ConsoleCommandCall("exec", "loc01land.ls"));
  ASSERT_TRUE(ConsoleExecuteLine(
      "landscape_building \"demo_house.bld\" 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 12 -14 2"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_object_pass 9"));
  ASSERT_TRUE(LandGenerate());
  TesselWorld_c* world = g_pTesselWorld;
  ASSERT_NE(world, nullptr);
  // The house's place, from the main building of its building info.
  const TesselBuildingInfo_c* house = nullptr;
  for (QLink_T<0>* head : g_pSceneWorld->m_apClassLists)
    for (QLink_T<0>* link = head; link; link = link->m_pNext)
      if (auto* info = dynamic_cast<TesselBuildingInfo_c*>(static_cast<SceneObject_c*>(link))) house = info;
  ASSERT_NE(house, nullptr);
  ASSERT_NE(house->GetMainBuilding(), nullptr);
  const D3DXMATRIX& m = house->GetMainBuilding()->GetTransform();
  const D3DXVECTOR3 at(m._41, m._42 + 1.0f, m._43);
  world->RefreshLandObjects();
  world->FinishLoad();
  LandTileCacheInvalidate();
  // In front of the door (the house's -z side), a little to its side and above it.
  Look(D3DXVECTOR3(at.x - 7.0f * m._31 + 2.0f * m._11, at.y + 3.0f, at.z - 7.0f * m._33 + 2.0f * m._13), at,
       1.0f, 200.0f);
  WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
  WorldFrameEnd();
  EXPECT_TRUE(
      test::MatchesReferenceImage("level/reference/demo_house_front.ppm", Pixels(), kEdge, kTolerance));
  BuildingBoundsCacheClear();
}

}  // namespace
