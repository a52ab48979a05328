// SceneMeshStoreTest.cpp -- the stored forms of mesh objects, animated meshes and instanced meshes:
// round trips through their factories, and the errors of broken records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "scene/ColMesh.h"
#include "scene/PackedAnimationKeys.h"
#include "scene/MeshInstance.h"
#include "tests/TestSupport.h"
#include "tests/scene/MeshObjectFixture.h"
#include "tools/AnimationFiles.h"
#include "tools/CollisionMeshes.h"

namespace {

constexpr uint32_t kVersion = 0x00010000;

class SceneMeshStore : public test::MeshObjectTest {
 protected:
  void TearDown() override {
    SerializerReset();
    MeshObjectTest::TearDown();
  }
  // The object written as an owning pointer after a fresh pointer table.
  std::string Write(SceneObject_c* object) {
    const std::string path = m_sMedia + "/stored.bin";
    Writeable_c out(path.c_str(), kVersion);
    EXPECT_TRUE(out.Open());
    SerializerTransferRegistry(out, false);
    SerializerTransferObject(out, object);
    EXPECT_FALSE(out.HasError());
    EXPECT_TRUE(out.Close());
    return test::ReadFile(path);
  }
  // The object the bytes hold, or null when the stream fails (which the flag tells).
  SceneObject_c* Read(const std::string& bytes, bool* failed = nullptr, SceneObject_c* into = nullptr) {
    const std::string path = m_sMedia + "/read.bin";
    EXPECT_TRUE(test::WriteFile(path, bytes));
    Readable_c in(FileOpenPath(path.c_str()), kVersion);
    EXPECT_TRUE(in.Open());
    SerializerTransferRegistry(in, false);
    SceneObject_c* object = into;
    SerializerTransferObject(in, object);
    if (failed) *failed = in.HasError();
    EXPECT_TRUE(failed || !in.HasError());
    if (!in.HasError()) {
      EXPECT_EQ(in.GetPosition(), in.GetSize());
    }
    return object;
  }
  void WriteCollisionMesh(const char* name) {
    const auto box = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
    ASSERT_TRUE(CollisionMeshWrite(m_sMedia + "/" + name, CollisionMeshBuild(kColMeshVersion, {{0, box}})));
    ASSERT_TRUE(FileRegister((m_sMedia + "/" + name).c_str()));
  }
};

void ExpectSameBox(const BoundingBox_t& a, const BoundingBox_t& b) {
  EXPECT_EQ(a.min, b.min);
  EXPECT_EQ(a.max, b.max);
}

TEST_F(SceneMeshStore, AMeshObjectKeepsItsMeshCollisionMeshAndAttachments) {
  WriteCollisionMesh("rock.cms");
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* lid = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* top = SceneMeshCreate("figure.msh", 0, g_SceneObjectClasses.GetClass("staticmesh"));
  crate->SetTransform(Translation(3, 0, 1));
  crate->SetCollisionMesh("rock.cms", false);
  ASSERT_TRUE(crate->AttachObject(0, lid));
  ASSERT_TRUE(lid->AttachObject(0, top));
  lid->Release();
  top->Release();  // the slots hold the only references
  const std::string bytes = Write(crate);

  SceneObject_c* read = Read(bytes);
  auto* copy = dynamic_cast<SceneStaticMesh_c*>(read);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(dynamic_cast<SceneAnimMesh_c*>(copy), nullptr);
  EXPECT_STREQ(copy->GetClass()->GetName(), "staticmesh");
  ASSERT_NE(copy->GetInstance(), nullptr);
  EXPECT_STREQ(copy->GetInstance()->GetMeshName(), "crate.msh");
  ExpectSameBox(copy->GetBox(), crate->GetBox());
  EXPECT_EQ(copy->m_pBox, &copy->GetBox());
  EXPECT_EQ(copy->GetTransform(), crate->GetTransform());
  ASSERT_NE(copy->GetCollisionMesh(), nullptr);
  EXPECT_STREQ(copy->GetCollisionMesh()->name, "rock.cms");
  EXPECT_EQ(copy->m_uRenderFlags, crate->m_uRenderFlags);

  auto* copyLid = dynamic_cast<SceneStaticMesh_c*>(copy->GetAttached(0));
  ASSERT_NE(copyLid, nullptr);
  EXPECT_EQ(copyLid->GetRefCount(), 1u);
  ExpectSameBox(copyLid->GetBox(), lid->GetBox());
  // An animated mesh of the class "staticmesh" is read back as one of the class "mesh": its name
  // is stored in its own part only.
  auto* copyTop = dynamic_cast<SceneAnimMesh_c*>(copyLid->GetAttached(0));
  ASSERT_NE(copyTop, nullptr);
  EXPECT_STREQ(copyTop->GetInstance()->GetMeshName(), "figure.msh");
  for (int i = 1; i < SceneStaticMesh_c::kAttachSlots; ++i) EXPECT_EQ(copy->GetAttached(i), nullptr);

  crate->Release();
  read->Release();
  EXPECT_EQ(MeshInstanceGetLiveCount(), 0) << "every read object went with the last reference";
}

// A damaged stream may aim an object's stored box or sphere at another object's records; the read
// object keeps its own, or it would read the other's after that one dies.
TEST_F(SceneMeshStore, StoredBoundsReferencesStayTheObjectsOwn) {
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* lid = SceneMeshCreate("crate.msh", 0, nullptr);
  ASSERT_TRUE(crate->AttachObject(0, lid));
  lid->Release();
  // The lid's box is carried (inside the crate's attachments) before the crate's references.
  crate->m_pBox = const_cast<BoundingBox_t*>(&lid->GetBox());
  const std::string bytes = Write(crate);
  crate->m_pBox = const_cast<BoundingBox_t*>(&crate->GetBox());

  SceneObject_c* read = Read(bytes);
  auto* copy = dynamic_cast<SceneStaticMesh_c*>(read);
  ASSERT_NE(copy, nullptr);
  auto* copyLid = dynamic_cast<SceneStaticMesh_c*>(copy->GetAttached(0));
  ASSERT_NE(copyLid, nullptr);
  EXPECT_EQ(copy->m_pBox, &copy->GetBox());
  EXPECT_EQ(copyLid->m_pBox, &copyLid->GetBox());
  EXPECT_EQ(copy->m_pSphere, nullptr);
  crate->Release();
  read->Release();
}

TEST_F(SceneMeshStore, AnAnimatedMeshKeepsItsAnimationAndItsPlayState) {
  AnimationFigure_t figure;
  AnimationFilesMakeFigure(&figure);
  const AnimSkinSource_t skin = figure.Skin();
  AnimInitializeUnpacker();
  AnimationData_i* data = AnimationFilesMakePacked(AnimationFilesFigureWalk(40), AnimKey56_t::kType, &skin);
  ASSERT_TRUE(AnimationFilesWrite(m_sMedia + "/walk.bca", 0x00020002, data));
  data->Release();
  ASSERT_TRUE(FileRegister((m_sMedia + "/walk.bca").c_str()));

  auto* walker = static_cast<SceneAnimMesh_c*>(SceneMeshCreate("figure.msh", 0, nullptr));
  Animation_c* walk = AnimationCreate("walk.bca");
  ASSERT_NE(walk, nullptr);
  ASSERT_TRUE(walker->SetAnimation(walk, 12.0f, false));
  walk->SetFrame(7.0f);
  walker->m_uFlags |= SCENE_OBJECT_FADING;
  const std::string bytes = Write(walker);

  SceneObject_c* read = Read(bytes);
  auto* copy = dynamic_cast<SceneAnimMesh_c*>(read);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetClass()->GetName(), "mesh");
  EXPECT_NE(copy->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED, 0u);
  ASSERT_NE(copy->GetAnimation(), nullptr);
  EXPECT_NE(copy->GetAnimation(), walk);
  EXPECT_STREQ(copy->GetAnimation()->GetName(), walk->GetName());
  EXPECT_EQ(copy->GetAnimation()->GetFPS(), 12.0f);
  EXPECT_EQ(copy->GetAnimation()->GetPlaybackMode(), ANIM_PLAY_LOOP);
  EXPECT_EQ(copy->GetAnimation()->GetFrame(), 7.0f);
  EXPECT_EQ(copy->m_uFlags, walker->m_uFlags);
  walker->Release();
  read->Release();
}

TEST_F(SceneMeshStore, AnInstancedMeshKeepsItsCopies) {
  SceneInstancedMesh_c* bushes = SceneInstancedMeshCreate();
  for (float x : {0.0f, 2.0f, 5.0f}) bushes->AddInstance("bush.msh", Translation(x, 0, -x), false);
  const std::string bytes = Write(bushes);

  SceneObject_c* read = Read(bytes);
  auto* copy = dynamic_cast<SceneInstancedMesh_c*>(read);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetCount(), 3);
  ASSERT_NE(copy->GetInstance(), nullptr);
  EXPECT_STREQ(copy->GetInstance()->GetMeshName(), "bush.msh");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(*copy->GetInstance()->GetBoneMatrix(i), *bushes->GetInstance()->GetBoneMatrix(i));
  ExpectSameBox(copy->m_Bounds, bushes->m_Bounds);
  EXPECT_EQ(copy->m_pBox, &copy->m_Bounds);

  // A stored count past the instance's twelve matrices is the stream's error.
  std::string broken = bytes;
  const int32_t three = 3, thirteen = 13;
  const size_t at = broken.find(std::string(reinterpret_cast<const char*>(&three), 4) + "bush.msh");
  ASSERT_NE(at, std::string::npos);
  std::memcpy(&broken[at], &thirteen, 4);
  bool failed = false;
  SceneObject_c* none = Read(broken, &failed);
  EXPECT_TRUE(failed);
  if (none) none->Release();
  bushes->Release();
  read->Release();
}

TEST_F(SceneMeshStore, AttachmentsThatFormALoopAreTheStreamsError) {
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* lid = SceneMeshCreate("crate.msh", 0, nullptr);
  // A loop no attaching call makes, as a damaged file would hold it: the lid holds the crate that
  // holds it. A loop is only read back into an object that exists (made objects are entered after
  // their bodies, so a stream that points back into one is the serializer's fatal error).
  crate->m_apAttached[0] = lid;
  lid->m_apAttached[3] = crate;
  const std::string bytes = Write(crate);
  crate->m_apAttached[0] = nullptr;
  lid->m_apAttached[3] = nullptr;
  lid->Release();

  SceneStaticMesh_c* into = SceneMeshCreate("crate.msh", 0, nullptr);
  bool failed = false;
  EXPECT_EQ(Read(bytes, &failed, into), into);
  EXPECT_TRUE(failed);
  auto* copyLid = dynamic_cast<SceneStaticMesh_c*>(into->GetAttached(0));
  ASSERT_NE(copyLid, nullptr);
  EXPECT_EQ(copyLid->GetAttached(3), nullptr) << "the way back is cut";
  EXPECT_FALSE(into->HoldsAttached(into));
  into->UpdateFade(0.1);  // ends
  into->Release();
  crate->Release();
  EXPECT_EQ(MeshInstanceGetLiveCount(), 0);
}

}  // namespace
