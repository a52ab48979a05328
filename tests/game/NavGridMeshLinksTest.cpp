// NavGridMeshLinksTest.cpp -- the static meshes' navigation-grid links as the game installs them:
// a mesh placed on the map draws itself into layer 0 and regrows the derived layers, and taking it
// out leaves every layer as it was, whatever layer was current.
#include <gtest/gtest.h>

#include <vector>

#include "characters/CharacterLinks.h"
#include "characters/NavGrid.h"
#include "core/FileSystem.h"
#include "game/GameLinks.h"
#include "scene/ColMeshFile.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneMeshObject.h"
#include "tests/scene/MeshObjectFixture.h"
#include "tools/CollisionMeshes.h"

namespace {

class NavGridMeshLinksTest : public test::MeshObjectTest {
 protected:
  void SetUp() override {
    MeshObjectTest::SetUp();
    m_SavedCharacterLinks = g_CharacterLinks;
    CharacterLinksInstall();
    NavGridCreate(16, 16);
  }
  void TearDown() override {
    NavGridFree();
    g_CharacterLinks = m_SavedCharacterLinks;
    MeshObjectTest::TearDown();
  }
  static std::vector<uint8_t> Layers() {
    std::vector<uint8_t> all;
    const size_t size = static_cast<size_t>(NavGridWidth()) * NavGridHeight();
    for (int32_t k = 0; k < kNavLayerCount; ++k)
      all.insert(all.end(), NavGridLayerCells(k), NavGridLayerCells(k) + size);
    return all;
  }
  static int32_t Taken(int32_t layer) {
    int32_t count = 0;
    const size_t size = static_cast<size_t>(NavGridWidth()) * NavGridHeight();
    for (size_t i = 0; i < size; ++i) count += NavGridLayerCells(layer)[i] != 0;
    return count;
  }
  CharacterLinks_t m_SavedCharacterLinks;
};

TEST_F(NavGridMeshLinksTest, AMeshPlacedAndRemovedThroughTheInstalledLinksLeavesTheLayersAsTheyWere) {
  ASSERT_NE(g_SceneMeshLinks.m_pfnNavGridAddMesh, nullptr);
  ASSERT_NE(g_SceneMeshLinks.m_pfnNavGridRebuildRegion, nullptr);
  // Something placed before, near the crate, so that the layers are not all zero.
  *NavGridCell(30, 22) = 3;
  NavGridRegrowRect(0, 0, NavGridWidth(), NavGridHeight());
  const std::vector<uint8_t> before = Layers();

  const auto box = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
  ASSERT_TRUE(CollisionMeshWrite(m_sMedia + "/rock.cms", CollisionMeshBuild(kColMeshVersion, {{1, box}})));
  ASSERT_TRUE(FileRegister((m_sMedia + "/rock.cms").c_str()));
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  ASSERT_NE(crate, nullptr);
  crate->SetCollisionMesh("rock.cms", false);
  crate->SetTransform(Translation(7.5f, 0, 5.5f));
  NavGridSetLayer(2);
  ASSERT_TRUE(crate->AddToNavGridLayer4(false));
  EXPECT_EQ(NavGridGetLayer(), 0);
  EXPECT_NE(*NavGridCell(30, 22), 3) << "the crate covers (7.5, 5.5)";
  EXPECT_GT(Taken(0), 4);
  EXPECT_GT(Taken(3), Taken(0)) << "the derived layers grew around it";
  NavGridSetLayer(1);
  ASSERT_TRUE(crate->AddToNavGridLayer8(false));
  EXPECT_EQ(Layers(), before);
  crate->Release();
}

}  // namespace
