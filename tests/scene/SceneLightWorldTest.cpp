// SceneLightWorldTest.cpp -- the light world: lights linked to the boxes their spheres reach, per
// tile, rebuilt on every move; deletion; tags; an exhausted link array; clearing; own lights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "HXWorld/TesselLandObject.h"
#include "core/CurrentWorld.h"
#include "scene/ModuleScene.h"
#include "scene/SceneLightWorld.h"
#include "tests/scene/SceneTestSupport.h"

using namespace scenetest;

namespace {

std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.emplace_back(text); }

// A light world whose tiles come from the heap; counts its collision clearings.
class TestLightWorld_c : public SceneLightWorld_c {
 public:
  explicit TestLightWorld_c(int32_t links = 64) : SceneLightWorld_c(16, 2047, 16, 1024, links) {
    Init(4, 1, 4);
  }
  ~TestLightWorld_c() override {
    RemoveAllObjects();
    FreeTiles();
  }
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override { return new SceneTile_c(x, y, z); }
  void DeleteTile(SceneTile_c* tile) override { delete tile; }
  void RemoveCollisionEntries() override { ++m_iCollisionClearings; }
  int m_iCollisionClearings = 0;
};

int Count(QLink_T<2>* head) {
  int n = 0;
  for (; head; head = head->m_pNext) ++n;
  return n;
}
int Count(QLink_T<1>* head) {
  int n = 0;
  for (; head; head = head->m_pNext) ++n;
  return n;
}

BoundingBox_t Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return BoundingBox_t(D3DXVECTOR4(x0, y0, z0, 1), D3DXVECTOR4(x1, y1, z1, 1));
}

class SceneLightWorldTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pLit->m_uFlags |= SCENE_CLASS_LIT;
    GetModuleScene()->m_uLitClassMask = m_pLit->m_uMask;
    GetModuleScene()->m_uLightClassMask = m_LightClass.m_uMask;
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    GetModuleScene()->m_uLitClassMask = GetModuleScene()->m_uLightClassMask = 0;
    g_pTesselWorld = nullptr;
    g_pCurrentColWorld = nullptr;
  }
  // An object of the lit class with the box, added to the world (which keeps the reference).
  TestObject_c* AddLit(SceneLightWorld_c& world, const BoundingBox_t& box) {
    auto* object = new TestObject_c(m_pLit, &m_iDestroyed);
    object->SetBox(box);
    world.AddObject(object);
    return object;
  }
  SceneLight_c* AddLight(SceneLightWorld_c& world, float x, float y, float z, float r) {
    auto* light = new SceneLight_c(D3DXVECTOR4(x, y, z, 1), r);
    light->PlaceAt(D3DXVECTOR4(x, y, z, 1));
    world.AddObject(light);
    return light;
  }

  SceneSpotlitClass_c m_Lit{"mesh", 3, &g_SceneObjectClasses};
  SceneSpotlitClass_c* m_pLit = &m_Lit;
  SceneObjectClass_Light_c m_LightClass{4, &g_SceneObjectClasses};
  TesselObjectClass_LandObject_c m_LandClass{0, &g_SceneObjectClasses};
  int m_iDestroyed = 0;
};

}  // namespace

TEST_F(SceneLightWorldTest, LightsReachTheBoxesTheirSpheresTouch) {
  TestLightWorld_c world;
  TestObject_c* reached = AddLit(world, Box(2, 0, 2, 4, 2, 4));
  TestObject_c* apart = AddLit(world, Box(12, 0, 12, 14, 2, 14));  // same tile, out of reach
  auto* boxless = new TestObject_c(m_pLit, &m_iDestroyed);
  BoundingSphere_t sphere(D3DXVECTOR4(5, 1, 5, 1), 1);
  boxless->m_pSphere = &sphere;
  world.AddObject(boxless);
  SceneLight_c* light = AddLight(world, 6, 1, 6, 3);
  EXPECT_EQ(Count(reached->m_pLightLinks), 1);
  EXPECT_EQ(Count(apart->m_pLightLinks), 0);
  EXPECT_EQ(Count(boxless->m_pLightLinks), 0);
  EXPECT_EQ(Count(light->m_pLitLinks), 1);
  auto* link = SceneLightLinkFromObjectList(reached->m_pLightLinks);
  EXPECT_EQ(link->m_pLight, light);
  EXPECT_EQ(link->m_pObject, reached);

  // An object added after the light is linked by its own walk; one in a tile the light's
  // sphere reaches but its box does not gets nothing.
  TestObject_c* late = AddLit(world, Box(7, 0, 7, 8, 1, 8));
  EXPECT_EQ(Count(late->m_pLightLinks), 1);
  EXPECT_EQ(Count(light->m_pLitLinks), 2);
  SceneLight_c* lonely = AddLight(world, 30, 1, 30, 3);
  EXPECT_EQ(Count(lonely->m_pLitLinks), 0);
}

TEST_F(SceneLightWorldTest, TwoSharedTilesGiveTwoLinksAndMovesRelinkEverything) {
  TestLightWorld_c world;
  const int32_t freeLinks = world.GetFreeLinkCount();
  TestObject_c* wide = AddLit(world, Box(12, 0, 4, 20, 2, 6));  // tiles x 0 and 1
  SceneLight_c* light = AddLight(world, 16, 1, 5, 3);
  EXPECT_EQ(Count(wide->m_pLightLinks), 2);
  EXPECT_EQ(Count(light->m_pLitLinks), 2);
  EXPECT_EQ(world.GetFreeLinkCount(), freeLinks - 2);
  EXPECT_EQ(world.m_iLightEntriesInUse, 2);

  // Moving within the same tiles relinks; moving the object away leaves it unlinked.
  light->PlaceAt(D3DXVECTOR4(15, 1, 5, 1));
  world.UpdateObject(light);
  EXPECT_EQ(Count(light->m_pLitLinks), 2);
  wide->SetBox(Box(40, 0, 40, 44, 2, 44));
  world.UpdateObject(wide);
  EXPECT_EQ(Count(wide->m_pLightLinks), 0);
  EXPECT_EQ(Count(light->m_pLitLinks), 0);
  wide->SetBox(Box(14, 0, 4, 18, 2, 6));
  world.UpdateObject(wide);
  EXPECT_EQ(Count(wide->m_pLightLinks), 2);

  // Deleting either side takes both links away.
  light->AddRef();
  EXPECT_TRUE(world.DeleteObject(light));
  EXPECT_EQ(Count(wide->m_pLightLinks), 0);
  EXPECT_EQ(Count(light->m_pLitLinks), 0);
  EXPECT_EQ(world.GetFreeLinkCount(), freeLinks);
  EXPECT_EQ(world.m_iPeakLightEntriesInUse, 2);
  light->Release();
}

TEST_F(SceneLightWorldTest, DeletionRunsOnceInItsOrder) {
  TestLightWorld_c world;
  TestObject_c* object = AddLit(world, Box(2, 0, 2, 4, 2, 4));
  object->AddRef();
  EXPECT_TRUE(world.DeleteObject(object));
  EXPECT_EQ(object->m_Visibility, std::vector<bool>{false});
  EXPECT_EQ(object->m_iCollisionRemovals, 1);
  EXPECT_EQ(object->m_iDeletes, 1);
  EXPECT_NE(object->m_uFlags & SCENE_OBJECT_REMOVED, 0u);
  EXPECT_FALSE(object->IsLinked());
  EXPECT_EQ(object->m_pTileEntries, nullptr);
  EXPECT_EQ(object->GetRefCount(), 1u);
  EXPECT_FALSE(world.DeleteObject(object));
  EXPECT_FALSE(world.DeleteObject(nullptr));
  EXPECT_EQ(object->m_iDeletes, 1);
  // A removed object is not moved.
  world.UpdateObject(object);
  EXPECT_EQ(object->m_pTileEntries, nullptr);
  object->Release();
  EXPECT_EQ(m_iDestroyed, 1);
}

TEST_F(SceneLightWorldTest, TagsFileObjectsByName) {
  TestLightWorld_c world;
  TestObject_c* first = AddLit(world, Box(2, 0, 2, 4, 2, 4));
  TestObject_c* second = AddLit(world, Box(6, 0, 6, 8, 2, 8));
  world.AddTag(first, "gate");
  world.AddTag(first, "north");
  world.AddTag(second, "gate");
  EXPECT_NE(first->m_uFlags & SCENE_OBJECT_TAGGED, 0u);
  SceneTagNode_t* gate = world.FindTagged("gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->m_pObject, second);  // the newest first
  ASSERT_NE(gate->Next(), nullptr);
  EXPECT_EQ(gate->Next()->m_pObject, first);
  EXPECT_EQ(world.FindTagged("south"), nullptr);

  // Unlinking removes the object from both names; "north" empties and can be filed again.
  world.DeleteObject(first);
  gate = world.FindTagged("gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->m_pObject, second);
  EXPECT_EQ(gate->Next(), nullptr);
  EXPECT_EQ(world.FindTagged("north"), nullptr);
  world.AddTag(second, "north");
  ASSERT_NE(world.FindTagged("north"), nullptr);
  EXPECT_EQ(world.FindTagged("north")->m_pObject, second);
}

TEST_F(SceneLightWorldTest, AFullTagTableFilesNothingAndLeaksNothing) {
  TestLightWorld_c world;
  TestObject_c* object = AddLit(world, Box(2, 0, 2, 4, 2, 4));
  int filed = 0;
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "tag_" + std::to_string(i);
    world.AddTag(object, name.c_str());
    filed += world.FindTagged(name.c_str()) != nullptr;
  }
  EXPECT_GT(filed, 3000);
  EXPECT_LT(filed, 5000);
  EXPECT_EQ(world.FindTagged("tag_4999"), nullptr);
  // Deleting the object empties every name it held; leak detection checks the rest.
  world.DeleteObject(object);
  EXPECT_EQ(world.FindTagged("tag_0"), nullptr);
}

TEST_F(SceneLightWorldTest, AnEmptyLinkArrayStopsLinkingWithOneWarning) {
  TestLightWorld_c world(2);
  for (float x : {2.0f, 4.0f, 6.0f}) AddLit(world, Box(x, 0, 2, x + 1, 1, 3));
  SceneLight_c* light = AddLight(world, 4, 1, 2, 5);
  EXPECT_EQ(Count(light->m_pLitLinks), 2);
  EXPECT_EQ(world.GetFreeLinkCount(), 0);
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_NE(g_Warnings[0].find("light links"), std::string::npos);
  // The links come back when the light goes.
  world.DeleteObject(light);
  EXPECT_EQ(world.GetFreeLinkCount(), 2);
}

TEST_F(SceneLightWorldTest, ClearTakesTheCollisionEntriesFirstWhileACollisionWorldIsCurrent) {
  TestLightWorld_c world;
  AddLit(world, Box(2, 0, 2, 4, 2, 4));
  AddLight(world, 3, 1, 3, 2);
  world.RemoveAllObjects();
  EXPECT_EQ(world.m_iCollisionClearings, 0);
  EXPECT_EQ(m_iDestroyed, 1);
  RecordingColWorld_c colWorld;
  g_pCurrentColWorld = &colWorld;
  AddLit(world, Box(2, 0, 2, 4, 2, 4));
  world.RemoveAllObjects();
  EXPECT_EQ(world.m_iCollisionClearings, 1);
  EXPECT_EQ(m_iDestroyed, 2);
  world.ResetEntryPool();
  EXPECT_EQ(world.m_iLightEntriesInUse, 0);
  EXPECT_EQ(world.m_iLightEntryCapacity, 64);
}

// An object whose flag word says it was removed (a game object sets it, or a stored word said
// so) is still in the lists when the world is cleared: clearing takes it out of its light links
// and tags too, so no link is left to reach it after its release.
TEST_F(SceneLightWorldTest, ClearUnlinksAnObjectThatDeletionRefuses) {
  TestLightWorld_c world;
  TestObject_c* refused = AddLit(world, Box(2, 0, 2, 4, 2, 4));
  SceneLight_c* light = AddLight(world, 3, 1, 3, 3);
  light->AddRef();
  world.AddTag(refused, "gate");
  ASSERT_EQ(Count(refused->m_pLightLinks), 1);
  refused->m_uFlags |= SCENE_OBJECT_REMOVED;
  world.RemoveAllObjects();
  EXPECT_EQ(m_iDestroyed, 1);
  EXPECT_EQ(light->m_pLitLinks, nullptr);
  EXPECT_EQ(world.FindTagged("gate"), nullptr);
  EXPECT_EQ(world.GetFreeLinkCount(), 64);
  light->Release();
}

// The scene's lit mask chooses what lights link; a class in the mask without the lit flag of its
// own still gets links, and deleting its object gives them all back.
TEST_F(SceneLightWorldTest, DeletionUnlinksWhatTheMasksLinkedWhateverTheClassFlags) {
  SceneSpotlitClass_c plain{"plain", 5, &g_SceneObjectClasses};
  ASSERT_EQ(plain.m_uFlags & SCENE_CLASS_LIT, 0u);
  GetModuleScene()->m_uLitClassMask |= plain.m_uMask;
  TestLightWorld_c world;
  auto* object = new TestObject_c(&plain, &m_iDestroyed);
  object->SetBox(Box(2, 0, 2, 4, 2, 4));
  world.AddObject(object);
  SceneLight_c* light = AddLight(world, 3, 1, 3, 3);
  ASSERT_EQ(Count(object->m_pLightLinks), 1);
  EXPECT_TRUE(world.DeleteObject(object));
  EXPECT_EQ(m_iDestroyed, 1);
  EXPECT_EQ(light->m_pLitLinks, nullptr);
  EXPECT_EQ(world.GetFreeLinkCount(), 64);
  world.RemoveAllObjects();
}

TEST_F(SceneLightWorldTest, AnOwnLightMadeElsewhereIsLinkedWhereItsOwnerIs) {
  TesselWorld_c world(4, 4);
  g_pTesselWorld = &world;
  TestObject_c* near = AddLit(world, Box(40, 0, 40, 42, 2, 42));
  auto* owner = new TestObject_c(m_pLit, &m_iDestroyed);
  owner->SetBox(Box(44, 0, 44, 45, 1, 45));
  owner->PlaceAt(D3DXVECTOR4(44, 1, 44, 1));
  WorldAddObject(owner);
  auto* light = new SceneLight_c(D3DXVECTOR4(0, 0, 0, 1), 5.0f);
  owner->SetLight(light);
  EXPECT_EQ(light->m_Sphere.centre, D3DXVECTOR4(44, 1, 44, 1));
  EXPECT_EQ(Count(near->m_pLightLinks), 1);
  EXPECT_EQ(Count(owner->m_pLightLinks), 1);

  // Moving the owner moves and relinks its light; deleting it takes the light out too.
  owner->PlaceAt(D3DXVECTOR4(10, 1, 10, 1));
  EXPECT_EQ(Count(near->m_pLightLinks), 0);
  WorldDeleteObject(owner);
  EXPECT_EQ(Count(near->m_pLightLinks), 0);
  world.RemoveAllObjects();
  g_pTesselWorld = nullptr;
}
