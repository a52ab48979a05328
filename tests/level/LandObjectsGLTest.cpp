// LandObjectsGLTest.cpp -- what a level script puts on a flat test map, seen from above and to the
// south on the OpenGL device (Mesa, off-screen): five posts by the five drop methods (the sunk one
// lower, the one at the custom height higher), a walled crate with its gate, and a road paved by
// a batch of slabs with kerbs along its band; compared with a small reference image within 4 of
// 255 a channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rscreen.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid.h"
#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "core/PerlinNoise.h"
#include "core/SinCosTable.h"
#include "level/LandBuilding.h"
#include "level/LandCommands.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandRoadMesh.h"
#include "level/LandSettings.h"
#include "level/LandWall.h"
#include "level/LevelBuild.h"
#include "scene/ModuleScene.h"
#include "scene/SceneMeshObject.h"
#include "scene/TesselMeshClasses.h"
#include "tests/TestSupport.h"
#include "tests/scene/MeshGLTestSupport.h"
#include "tools/MeshFiles.h"

namespace {

class LandObjectsGL : public test::MeshGLTest {
 protected:
  LandObjectsGL() : MeshGLTest("landobjectsgl") {}

  void FillMedia() override {
    WriteTexture("red.tga", TEXPATTERN_CHECKER, 0xFFD02020u, 0xFFD02020u);
    WriteTexture("grey.tga", TEXPATTERN_CHECKER, 0xFF909090u, 0xFF909090u);
    WriteTexture("yellow.tga", TEXPATTERN_CHECKER, 0xFFE0D020u, 0xFFE0D020u);
    WriteTexture("brown.tga", TEXPATTERN_CHECKER, 0xFF805020u, 0xFF805020u);
    WriteTexture("blue.tga", TEXPATTERN_CHECKER, 0xFF2040E0u, 0xFF2040E0u);
    WriteMesh("post.msh", MeshFilesBox(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0.5f, 1, 0.5f), "post", "red.tga"));
    WriteMesh("slab.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0.1f, 0), D3DXVECTOR3(0.9f, 0.1f, 0.9f), "slab", "grey.tga"));
    WriteMesh("kerb.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0.3f, 0), D3DXVECTOR3(0.4f, 0.3f, 0.4f), "kerb", "yellow.tga"));
    WriteMesh("fence.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), D3DXVECTOR3(0.9f, 0.5f, 0.9f), "fence", "brown.tga"));
    WriteMesh("crate.msh", MeshFilesBox(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(2, 1, 2), "crate", "blue.tga"));
    Text("piece.bld",
         "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\nbuild_start_mesh \"fence.msh\"\n"
         "build_properties 0 0 0 1 0 0 0\n");
    std::string wall = "wall_cell_size 2\n";
    for (const char* piece :
         {"wall_upper_left", "wall_upper_right", "wall_lower_left", "wall_lower_right", "wall_vertical",
          "wall_vertical_inverse", "wall_horizontal", "wall_horizontal_inverse", "wall_upper_left_inverse",
          "wall_upper_right_inverse", "wall_lower_left_inverse", "wall_lower_right_inverse"})
      wall += std::string(piece) + " 0\nwall_mesh \"piece.bld\" 1\n";
    // The gate pieces have no meshes: the gate is a gap in the wall.
    Text("wall.txt", wall);
  }
  void Text(const char* name, const std::string& text) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_TRUE(test::WriteFile(path, text));
    ASSERT_TRUE(FileRegister(path.c_str())) << name;
  }
  void SetUp() override {
    test::MeshGLTest::SetUp();
    SceneMeshClassMaskClear();
    new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
    new TesselObjectClass_Mesh_c(nullptr, 10, &g_SceneObjectClasses);
    m_pStatics = new TesselObjectClass_StaticMesh_c(nullptr, 11, &g_SceneObjectClasses);
    new TesselObjectClass_BuildingInfo_c(14, &g_SceneObjectClasses);
    g_LevelBuild = {};
    g_LandRegion = LandRegionState_t{};
    SinCosTableInit();
    LandNoiseTablesBuild();
    LandRegionInit();
    LandWorkBuffersCreate();
    LandCommandsRegister();
    LandBuildingRegisterCommands();
    BuildingBoundsCacheClear();
  }
  void TearDown() override {
    LevelBuilderClose();
    LandBuildContextReset();
    BuildingBoundsCacheClear();
    LandWallShutdown();
    LandRoadNetworkReset();
    LandWorkBuffersFree();
    NavGridFree();
    SetCurrentTesselWorld(nullptr, false);
    g_LevelBuild = {};
    g_SceneObjectClasses.Clear();
    test::MeshGLTest::TearDown();
  }
  TesselObjectClass_StaticMesh_c* m_pStatics = nullptr;
};

TEST_F(LandObjectsGL, PostsByEachDropMethodAWalledCrateWithItsGateAndAPavedRoadWithKerbs) {
  // The whole map as the region; the common arguments of a placed mesh after its name: no
  // collision test, the drop method, no footprint or material, no turn, scale 1, then the anchor
  // from the map's middle and no search radius.
  const auto mesh = [](const char* name, int drop, int x, int z) {
    std::string line = std::string("landscape_mesh \"") + name + "\" 1 " + std::to_string(drop);
    for (int i = 3; i < 20; ++i) line += " 0";
    return line + " 0 0 1 0 " + std::to_string(x) + " " + std::to_string(z) + " 0";
  };
  std::vector<std::string> script = {
      "landscape_main 64 64 2 2 \"\"",
      // The corner of slot (1, 1): the map's middle.
      "landscape_origin \"middle\" 1 1 -100 -100 0",
      "landscape_region \"all\" 0 0 0 0 0 64 64 0 0 1 1 16 1 1 16 0",
  };
  // The posts along the north: drop methods 0 to 4, the sunk one 1 below its height, the last 2
  // above the land's offset.
  for (int drop = 0; drop < 5; ++drop) {
    if (drop == 3) script.push_back("landscape_mesh_custom_height 1");
    if (drop == 4) script.push_back("landscape_mesh_custom_height 2");
    script.push_back(mesh("post.msh", drop, -16 + 8 * drop, 20));
  }
  // The road from the west to the east across the south, paved by 2 x 2 slabs and kerbed along
  // its band every fourth cell.
  for (const char* line : {"landscape_road_link 3 16 0 1 0 0 0.5 0.5 0 0 0 0 0 0 0 0 0",
                           "landscape_road_point -28 -20 0", "landscape_road_point 28 -20 0"})
    script.push_back(line);
  std::string slab = "landscape_road_mesh \"slab.msh\" 1 0";
  std::string kerb = "landscape_road_mesh_border \"kerb.msh\" 1 0";
  for (int i = 3; i < 20; ++i) slab += " 0", kerb += " 0";
  script.push_back(slab + " 0 0 1 0 0 0 1");
  script.push_back(kerb + " 0 0 1 0 0 0 1 1 4 1");
  script.push_back("landscape_road_mesh_set 0");
  script.push_back("landscape_object_pass 6");
  // The crate in the middle within a wall of one gate, in a region of its own.
  script.push_back("landscape_region \"yard\" 0 0 0 0 0 12 12 0 0 1 1 16 1 1 16 0");
  script.push_back(mesh("crate.msh", 0, 0, 0));
  std::string wall = "landscape_wall \"wall.txt\" 1";
  for (int i = 2; i < 19; ++i) wall += " 0";
  script.push_back(wall);
  g_LandRandom.SetSeed(7);
  for (const std::string& line : script) {
    ASSERT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
    if (line.rfind("landscape_main", 0) != 0) continue;
    // The land at the script's height 0.
    for (int32_t cz = 0; cz < g_iLandGridRowCount; ++cz)
      for (int32_t cx = 0; cx < g_iLandGridRowLength; ++cx) LandGridCell(cx, cz)->m_iHeight = 1024 * 16;
    g_pTesselWorld->RefreshLandObjects();
  }
  SceneMeshClassMaskAdd(11);
  ASSERT_TRUE(LandGenerate());
  ASSERT_NE(g_pTesselWorld, nullptr);

  std::vector<SceneObject_c*> objects;
  for (QLink_T<0>* link = g_pTesselWorld->m_apClassLists[m_pStatics->m_iIndex]; link; link = link->m_pNext)
    objects.push_back(static_cast<SceneObject_c*>(link));
  ASSERT_GT(objects.size(), 20u);
  // From the south, above: the whole map in view.
  D3DXMATRIX view, projection, viewProjection;
  const D3DXVECTOR3 eye(32, 1068, 2), at(32, 1024, 28), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 500.0f);
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  FXSetViewProjMatrix(viewProjection);
  FXSetCameraPosition(eye.x, eye.y, eye.z);
  test::DrawQueued(
      [&] { m_pStatics->DrawArray(2, nullptr, objects.data(), static_cast<int>(objects.size())); });
  EXPECT_TRUE(DisplayMatches("level/reference/land_objects_from_above.ppm"));
}

}  // namespace
