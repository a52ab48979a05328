// ItemMeshPreloadTest.cpp -- the item meshes locked ahead of play: one reference kept per record
// whose mesh loads (none for a record without a mesh, a missing file or no record), one redraw
// after every record, and every reference given back by the release.
#include <gtest/gtest.h>

#include "rpg/ItemMeshPreload.h"
#include "rpg/rpgItemTable.h"
#include "tests/scene/MeshFixture.h"

namespace {

class ItemMeshPreloadTest : public test::MeshMediaTest {
 protected:
  void TearDown() override {
    ReleasePreloadedItemMeshes();
    rpgItemClassesClear();
    MeshMediaTest::TearDown();
  }
  static rpgItemClass_t Record(const char* name, const char* mesh) {
    rpgItemClass_t record;
    record.m_szName = name;
    record.m_szMesh = mesh;
    return record;
  }
  static int s_iRedraws;
};
int ItemMeshPreloadTest::s_iRedraws = 0;

TEST_F(ItemMeshPreloadTest, EachRecordsMeshIsKeptLockedUntilTheRelease) {
  WriteMesh("sword.msh", test::Box());
  WriteMesh("ring.msh", test::Box("crate", 0.1f));
  const rpgItemClass_t sword = Record("sword", "sword.msh"), ring = Record("ring", "ring.msh"),
                       bare = Record("bare", ""), lost = Record("lost", "gone.msh"),
                       again = Record("sword_2", "sword.msh");
  const rpgItemClass_t* records[] = {&sword, &bare, nullptr, &lost, &ring, &again};
  s_iRedraws = 0;
  PreloadItemMeshes(records, 6, [] { ++s_iRedraws; });
  EXPECT_EQ(s_iRedraws, 6) << "the loading screen after every record";
  EXPECT_EQ(PreloadedItemMeshCount(), 3) << "the sword twice, the ring once";
  Mesh_c* mesh = MeshCacheFind("sword.msh");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetRefCount(), 2u) << "one for each record that names it (the cache holds none)";
  EXPECT_GT(MeshGetLiveCount(), 0);

  ReleasePreloadedItemMeshes();
  EXPECT_EQ(PreloadedItemMeshCount(), 0);
  EXPECT_EQ(MeshGetLiveCount(), 0) << "nothing else held them";
  ReleasePreloadedItemMeshes();  // a second release has nothing to give back
  PreloadItemMeshes(nullptr, 4, nullptr);
  EXPECT_EQ(PreloadedItemMeshCount(), 0);
}

TEST_F(ItemMeshPreloadTest, TheTablesRecordsArePreloadedInTheirOrder) {
  WriteMesh("potion.msh", test::Box());
  const rpgItemClass_t potion = Record("life_potion", "potion.msh"), coins = Record("money", "");
  ASSERT_TRUE(rpgItemClassRegister(&potion));
  ASSERT_TRUE(rpgItemClassRegister(&coins));
  s_iRedraws = 0;
  PreloadItemTableMeshes([] { ++s_iRedraws; });
  EXPECT_EQ(s_iRedraws, 2);
  EXPECT_EQ(PreloadedItemMeshCount(), 1);
  EXPECT_NE(MeshCacheFind("potion.msh"), nullptr);
}

}  // namespace
