// LandGridTest.cpp -- the land grid of a level being generated: copies of a small instanced mesh
// gather twelve to an instanced mesh per square of 16 x 16 land cells.
#include <gtest/gtest.h>

#include "core/CurrentWorld.h"
#include "tests/level/LandFixture.h"

namespace {
class LandGrid : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 32 4 4 \"\""));
    ASSERT_NE(g_pTesselWorld, nullptr);
    m_iClass = g_SceneObjectClasses.GetClass("instancedmesh")->m_iIndex;
  }
  // The instanced meshes in the world.
  int InWorld() const {
    int count = 0;
    for (QLink_T<0>* link = g_pTesselWorld->m_apClassLists[m_iClass]; link; link = link->m_pNext) ++count;
    return count;
  }
  int m_iClass = -1;
};

TEST_F(LandGrid, TheThirteenthCopyInASquareMakesASecondInstancedMesh) {
  level::LandGridCreate();
  for (int i = 0; i < 12; ++i) level::LandGridAddObject("bush.msh", Translation(1.0f + i, 0, 3.0f), false);
  EXPECT_EQ(level::LandGridBucketCount(0, 0), 1);
  EXPECT_EQ(InWorld(), 1);
  level::LandGridAddObject("bush.msh", Translation(15.5f, 0, 15.5f), false);
  EXPECT_EQ(level::LandGridBucketCount(0, 0), 2);
  EXPECT_EQ(InWorld(), 2);
  // Another square, and another mesh in the first square, each have their own.
  level::LandGridAddObject("bush.msh", Translation(16.0f, 0, 3.0f), false);
  level::LandGridAddObject("crate.msh", Translation(2.0f, 0, 2.0f), false);
  EXPECT_EQ(level::LandGridBucketCount(1, 0), 1);
  EXPECT_EQ(level::LandGridBucketCount(0, 0), 3);
  EXPECT_EQ(InWorld(), 4);
  // Positions truncate toward zero: just below 0 is still the first square; a square's width
  // beyond either end is outside and ignored.
  level::LandGridAddObject("bush.msh", Translation(-0.5f, 0, 1.0f), false);
  level::LandGridAddObject("bush.msh", Translation(-16.0f, 0, 1.0f), false);
  level::LandGridAddObject("bush.msh", Translation(64.0f, 0, 1.0f), false);
  level::LandGridAddObject("bush.msh", Translation(1.0f, 0, 32.0f), false);
  EXPECT_EQ(level::LandGridBucketCount(0, 0), 3);
  EXPECT_EQ(InWorld(), 4);
  level::LandGridFree();
  // The world keeps what the grid placed; nothing is placed without a grid.
  EXPECT_EQ(InWorld(), 4);
  level::LandGridAddObject("bush.msh", Translation(1.0f, 0, 1.0f), false);
  EXPECT_EQ(InWorld(), 4);
}

TEST_F(LandGrid, ACopyPlacedWithSnapStandsOnTheLand) {
  g_SceneMeshLinks.m_pfnGroundHeight = LandGetHeight;
  SetHeights([](int32_t, int32_t) { return 40.0f; });
  level::LandGridCreate();
  level::LandGridAddObject("bush.msh", Translation(5.0f, 7.0f, 5.0f), true);
  level::LandGridAddObject("bush.msh", Translation(20.0f, 7.0f, 5.0f), false);
  int seen = 0;
  for (QLink_T<0>* link = g_pTesselWorld->m_apClassLists[m_iClass]; link; link = link->m_pNext) {
    const auto* mesh = static_cast<const SceneInstancedMesh_c*>(SceneObjectFromClassLink(link));
    ++seen;
    // The snapped copy stands on the land, the other keeps its height.
    EXPECT_NEAR(mesh->m_Bounds.min.y, mesh->m_Bounds.min.x < 10.0f ? 40.0f : 7.0f, 0.01f);
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(LandGrid, OnlySmallInstancedMeshesWhileTheGridExists) {
  Mesh_c* bush = MeshLoad("bush.msh", 0);
  Mesh_c* crate = MeshLoad("crate.msh", 0);
  ASSERT_NE(bush, nullptr);
  ASSERT_NE(crate, nullptr);
  EXPECT_FALSE(level::LandGridAccepts(bush));
  level::LandGridCreate();
  EXPECT_TRUE(level::LandGridAccepts(bush));
  EXPECT_FALSE(level::LandGridAccepts(crate));
  EXPECT_FALSE(level::LandGridAccepts(nullptr));
  const int32_t vertices = bush->m_iVertexCount;
  bush->m_iVertexCount = level::kLandGridMeshVertices;
  EXPECT_FALSE(level::LandGridAccepts(bush));
  bush->m_iVertexCount = vertices;
  level::LandGridFree();
  EXPECT_FALSE(level::LandGridAccepts(bush));
  bush->Release();
  crate->Release();
}
}  // namespace
