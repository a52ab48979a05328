// TesselMeshClassesTest.cpp -- the world's mesh classes: their flag words, drawing, the once-a-frame
// update and the fading of meshes that stand between the camera and a tracked object.
#include <gtest/gtest.h>

#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rdrawqueue.h"
#include "core/ModuleQrnConfig.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "tests/scene/MeshObjectFixture.h"
#include "tests/scene/SceneTestSupport.h"

namespace {

// These are globals because the link callbacks set in SetUp are captureless lambdas, which cannot
// reach fixture members. The tracked callback hands out this vector's own storage, so a test must
// not resize it during an update.
std::vector<SceneObject_c*> g_Tracked;
std::vector<SceneObject_c*> g_Lit;

// Lines up three things along z at height 0.5: the eye at -5, the post at 0 and the tracked object
// at 3. The post therefore hides the object from the start, and a test ends that by moving the
// object or the eye.
class TesselMeshClasses : public test::MeshObjectTest {
 protected:
  void SetUp() override {
    MeshObjectTest::SetUp();
    // A post whose one static sphere wraps it: it hides what lies behind it from the eye.
    MeshSource_t post = test::Box("post");
    // The sphere is centred on the default line of sight with radius 0.6. An object at x 3, z 0 is
    // seen along a line that passes about 2.57 from this centre, which is well clear of it.
    post.m_Spheres = {BoundingSphere_t(D3DXVECTOR4(0, 0.5f, 0, 1), 0.6f)};
    post.m_aSphereCounts[2] = 1;
    // The writer's own rule leaves the spheres out: they are asked for.
    MeshWriteSections_t sections = {{MESH_SECTION_ATTACH, MESH_SECTION_SPHERES}, 2};
    WriteMesh("post.msh", post, kMeshFileVersion, &sections);
    m_pMesh = static_cast<TesselObjectClass_Mesh_c*>(g_SceneObjectClasses.GetClass("mesh"));
    m_pStatic = static_cast<TesselObjectClass_Mesh_c*>(g_SceneObjectClasses.GetClass("staticmesh"));
    g_Tracked.clear();
    g_Lit.clear();
    FXSetCameraPosition(0, 0.5f, -5);
    g_SceneMeshLinks.m_pfnTrackedObjects = [](int* count) {
      *count = static_cast<int>(g_Tracked.size());
      return static_cast<SceneObject_c* const*>(g_Tracked.data());
    };
    g_SceneMeshLinks.m_pfnApplyLights = [](SceneObject_c* object) { g_Lit.push_back(object); };
    // SetOccluderFading returns the setting it replaces, so this one call both switches fading on
    // and keeps the value that TearDown puts back.
    m_bFading = SetOccluderFading(true);
    // Saved because the class update writes its limited value back into this global setting, and
    // that would otherwise carry over into later tests.
    m_fBlend = g_EngineSettings.m_fRTreeBlend;
    g_EngineSettings.m_fRTreeBlend = 0.2f;
    SceneSetFrameTime(1.0 / 30.0, false);
    m_pPlayer = new scenetest::TestObject_c(new SceneSpotlitClass_c("tracked", 20, &g_SceneObjectClasses));
    PutPlayer(0, 3);
    g_Tracked.push_back(m_pPlayer);
  }
  void TearDown() override {
    // The faded lists hold a reference to each mesh in them, so they are emptied before the base
    // fixture takes its own state down.
    MeshClassesClearFaded();
    m_pPlayer->Release();
    SetOccluderFading(m_bFading);
    g_EngineSettings.m_fRTreeBlend = m_fBlend;
    MeshObjectTest::TearDown();
  }
  // The tracked object's box, centred at (x, 0.5, z).
  void PutPlayer(float x, float z) {
    // The box reaches 0.1 from its centre on each axis: PutPlayer(0, 3) gives (-0.1, 0.4, 2.9) to
    // (0.1, 0.6, 3.1).
    m_pPlayer->SetBox(
        BoundingBox_t(D3DXVECTOR4(x - 0.1f, 0.4f, z - 0.1f, 1), D3DXVECTOR4(x + 0.1f, 0.6f, z + 0.1f, 1)));
  }
  // The update counter moves on, as at the start of a frame's update.
  static void NextFrame() { SceneUpdate(false, 0); }
  // One frame of a class: its list, then its array.
  static void Frame(TesselObjectClass_Mesh_c* meshClass, std::vector<SceneObject_c*> objects, double dt) {
    // The counter has to move first. Objects are stamped with it when they update, and one that
    // already bears the current value is passed over, so a second Frame would otherwise leave them
    // untouched.
    NextFrame();
    meshClass->UpdateList(dt, nullptr);
    meshClass->UpdateArray(dt, objects.data(), static_cast<int>(objects.size()));
  }

  TesselObjectClass_Mesh_c* m_pMesh = nullptr;
  TesselObjectClass_Mesh_c* m_pStatic = nullptr;
  scenetest::TestObject_c* m_pPlayer = nullptr;
  bool m_bFading = true;
  float m_fBlend = 0.2f;
};

TEST_F(TesselMeshClasses, FlagWordsAndTheMeshClassMask) {
  // Starting from an empty mask means that the bits tested below were set by the constructors that
  // follow.
  SceneMeshClassMaskClear();
  auto* mesh = new TesselObjectClass_Mesh_c(nullptr, 13, &g_SceneObjectClasses);
  auto* still = new TesselObjectClass_StaticMesh_c(nullptr, 14, &g_SceneObjectClasses);
  auto* container = new TesselObjectClass_Mesh_c("hx_container", 15, &g_SceneObjectClasses);
  auto* sign = new TesselObjectClass_StaticMesh_c("hx_dirsign", 16, &g_SceneObjectClasses);
  // A null name takes the class's own default and enters the mask, while a given name does not.
  // 0x27E and 0x260 both contain 0x200, the flag that fading depends on; 0x60 lacks it.
  const struct {
    SceneObjectClass_c* objectClass;
    const char* name;
    uint32_t flags;
    bool masked;
  } cases[] = {
      {mesh, "mesh", 0x27E, true},
      {still, "staticmesh", 0x60, true},
      {container, "hx_container", 0x260, false},
      {sign, "hx_dirsign", 0x260, false},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.objectClass->GetName(), c.name);
    EXPECT_EQ(c.objectClass->m_uFlags, c.flags) << c.name;
    // The shift binds tighter than the &, so this reads the single mask bit numbered by the
    // class's index.
    EXPECT_EQ((SceneMeshClassMaskGet() >> c.objectClass->m_iIndex & 1) != 0, c.masked) << c.name;
  }
}

TEST_F(TesselMeshClasses, DrawingSkipsHiddenObjectsAndChoosesLightsInPassTwo) {
  SceneStaticMesh_c* shown = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* hidden = SceneMeshCreate("crate.msh", 0, nullptr);
  hidden->m_uFlags |= SCENE_OBJECT_HIDDEN;
  SceneObject_c* objects[] = {shown, hidden};
  for (int pass : {1, 2}) {
    g_Lit.clear();
    // Begins the queue afresh for each pass; items left from pass 1 would make the count in pass 2
    // come out as 2.
    DrawQueueBegin(false);
    m_pMesh->DrawArray(pass, nullptr, objects, 2);
    int count = 0;
    const DrawItem_t* items = DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
    ASSERT_EQ(count, 1) << pass;
    EXPECT_EQ(items[0].m_pInstance, shown->GetInstance());
    EXPECT_EQ(g_Lit, pass == 2 ? std::vector<SceneObject_c*>{shown} : std::vector<SceneObject_c*>{}) << pass;
  }
  // The queued items point at the mesh instances, so the queue is begun again before the objects
  // are released.
  DrawQueueBegin(false);
  shown->Release();
  hidden->Release();
}

TEST_F(TesselMeshClasses, ObjectsUpdateOnceAFrameAndAtZeroTimeOnlyWhenAskedTo) {
  int destroyed = 0;
  auto* figure = static_cast<SceneAnimMesh_c*>(SceneMeshCreate("figure.msh", 0, nullptr));
  auto* walk = new test::CountingAnimation_c(5, &destroyed);
  ASSERT_TRUE(figure->SetAnimation(walk, 30.0f, false));
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  auto* frozen = static_cast<SceneAnimMesh_c*>(SceneMeshCreate("figure.msh", 0, nullptr));
  auto* still = new test::CountingAnimation_c(5, &destroyed);
  ASSERT_TRUE(frozen->SetAnimation(still, 30.0f, false));
  frozen->m_uFlags |= SCENE_OBJECT_NOT_UPDATED;
  // The leading null checks that an empty slot in the array is stepped over and the entries after
  // it are still reached.
  std::vector<SceneObject_c*> objects = {nullptr, crate, figure, frozen};

  // A paused frame: only the object flagged to update at dt 0.
  NextFrame();
  m_pMesh->UpdateArray(0.0, objects.data(), 4);
  EXPECT_EQ(figure->m_uFrameStamp, SceneGetUpdateCounter());
  EXPECT_NE(crate->m_uFrameStamp, SceneGetUpdateCounter());

  // The same objects through two class lists in one frame: one update each.
  NextFrame();
  // The first class advances the walk by 0.25 and stamps the figure. The second class then finds
  // the current stamp and skips it, so the total stays 0.25 instead of 0.5.
  m_pMesh->UpdateArray(0.25, objects.data(), 4);
  m_pStatic->UpdateArray(0.25, objects.data(), 4);
  EXPECT_EQ(walk->m_dAdvanced, 0.25);
  EXPECT_EQ(crate->m_uFrameStamp, SceneGetUpdateCounter());
  EXPECT_EQ(still->m_dAdvanced, 0.0) << "frozen";
  NextFrame();
  m_pStatic->UpdateArray(0.25, objects.data(), 4);
  EXPECT_EQ(walk->m_dAdvanced, 0.5);
  figure->Release();
  crate->Release();
  frozen->Release();
}

TEST_F(TesselMeshClasses, AHidingMeshFadesToTheClampedBlendAndComesBack) {
  // The setting is limited to the range 0 to 0.5: 0.8 comes down to 0.5, -1 goes up to 0, and 0.3
  // lies inside and stays as it is.
  const struct { float setting, opacity; } cases[] = {{0.8f, 0.5f}, {-1.0f, 0.0f}, {0.3f, 0.3f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    SceneStaticMesh_c* post = SceneMeshCreate("post.msh", 0, m_pMesh);
    g_EngineSettings.m_fRTreeBlend = c.setting;
    // Needed in each round, because the round before it ended with the object moved aside to x 10.
    PutPlayer(0, 3);
    Frame(m_pMesh, {post}, 0.1);
    EXPECT_EQ(g_EngineSettings.m_fRTreeBlend, c.opacity) << "limited each frame";
    ASSERT_EQ(m_pMesh->GetFadedCount(), 1);
    EXPECT_EQ(m_pMesh->GetFaded(0), post);
    // One reference belongs to this test and the other to the class's faded list.
    EXPECT_EQ(post->GetRefCount(), 2u);
    EXPECT_NE(post->m_uRenderFlags & SCENE_MESH_RENDER_FADED, 0u);
    EXPECT_EQ(post->m_fOpacityTarget, c.opacity);
    for (int i = 0; i < 4; ++i) Frame(m_pMesh, {post}, 0.1);
    EXPECT_FLOAT_EQ(post->m_fOpacity, c.opacity);
    EXPECT_EQ(m_pMesh->GetFadedCount(), 1) << "still hiding";

    // The player steps aside: back to full opacity over 0.3 s, then out of the list.
    PutPlayer(10, 3);
    // The first clear frame turns the target round and drops the flag, but the mesh stays listed
    // while its opacity climbs. Five frames of 0.1 make 0.5 s, more than the 0.3 s the return
    // takes.
    Frame(m_pMesh, {post}, 0.1);
    EXPECT_EQ(post->m_fOpacityTarget, 1.0f);
    EXPECT_EQ(post->m_uRenderFlags & SCENE_MESH_RENDER_FADED, 0u);
    for (int i = 0; i < 4; ++i) Frame(m_pMesh, {post}, 0.1);
    EXPECT_EQ(m_pMesh->GetFadedCount(), 0);
    EXPECT_EQ(post->GetRefCount(), 1u);
    EXPECT_EQ(post->GetInstance()->GetOpacity(), 255u);
    post->Release();
  }
}

TEST_F(TesselMeshClasses, OnlyMeshesOfAFadingClassWithSpheresHideAnyone) {
  SceneStaticMesh_c* post = SceneMeshCreate("post.msh", 0, nullptr);
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, m_pMesh);
  // The test for hiding looks at spheres and positions alone. It holds for a post created without
  // a class, so the flag check belongs to the class update that follows.
  EXPECT_TRUE(TesselObjectClass_Mesh_c::HidesTrackedObject(post));
  EXPECT_FALSE(TesselObjectClass_Mesh_c::HidesTrackedObject(crate)) << "no static spheres";
  Frame(m_pStatic, {post}, 0.1);
  EXPECT_EQ(m_pStatic->GetFadedCount(), 0) << "\"staticmesh\" has no flag 0x200";
  Frame(m_pMesh, {crate}, 0.1);
  EXPECT_EQ(m_pMesh->GetFadedCount(), 0);

  // Behind the eye, beside the line of sight, or at the eye itself: not hidden.
  const struct { float x, z; } aside[] = {{0, -8}, {3, 0}, {0, -5}};
  for (const auto& at : aside) {
    PutPlayer(at.x, at.z);
    EXPECT_FALSE(TesselObjectClass_Mesh_c::HidesTrackedObject(post)) << at.x << " " << at.z;
  }
  // Inside the sphere, whatever the eye.
  FXSetCameraPosition(0, 0.5f, 0.1f);
  PutPlayer(0, 0);
  EXPECT_TRUE(TesselObjectClass_Mesh_c::HidesTrackedObject(post));
  post->Release();
  crate->Release();
}

TEST_F(TesselMeshClasses, FadingSwitchedOffRestoresEveryFadedMeshAtOnce) {
  SceneStaticMesh_c* post = SceneMeshCreate("post.msh", 0, m_pMesh);
  Frame(m_pMesh, {post}, 0.1);
  Frame(m_pMesh, {post}, 0.1);
  ASSERT_EQ(m_pMesh->GetFadedCount(), 1);
  EXPECT_TRUE(SetOccluderFading(false));
  // One frame of 0.1 s is shorter than the normal 0.3 s return, so full opacity after it shows
  // that the restore is immediate and not a fade.
  Frame(m_pMesh, {post}, 0.1);
  EXPECT_EQ(m_pMesh->GetFadedCount(), 0);
  EXPECT_EQ(post->m_fOpacity, 1.0f);
  EXPECT_EQ(post->m_fOpacityTarget, 1.0f);
  EXPECT_EQ(post->GetInstance()->GetOpacity(), 255u);
  EXPECT_EQ(post->m_uRenderFlags & SCENE_MESH_RENDER_FADED, 0u);
  EXPECT_EQ(post->GetRefCount(), 1u);
  Frame(m_pMesh, {post}, 0.1);
  EXPECT_EQ(m_pMesh->GetFadedCount(), 0) << "no fading while off";
  EXPECT_FALSE(SetOccluderFading(true));

  // Clearing the lists lets the objects go as they are.
  Frame(m_pMesh, {post}, 0.1);
  Frame(m_pMesh, {post}, 0.1);
  ASSERT_EQ(m_pMesh->GetFadedCount(), 1);
  // Clearing differs from switching off: it drops the list's reference but leaves the opacity
  // where the fade had brought it.
  const float opacity = post->m_fOpacity;
  MeshClassesClearFaded();
  EXPECT_EQ(m_pMesh->GetFadedCount(), 0);
  EXPECT_EQ(post->GetRefCount(), 1u);
  EXPECT_EQ(post->m_fOpacity, opacity);
  post->Release();
}

}  // namespace
