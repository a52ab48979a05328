// SceneScattersTest.cpp -- scatters in a level world: a walking root animation carries one over the
// land, lifts it off the ground, stops it at a collision-mesh wall and at the world's edge; the
// first update only records; a disabled pusher and a failed ground test leave it where it is;
// the stored form.
#include <gtest/gtest.h>

#include <string>

#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "tests/HXWorld/MotionWorldFixture.h"

using namespace motiontest;

namespace {

constexpr double kFrame = 1.0 / 30.0;

// An animation whose root bone (bone 1) is where the test puts it.
class RootAnimation_c : public Animation_c {
 public:
  explicit RootAnimation_c(int bones) : m_iBones(bones) {}
  bool Advance(double) override { return true; }
  AnimTransform_t* GetTransform(AnimTransform_t* out, int bone) const override {
    AnimTransformIdentity(out);
    if (bone == 1) out->m_vTranslation = m_vRoot;
    return out;
  }
  int GetFrameCount() const override { return 10; }
  int GetBoneCount() const override { return m_iBones; }
  const char* GetName() const override { return ""; }
  Animation_c* Clone() const override { return nullptr; }
  AnimationData_i* GetData() const override { return nullptr; }
  int GetKind() const override { return ANIM_KIND_PLAIN; }

  int m_iBones;
  D3DXVECTOR4 m_vRoot{0.0f, 1.5f, 0.0f, 1.0f};
};

class SceneScattersTest : public MotionWorldTest {
 protected:
  void SetUp() override {
    MotionWorldTest::SetUp();
    WriteMesh("figure.msh", MeshFilesFigure("figure", "checker.tga"));
  }
  // A scatter standing at the point, walked by a root animation, in the world.
  SceneScatters_c* Scatter(const D3DXVECTOR4& at, float groundTest = 0.0f) {
    SceneScatters_c* scatter = SceneScattersCreate("figure.msh", groundTest, 0);
    EXPECT_NE(scatter, nullptr);
    m_pAnimation = new RootAnimation_c(scatter->GetInstance()->GetBoneCount());
    EXPECT_TRUE(scatter->SetAnimation(m_pAnimation, 30.0f, true));
    scatter->SetTransform(Translation(at.x, at.y, at.z));
    m_pWorld->AddObject(scatter);
    return scatter;
  }
  static D3DXVECTOR4 At(const SceneObject_c* object) {
    const D3DXMATRIX& t = object->GetTransform();
    return P(t._41, t._42, t._43);
  }
  // The root bone's place in the world.
  static D3DXVECTOR4 Root(const SceneScatters_c* scatter) {
    return At(scatter) + V(scatter->GetLastRoot().x, scatter->GetLastRoot().y, scatter->GetLastRoot().z);
  }
  // Frames of the root walking by the step each.
  void Walk(SceneScatters_c* scatter, const D3DXVECTOR4& step, int frames) {
    for (int i = 0; i < frames; ++i) {
      m_pAnimation->m_vRoot += step;
      scatter->Update(kFrame);
    }
  }

  RootAnimation_c* m_pAnimation = nullptr;
};

TEST_F(SceneScattersTest, TheFirstUpdateRecordsAndTheWalkCarriesItOverTheLand) {
  SceneScatters_c* scatter = Scatter(P(6, kLandY, 8));
  m_pAnimation->m_vRoot = P(3, 0.5f, 0);  // half a unit above the land
  scatter->Update(kFrame);
  EXPECT_EQ(At(scatter), P(6, kLandY, 8)) << "the first update only records the root";
  EXPECT_EQ(scatter->GetLastRoot(), P(3, 0.5f, 0));

  Walk(scatter, V(0.25f, 0, 0), 1);
  EXPECT_NEAR(At(scatter).x, 6.25f, 1e-3f);
  EXPECT_NEAR(Root(scatter).y, kLandY + 1.0f, 0.05f) << "a root within 1.0 of the land is lifted";
  Walk(scatter, V(0.25f, 0, 0.1f), 8);
  EXPECT_NEAR(At(scatter).x, 8.25f, 1e-2f);
  EXPECT_NEAR(At(scatter).z, 8.8f, 1e-2f);
  EXPECT_NEAR(Root(scatter).y, kLandY + 1.0f, 0.05f) << "it keeps to the ground";

  // Turned a quarter about y, the same walk goes along -z in the world.
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, 1.5707964f);
  const D3DXVECTOR4 before = At(scatter);
  scatter->SetTransform(turn * Translation(before.x, before.y, before.z));
  Walk(scatter, V(0.25f, 0, 0), 4);
  EXPECT_NEAR(At(scatter).x, before.x, 1e-2f);
  EXPECT_NEAR(At(scatter).z, before.z - 1.0f, 1e-2f);
}

TEST_F(SceneScattersTest, AWallAndTheWorldsEdgeStopIt) {
  // Towards the table's side at x = 20: the root's sphere stops a radius short of it.
  SceneScatters_c* scatter = Scatter(P(12, kLandY, 24));
  scatter->Update(kFrame);
  for (int i = 0; i < 60; ++i) {
    Walk(scatter, V(0.3f, 0, 0), 1);
    EXPECT_LE(Root(scatter).x, kTableX0 - 1.0f + 0.01f) << "frame " << i;
  }
  EXPECT_NEAR(Root(scatter).x, kTableX0 - 1.0f, 0.05f) << "stopped at the wall";

  // Towards x = 0: the root is held inside the world.
  SceneScatters_c* other = Scatter(P(4, kLandY, 8));
  other->Update(kFrame);
  for (int i = 0; i < 40; ++i) {
    Walk(other, V(-0.3f, 0, 0), 1);
    EXPECT_GE(Root(other).x, 0.0f) << "frame " << i;
  }
  EXPECT_NEAR(Root(other).x, 0.0f, 1e-4f) << "at the edge";
  // And towards the far corner: x and z end a unit inside the world's extent.
  SceneScatters_c* far = Scatter(P(28, kLandY, 4));
  far->Update(kFrame);
  Walk(far, V(0.4f, 0, -0.4f), 40);
  EXPECT_NEAR(Root(far).x, kTiles * 16 - 1.0f, 1e-4f);
  EXPECT_NEAR(Root(far).z, 0.0f, 1e-4f);
}

TEST_F(SceneScattersTest, ADisabledPusherOrAFailedGroundTestLeavesItWhereItIs) {
  SceneScatters_c* scatter = Scatter(P(6, kLandY, 6));
  scatter->Update(kFrame);
  scatter->Enable(false);
  EXPECT_FALSE(scatter->IsEnabled());
  Walk(scatter, V(0.5f, 0, 0), 5);
  EXPECT_EQ(At(scatter), P(6, kLandY, 6));
  scatter->Enable(true);
  EXPECT_TRUE(scatter->IsEnabled());
  Walk(scatter, V(0.5f, 0, 0), 1);
  EXPECT_NEAR(At(scatter).x, 9.0f, 1e-2f) << "the root's whole way since the last record";

  // The root stands 1.5 above the land: a test of 0.5 either side finds no land object.
  SceneScatters_c* tested = Scatter(P(10, kLandY, 14), 0.5f);
  tested->Update(kFrame);
  const D3DXVECTOR4 root = tested->GetLastRoot();
  Walk(tested, V(0.5f, 0, 0), 3);
  EXPECT_EQ(At(tested), P(10, kLandY, 14));
  EXPECT_EQ(tested->GetLastRoot(), root) << "the last root stays";
  tested->m_fGroundTest = 3.0f;
  Walk(tested, V(0.5f, 0, 0), 1);
  EXPECT_NEAR(At(tested).x, 12.0f, 1e-2f);
}

TEST_F(SceneScattersTest, TheStoredFormRoundTripsAndAMissingMeshIsTheStreamsError) {
  SceneScatters_c* scatter = Scatter(P(5, kLandY, 7), 2.5f);
  scatter->Enable(true);
  scatter->SetLastRoot(P(0.5f, 1.25f, -0.5f));
  const std::string bytes = WriteStored(scatter);
  bool failed = true;
  auto* copy = dynamic_cast<SceneScatters_c*>(ReadStored(bytes, &failed));
  ASSERT_FALSE(failed);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetClass()->GetName(), "scatter");
  EXPECT_STREQ(copy->GetInstance()->GetMeshName(), scatter->GetInstance()->GetMeshName());
  EXPECT_EQ(copy->m_iEnableCount, 2);
  EXPECT_EQ(copy->GetLastRoot(), P(0.5f, 1.25f, -0.5f));
  EXPECT_EQ(copy->m_fGroundTest, 2.5f);
  EXPECT_EQ(copy->m_iReset, 1) << "a loaded scatter records its root first";
  EXPECT_EQ(copy->GetTransform(), scatter->GetTransform());
  for (uint32_t n = copy->GetRefCount(); n > 0; --n) copy->Release();

  // The same bytes naming a mesh that is not there (same length, so the rest still lines up).
  std::string broken = bytes;
  const size_t at = broken.find("figure.msh");
  ASSERT_NE(at, std::string::npos);
  broken.replace(at, 10, "figur_.msh");
  EXPECT_EQ(ReadStored(broken, &failed), nullptr);
  EXPECT_TRUE(failed);
}

}  // namespace
