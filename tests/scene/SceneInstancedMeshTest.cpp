// SceneInstancedMeshTest.cpp -- instanced meshes: copies added by matrix (on the ground or not),
// the box around them, the twelve-copy bound, drawing, and the "instancedmesh" and "attractor"
// classes.
#include <gtest/gtest.h>

#include <vector>

#include "HXRender/rdrawqueue.h"
#include "scene/MeshInstance.h"
#include "tests/scene/MeshObjectFixture.h"

namespace {

// Instanced meshes are made through SceneInstancedMeshCreate, given copies with AddInstance, and
// checked by their bounding box, copy count and bone matrices, and by what their class puts into
// the draw queue. The fixture swaps two entries of g_SceneMeshLinks for its own: one records the
// objects handed over for lighting in g_Collected, the other supplies a ground height worked out
// from x and z. Queued sends objects through the class's DrawArray and counts the opaque items
// that come out.
std::vector<SceneObject_c*> g_Collected;

class SceneInstancedMesh : public test::MeshObjectTest {
 protected:
  void SetUp() override {
    MeshObjectTest::SetUp();
    g_Collected.clear();
    // The links are plain function pointers, so the lambda can capture nothing; that is why the
    // recorded objects go to a variable at namespace scope, which has to be emptied before each
    // test.
    g_SceneMeshLinks.m_pfnCollectLights = [](SceneObject_c* object) { g_Collected.push_back(object); };
    // x and z weigh differently, so swapped arguments show: (2, 3) gives 4, while (3, 2) would
    // give 3.5.
    g_SceneMeshLinks.m_pfnGroundHeight = [](float x, float z) { return 0.5f * x + z; };
  }
  // The items the class queues for the objects.
  static int Queued(std::vector<SceneObject_c*> objects, RenderMeshInstance_c* instance = nullptr) {
    DrawQueueBegin(false);
    g_SceneObjectClasses.GetClass("instancedmesh")
        ->DrawArray(1, nullptr, objects.data(), static_cast<int>(objects.size()));
    int count = 0;
    const DrawItem_t* items = DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
    // A null instance skips this check; otherwise an item of another object fails the test even
    // when the count looks right.
    for (int i = 0; i < count && instance; ++i) EXPECT_EQ(items[i].m_pInstance, instance);
    DrawQueueBegin(false);
    return count;
  }
};

TEST_F(SceneInstancedMesh, CopiesGrowTheBoxUpToTwelve) {
  SceneInstancedMesh_c* bushes = SceneInstancedMeshCreate();
  EXPECT_STREQ(bushes->GetClass()->GetName(), "instancedmesh");
  EXPECT_EQ(bushes->m_pBox, &bushes->m_Bounds);
  // Without copies the box stays as it was and nothing is drawn.
  const BoundingBox_t before(D3DXVECTOR4(1, 2, 3, 1), D3DXVECTOR4(4, 5, 6, 1));
  bushes->m_Bounds = before;
  bushes->SetTransform(Translation(9, 9, 9));
  EXPECT_EQ(bushes->m_Bounds.min, before.min);
  EXPECT_EQ(bushes->m_Bounds.max, before.max);
  EXPECT_EQ(Queued({bushes}), 0);

  bushes->AddInstance("bush.msh", Translation(2, 7, 0), false);
  bushes->AddInstance("crate.msh", Translation(-3, 0, 4), false);  // the first mesh's copy
  ASSERT_EQ(bushes->GetCount(), 2);
  EXPECT_STREQ(bushes->GetInstance()->GetMeshName(), "bush.msh");
  // The bush reaches 0.25 to each side, so -3 - 0.25 = -3.25. Had the second call used the crate's
  // own mesh, which reaches 0.5, this would be -3.5.
  EXPECT_NEAR(bushes->m_Bounds.min.x, -3.25f, 0.002f);
  EXPECT_NEAR(bushes->m_Bounds.max.x, 2.25f, 0.002f);
  EXPECT_NEAR(bushes->m_Bounds.min.y, 0.0f, 0.002f);
  EXPECT_NEAR(bushes->m_Bounds.max.y, 7.5f, 0.002f);
  EXPECT_NEAR(bushes->m_Bounds.max.z, 4.25f, 0.002f);
  EXPECT_EQ(bushes->m_Bounds.min.w, 1.0f);
  EXPECT_EQ(bushes->m_Bounds.max.w, 1.0f);

  // Two copies are in and twelve more are offered: ten fit, and the last two calls change nothing.
  for (int i = 2; i < 14; ++i) bushes->AddInstance("bush.msh", Translation(0, 0, 0), false);
  EXPECT_EQ(bushes->GetCount(), MESH_MAX_COPIES) << "the instance holds twelve matrices";
  bushes->Release();
  EXPECT_EQ(MeshInstanceGetLiveCount(), 0);
}

TEST_F(SceneInstancedMesh, CopiesOnTheGroundTakeItsHeight) {
  SceneInstancedMesh_c* bushes = SceneInstancedMeshCreate();
  bushes->AddInstance("bush.msh", Translation(2, 40, 3), true);
  bushes->AddInstance("bush.msh", Translation(2, 40, 3), false);
  // The ground height 0.5 * 2 + 3 = 4 replaces the matrix's 40, while x stays as given.
  EXPECT_EQ(bushes->GetInstance()->GetBoneMatrix(0)->_42, 4.0f);
  EXPECT_EQ(bushes->GetInstance()->GetBoneMatrix(0)->_41, 2.0f);
  EXPECT_EQ(bushes->GetInstance()->GetBoneMatrix(1)->_42, 40.0f);
  bushes->Release();
}

TEST_F(SceneInstancedMesh, AMeshThatIsNotInstancedAddsNothing) {
  SceneInstancedMesh_c* crates = SceneInstancedMeshCreate();
  crates->AddInstance("crate.msh", Translation(0, 0, 0), false);
  // Here the crate comes first, so its mesh would have to supply the instance; in the test above a
  // mesh was already chosen and the name did not matter.
  EXPECT_EQ(crates->GetInstance(), nullptr) << "no twelve copies to draw from";
  EXPECT_EQ(crates->GetCount(), 0);
  crates->AddInstance("missing.msh", Translation(0, 0, 0), false);
  EXPECT_EQ(crates->GetCount(), 0);
  crates->Release();
}

TEST_F(SceneInstancedMesh, HiddenObjectsAreNeitherLitNorDrawn) {
  SceneInstancedMesh_c* shown = SceneInstancedMeshCreate();
  SceneInstancedMesh_c* hidden = SceneInstancedMeshCreate();
  for (SceneInstancedMesh_c* object : {shown, hidden})
    for (float x : {0.0f, 1.0f, 2.0f}) object->AddInstance("bush.msh", Translation(x, 0, 0), false);
  hidden->m_uFlags |= SCENE_OBJECT_HIDDEN;
  // The hidden object goes first, so DrawArray must pass over it and carry on to the next one.
  EXPECT_GT(Queued({hidden, shown}, shown->GetInstance()), 0);
  EXPECT_EQ(g_Collected, std::vector<SceneObject_c*>{shown});
  shown->Release();
  hidden->Release();
}

TEST_F(SceneInstancedMesh, WithoutItsClassAnInstancedMeshIsFatal) {
  delete g_SceneObjectClasses.GetClass("instancedmesh");
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run.
  EXPECT_EXIT(SceneInstancedMeshCreate(), testing::ExitedWithCode(1), "no class with name \"instancedmesh\"");
}

TEST_F(SceneInstancedMesh, TheAttractorClassDrawsNothing) {
  auto* attractor = new SceneObjectClass_AttractorSystem_c(nullptr, 13, &g_SceneObjectClasses);
  auto* named = new SceneObjectClass_AttractorSystem_c("swarm", 14, &g_SceneObjectClasses);
  EXPECT_STREQ(attractor->GetName(), "attractor");
  EXPECT_STREQ(named->GetName(), "swarm");
  EXPECT_EQ(attractor->m_uFlags, 0x501u);
  EXPECT_EQ(g_SceneObjectClasses.GetClass("instancedmesh")->m_uFlags, 0x8000u);
  SceneInstancedMesh_c* bushes = SceneInstancedMeshCreate();
  // With a copy in place, the zero count below comes from the attractor class and not from an
  // empty object.
  bushes->AddInstance("bush.msh", Translation(0, 0, 0), false);
  SceneObject_c* objects[] = {bushes};
  DrawQueueBegin(false);
  attractor->DrawArray(1, nullptr, objects, 1);
  int count = 0;
  DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
  EXPECT_EQ(count, 0);
  bushes->Release();
}

}  // namespace
