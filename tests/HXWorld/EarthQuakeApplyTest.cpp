// EarthQuakeApplyTest.cpp -- the quake lifting the meshes of a view's visible tiles and putting
// them back.
#include <gtest/gtest.h>

#include <vector>

#include "HXRender/FXMaterial.h"
#include "HXWorld/EarthQuake.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "tests/scene/MeshObjectFixture.h"
#include "tests/scene/SceneTestSupport.h"

namespace {

// Puts a crate and a larger rock at the quake's centre and another crate far off, then runs
// EarthQuakeApply over a view holding the world's tiles and reads how far each mesh rose. A second
// test checks the constants handed to a material. The quake is global state, so it is cleared
// before and after each test.
class EarthQuakeApplyTest : public test::MeshObjectTest {
 protected:
  void SetUp() override {
    MeshObjectTest::SetUp();
    WriteMesh("rock.msh", test::Box("rock", 3.0f));  // too big to take part
    m_pWorld = new scenetest::TestWorld_c(16, 2048, 16);
    m_pWorld->Init(4, 1, 4);
    m_pNear = Place("crate.msh", 8, 8);
    m_pBig = Place("rock.msh", 8, 8);
    m_pFar = Place("crate.msh", 56, 56);
    m_pWorld->AcquireAllTiles();
    for (int z = 0; z < 4; ++z)
      for (int x = 0; x < 4; ++x)
        if (SceneTile_c* tile = m_pWorld->AcquireTile(x, 0, z)) m_pView->AddTile(tile);
    g_EarthQuake = {};
  }
  void TearDown() override {
    g_EarthQuake = {};
    m_pWorld->RemoveAllObjects();
    m_pWorld->Release();
    delete m_pView;
    MeshObjectTest::TearDown();
  }
  SceneStaticMesh_c* Place(const char* mesh, float x, float z) {
    SceneStaticMesh_c* object = SceneMeshCreate(mesh, 0, nullptr);
    EXPECT_NE(object, nullptr) << mesh;
    object->SetTransform(Translation(x, 0, z));
    m_pWorld->AddObject(object);
    return object;
  }
  // Element _42 is the matrix's y translation; the meshes stand at y = 0, so it equals the lift
  // itself.
  static float Lift(SceneStaticMesh_c* object) { return object->GetInstance()->GetBoneMatrix(0)->_42; }

  scenetest::TestWorld_c* m_pWorld = nullptr;
  SceneCameraInfo_t* m_pView = new SceneCameraInfo_t;
  SceneStaticMesh_c* m_pNear = nullptr;
  SceneStaticMesh_c* m_pBig = nullptr;
  SceneStaticMesh_c* m_pFar = nullptr;
};

TEST_F(EarthQuakeApplyTest, MeshesInTheRingAreLiftedOnceAndPutBack) {
  EarthQuakeApply(m_pView, true);  // no quake: nothing
  EXPECT_EQ(Lift(m_pNear), 0.0f);

  // Both rates are 0, so phase and amplitude hold still and the crest stays at the centre.
  EarthQuakeStart(D3DXVECTOR4(8, 0, 8, 1), 1.0f, 1.0f, 0.0f, 0.0f);
  const BoundingBox_t& box = m_pNear->GetInstance()->GetBounds();
  // The expected lift is the offset at the middle of the mesh's box, taken before the mesh moves.
  // Close to the centre it nears the crest of 1.976 times amplitude 1, hence the bound of 1.9.
  const float offset = EarthQuakeOffsetAt((box.min + box.max) * 0.5f);
  EXPECT_GT(offset, 1.9f);
  EarthQuakeApply(m_pView, true);
  EXPECT_FLOAT_EQ(Lift(m_pNear), offset);
  EXPECT_TRUE(m_pNear->m_uFlags & kEarthQuakeAppliedFlag);
  EXPECT_EQ(Lift(m_pBig), 0.0f) << "a mesh without the quake flag";
  EXPECT_EQ(Lift(m_pFar), 0.0f) << "a tile the ring does not touch";
  EXPECT_FALSE(m_pFar->m_uFlags & kEarthQuakeAppliedFlag);

  EarthQuakeApply(m_pView, true);  // the mark keeps the offset from doubling
  EXPECT_FLOAT_EQ(Lift(m_pNear), offset);

  EarthQuakeApply(m_pView, false);
  EXPECT_NEAR(Lift(m_pNear), 0.0f, 1e-6f);
  EXPECT_FALSE(m_pNear->m_uFlags & kEarthQuakeAppliedFlag);
  // With the mark gone, a second put-back must leave the mesh alone; otherwise it would sink by
  // the offset.
  EarthQuakeApply(m_pView, false);
  EXPECT_NEAR(Lift(m_pNear), 0.0f, 1e-6f);
}

TEST_F(EarthQuakeApplyTest, ShaderConstantsCarryTheProfileTheCentreAndThePhase) {
  FXMaterial_c* material = FXMaterialNew(12);
  auto geo = [material](const char* name) { return material->GetParamFloat(material->FindParam(name)); };
  const D3DXVECTOR4 scale(0.5f, 1, 0.25f, 1), offset(2, 0, 4, 1);
  EarthQuakeSetShaderConstants(material, scale, offset);  // no quake: untouched
  EXPECT_EQ(geo("vGeo1")[2], 0.0f);

  EarthQuakeStart(D3DXVECTOR4(10, 0, 20, 1), 2.0f, 0.5f, 0.0f, 0.0f);
  // Set by hand, since no update runs here to advance it from the clock.
  g_EarthQuake.m_fPhase = 1.5f;
  EarthQuakeSetShaderConstants(material, scale, offset);
  const float* g1 = geo("vGeo1");
  const float* g2 = geo("vGeo2");
  const float* g3 = geo("vGeo3");
  EXPECT_EQ(std::vector<float>(g1, g1 + 4), (std::vector<float>{0, 1, 1.976f * 2, 0.0625f}));
  // The cosine series terms -1/2!, 1/4!, -1/6! and 1/8!, each times the amplitude 2, so the first
  // is -1.
  EXPECT_EQ(std::vector<float>(g2, g2 + 4), (std::vector<float>{-1, 2 / 24.0f, -2 / 720.0f, 2 / 40320.0f}));
  // The centre is moved into the scaled frame as (centre - offset) * scale: (10 - 2) * 0.5 = 4 and
  // (20 - 4) * 0.25 = 4. The wave number and the negated phase follow.
  EXPECT_EQ(std::vector<float>(g3, g3 + 4), (std::vector<float>{4, 4, 0.5f, -1.5f}));
  material->Release();
}

}  // namespace
