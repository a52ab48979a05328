// ColGravityClassTest.cpp -- the gravity class's four operations over the spheres of their
// collision objects, through the collision world: nearest hits on the segment, sweeps, the first
// box overlap and world-space push-outs.
#include <gtest/gtest.h>

#include <vector>

#include "collision/GeomVector.h"
#include "scene/ColGravityClass.h"
#include "tests/scene/ColWorldTestSupport.h"

using namespace coltest;

namespace {

// Collision objects made of a single sphere are put into a collision world, and the world's
// queries are asked about them. The gravity class is not called directly: it is created for the
// scene class "testgravity", and the objects' source is of that class, which is how the queries
// reach it. The fixture holds the world, both classes and the one source that the spheres share,
// and has to empty the world before letting go of the rest.
class SphereColObject_c : public ColObject_c {
 public:
  SphereColObject_c(SceneObject_c* source, const BoundingSphere_t& sphere)
      : ColObject_c(source, 1), m_Sphere(sphere) {
    m_pSphere = &m_Sphere;
  }
  void OnTransformChanged() override {}
  BoundingSphere_t m_Sphere;
};

// The part mask of 0 shuts out no sphere, as a sphere has no parts.
const ColFilter_t kAll{0xFFFFFFFFu, 0, nullptr, 0, 0xFFFFFFFFu, 0};

class ColGravityClassTest : public testing::Test {
 protected:
  void SetUp() override {
    // The scene class comes first, since the gravity class is tied to it by name.
    m_pSceneClass = new SceneObjectClass_c("testgravity", 4, &g_SceneObjectClasses);
    m_pClass = new ColObjectClass_Gravity_c("colgravitymesh", "testgravity");
    m_pSource = new SourceObject_c(m_pSceneClass);
  }
  void TearDown() override {
    // Objects point at the source and the source at its class, so they go in that order.
    m_World->RemoveAllObjects();
    m_pSource->Release();
    delete m_pClass;
    delete m_pSceneClass;
  }
  // With a shared source, hit.owner is the same for each sphere and hit.object tells them apart.
  SphereColObject_c* Add(float x, float y, float z, float r) {
    auto* object = new SphereColObject_c(m_pSource, BoundingSphere_t(P(x, y, z), r));
    m_World->AddObject(object);
    return object;
  }

  CurrentColWorld_c m_World;
  SceneObjectClass_c* m_pSceneClass;
  ColObjectClass_Gravity_c* m_pClass;
  SourceObject_c* m_pSource;
};

TEST_F(ColGravityClassTest, SegmentsAndSweepsFindTheNearestSphere) {
  // The farther sphere is added first, so an answer by order of adding would fail.
  Add(20, 4, 10, 1);
  SphereColObject_c* nearer = Add(14, 4, 10, 1);
  const D3DXVECTOR4 start = P(10, 4, 10), end = P(30, 4, 10);
  ColHit_t hit{};
  ASSERT_TRUE(ColRayCast(m_World.Get(), &hit, &kAll, &start, &end));
  EXPECT_EQ(hit.object, nearer);
  EXPECT_EQ(hit.owner, m_pSource);
  // Centre 14 less radius 1.
  EXPECT_NEAR(hit.point.x, 13.0f, 1e-5f);
  EXPECT_EQ(hit.normal, D(-1, 0, 0));
  EXPECT_EQ(hit.mesh, nullptr);
  EXPECT_EQ(hit.triangle, 0xFFFF);
  const D3DXVECTOR4 shortEnd = P(12.9f, 4, 10);
  EXPECT_FALSE(ColRayCast(m_World.Get(), &hit, &kAll, &start, &shortEnd))
      << "the segment ends before the sphere";

  const BoundingSphere_t moving(P(10, 4, 10), 0.5f);
  const D3DXVECTOR4 motion = D(20, 0, 0);
  ASSERT_TRUE(ColSweepSphere(m_World.Get(), &hit, &kAll, &moving, &motion));
  EXPECT_EQ(hit.object, nearer);
  // The contact point is 13 and the normal -1, so the centre stands at 13 - 0.5 = 12.5.
  EXPECT_NEAR(hit.point.x + hit.normal.x * 0.5f, 12.5f, 1e-5f) << "the centre at contact";
}

TEST_F(ColGravityClassTest, BoxesAndPushOuts) {
  SphereColObject_c* ball = Add(20, 4, 10, 1);
  // A rotated object: pushes stay in world space.
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, 1.2f);
  turn._41 = 20, turn._42 = 4, turn._43 = 10;
  ball->SetTransform(turn);
  SceneObject_c* owner = nullptr;
  // The ball spans x 19 to 21: the first box starts inside that at 20.5, the second beyond it at
  // 21.5.
  const BoundingBox_t touching = Box(20.5f, 3.5f, 9.5f, 22, 4.5f, 10.5f), apart = Box(21.5f, 3, 9, 22, 5, 11);
  EXPECT_TRUE(ColTestBox(&owner, &kAll, &touching, nullptr));
  EXPECT_EQ(owner, m_pSource);
  EXPECT_FALSE(ColTestBox(&owner, &kAll, &apart, nullptr));
  // A cube by the ball's side, its corner 0.85 from the centre; turned an eighth, 1.055.
  const BoundingBox_t cube = Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  // Turned, the cube shows a face: the centres are 1.1 x 1.414 = 1.556 apart, and less the half
  // side of 0.5 that leaves 1.056, more than the radius.
  for (const float yaw : {0.0f, 0.7853982f}) {
    D3DXMATRIX place;
    D3DXMatrixRotationY(&place, yaw);
    place._41 = 21.1f, place._42 = 4, place._43 = 11.1f;
    ColTurnedBox_t turned;
    ASSERT_TRUE(ColTurnedBoxSet(&turned, cube, place));
    EXPECT_EQ(ColTestTurnedBox(&owner, &kAll, &turned), yaw == 0.0f) << yaw;
    // A miss must clear the owner that the first turn wrote.
    EXPECT_EQ(owner, yaw == 0.0f ? m_pSource : nullptr);
  }

  const BoundingSphere_t probe(P(21.5f, 4, 10), 1.0f);
  ColPush_t push{D(0, 0, 0), nullptr};
  ASSERT_TRUE(ColWorld_c::OverlapSphere(m_World.Get(), &push, &kAll, &probe));
  // The centres are 1.5 apart and the radii add up to 2, so 0.5 is missing.
  EXPECT_NEAR(push.push.x, 0.5f, 1e-6f) << "along the line between the centres, in world space";
  EXPECT_NEAR(push.push.y, 0.0f, 1e-6f);
  EXPECT_NEAR(push.push.z, 0.0f, 1e-6f);
  EXPECT_EQ(push.object, nullptr) << "gravity pushes name no object";
  // Without a push record the call is a plain yes or no.
  EXPECT_TRUE(ColWorld_c::OverlapSphere(m_World.Get(), nullptr, &kAll, &probe));
  const BoundingSphere_t far(P(25, 4, 10), 1.0f);
  EXPECT_FALSE(ColWorld_c::OverlapSphere(m_World.Get(), &push, &kAll, &far));
}

}  // namespace
