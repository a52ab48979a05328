// GameStartPreloadTest.cpp -- the game's start locks the mesh of every item record while the
// loading screen reports each one at its step, and leaves them locked until they are released.
#include <gtest/gtest.h>

#include <vector>

#include "gameui/GamePause.h"
#include "gameui/ModuleUI.h"
#include "rpg/ItemMeshPreload.h"
#include "rpg/rpgItemTable.h"
#include "tests/scene/MeshFixture.h"

namespace {

// Globals, because the link lambdas have no captures and need somewhere to record the calls.
std::vector<float> g_Steps;
int g_iReports = 0;

class GameStartPreloadTest : public test::MeshMediaTest {
 protected:
  void SetUp() override {
    MeshMediaTest::SetUp();
    // The links are shared by the whole program, so the previous ones are kept and put back in
    // TearDown.
    m_Saved = g_UIStartLinks;
    g_UIStartLinks.m_pfnSetProgressStep = [](float step) { g_Steps.push_back(step); };
    g_UIStartLinks.m_pfnProgressReport = [] { ++g_iReports; };
    g_Steps.clear();
    g_iReports = 0;
  }
  void TearDown() override {
    SetGameStarted(false);
    // The preloaded meshes and the item records are global. They are let go before the base class
    // takes down the mesh media.
    ReleasePreloadedItemMeshes();
    rpgItemClassesClear();
    g_UIStartLinks = m_Saved;
    MeshMediaTest::TearDown();
  }
  static rpgItemClass_t Record(const char* name, const char* mesh) {
    rpgItemClass_t record;
    record.m_szName = name;
    record.m_szMesh = mesh;
    return record;
  }
  UIStartLinks_s m_Saved = {};
};

TEST_F(GameStartPreloadTest, TheStartLocksEveryItemMeshReportingEachRecord) {
  WriteMesh("sword.msh", test::Box());
  WriteMesh("coins.msh", test::Box("crate", 0.1f));
  // Only two of the four records name a mesh written above, so two meshes are locked. The other
  // two still count for the progress: the step is 1 / 4 = 0.25 and there are four reports.
  const rpgItemClass_t records[] = {Record("sword", "sword.msh"), Record("money", "coins.msh"),
                                    Record("note", ""), Record("lost", "gone.msh")};
  for (const rpgItemClass_t& record : records) ASSERT_TRUE(rpgItemClassRegister(&record));
  UIOnGameStarted();
  EXPECT_TRUE(IsGameStarted());
  EXPECT_EQ(PreloadedItemMeshCount(), 2);
  ASSERT_FALSE(g_Steps.empty());
  EXPECT_FLOAT_EQ(g_Steps.back(), 0.25f) << "a quarter for each of the four records";
  EXPECT_EQ(g_iReports, 4) << "no sound to load: one report for each record";
  // Finding a mesh in the cache adds no reference, so the count of 1 below is the preload's own
  // lock.
  Mesh_c* sword = MeshCacheFind("sword.msh");
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->GetRefCount(), 1u) << "held by the preload alone";
}

}  // namespace
