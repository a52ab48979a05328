// SceneGravityObjectTest.cpp -- gravity objects in a level world: drops onto land and onto a
// collision-mesh table at a table of speeds and frame times, coming to rest, frozen objects, the
// first frame from rest, the contact limit, a consuming hit hook, rolling, and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "scene/MeshInstance.h"
#include "tests/HXWorld/MotionWorldFixture.h"

using namespace motiontest;

namespace {

// Adds falling crates to the level world of the base fixture. Tests call Update on each object
// themselves with a chosen frame time, so every step, contact and velocity change can be checked
// on its own.
class SceneGravityObjectTest : public MotionWorldTest {
 protected:
  // A gravity object of the crate whose sphere centre is at the point, in the world.
  SceneGravityObject_c* Drop(const D3DXVECTOR4& centre, const D3DXVECTOR4& velocity, bool frozen = false) {
    SceneGravityObject_c* object = SceneGravityObjectCreate("crate.msh", frozen);
    EXPECT_NE(object, nullptr);
    // Placing the object at the origin first makes its sphere centre equal the mesh's own offset.
    // If that were y 0.5 and the wanted centre y 10, the final translation would be 9.5.
    object->SetTransform(Translation(0, 0, 0));
    const D3DXVECTOR4 offset = centre - object->GetCollisionSphere()->centre;
    object->SetTransform(Translation(offset.x, offset.y, offset.z));
    object->SetVelocity(velocity);
    m_pWorld->AddObject(object);
    return object;
  }
  static D3DXVECTOR4 Centre(const SceneGravityObject_c* object) {
    return object->GetCollisionSphere()->centre;
  }
  static float Radius(const SceneGravityObject_c* object) { return object->GetCollisionSphere()->radius; }
};

TEST_F(SceneGravityObjectTest, DropsLeaveAtABounceSquaredOfTheirSpeedAndRestAboveTheSurface) {
  struct Surface_t {
    const char* what;
    float x, y;
  };
  // The x value serves as z too, so the drops are at (8, 8) over the land and (24, 24) over the
  // table.
  const Surface_t surfaces[] = {{"land", 8.0f, kLandY}, {"the table", 24.0f, kTableY}};
  const float speeds[] = {2.0f, 8.0f, 25.0f};
  const float frames[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.1f};
  for (const Surface_t& surface : surfaces)
    for (float speed : speeds)
      for (float dt : frames) {
        SCOPED_TRACE(testing::Message() << surface.what << ", speed " << speed << ", frame " << dt);
        SceneGravityObject_c* object = Drop(P(surface.x, surface.y + 3.0f, surface.x), V(0, -speed, 0));
        const float r = Radius(object);
        bool bounced = false;
        // The frame cap turns an object that never comes to rest into a failed check below instead
        // of an endless loop.
        for (int frame = 0; frame < 2000 && !object->m_bAtRest; ++frame) {
          // Velocity and hit count are taken before the step, because a contact shows only as a
          // rise in the count and the impact speed is gone once Update returns.
          const D3DXVECTOR4 before = object->GetVelocity();
          const int hits = object->m_iHitCount;
          object->Update(dt);
          EXPECT_GE(Centre(object).y - r, surface.y - 1e-4f) << "frame " << frame;
          // Only the first contact is measured, and not one that puts the object to rest, since no
          // bounce velocity is left to compare then.
          if (!bounced && object->m_iHitCount > hits && !object->m_bAtRest) {
            bounced = true;
            const float impact = -before.y;
            // 0.1225 is 0.35 squared, so an impact at 8 leaves at 0.98. The same Update then
            // subtracts 29.4 * dt, which is 2.94 for a frame of 0.1, so that is added back before
            // comparing.
            EXPECT_NEAR(object->GetVelocity().y + 29.4f * dt, 0.1225f * impact, 1e-3f * impact)
                << "leaves straight up at bounce x bounce x the speed, then gains gravity";
            EXPECT_NEAR(object->GetVelocity().x, 0.0f, 1e-6f);
          }
        }
        EXPECT_TRUE(object->m_bAtRest);
        EXPECT_LE(Centre(object).y - r, surface.y + 0.1f) << "it rests on the surface";
        // At rest it no longer moves, whatever its stored velocity.
        const D3DXMATRIX rest = object->GetTransform();
        object->Update(dt);
        EXPECT_EQ(object->GetTransform(), rest);
        m_pWorld->DeleteObject(object);
      }
}

TEST_F(SceneGravityObjectTest, FrozenNeverMovesFromRestWaitsAFrameAndUntouchedNeverRests) {
  SceneGravityObject_c* frozen = Drop(P(4, 10, 4), V(3, 0, 0), true);
  const D3DXMATRIX at = frozen->GetTransform();
  for (int i = 0; i < 10; ++i) frozen->Update(0.05);
  EXPECT_EQ(frozen->GetTransform(), at);
  EXPECT_EQ(frozen->GetVelocity(), V(3, 0, 0));

  SceneGravityObject_c* still = Drop(P(10, 20, 10), V(0, 0, 0));
  const D3DXVECTOR4 start = Centre(still);
  // The move uses the velocity from before gravity is added. Starting from zero the object stays
  // put and only gains -1.47; the second update is the first to travel.
  still->Update(0.05);
  EXPECT_EQ(Centre(still), start) << "the first step is shorter than 0.001";
  EXPECT_FLOAT_EQ(still->GetVelocity().y, -29.4f * 0.05f);
  still->Update(0.05);
  EXPECT_LT(Centre(still).y, start.y);

  // High above the land, slower than the rest speed: it never touched anything.
  SceneGravityObject_c* floating = Drop(P(16, 1500, 16), V(0, 0, 0));
  // Twenty frames of 0.05 at this pull reach a speed of only 0.01, so slowness without a contact
  // must not count as rest.
  floating->m_vGravity = V(0, -0.01f, 0);
  for (int i = 0; i < 20; ++i) floating->Update(0.05);
  EXPECT_FALSE(floating->m_bAtRest);
  EXPECT_EQ(floating->m_iHitCount, 0);
}

TEST_F(SceneGravityObjectTest, TheContactPastTheLimitPutsItToRest) {
  SceneGravityObject_c* object = Drop(P(8, kLandY + 2.0f, 8), V(0, -20, 0));
  object->m_fBounce = 1.0f;  // fast enough never to rest by its speed
  // Starting one short of the limit means the next contact is the 500th, without simulating the
  // 499 before it.
  object->m_iHitCount = SceneGravityObject_c::kHitLimit - 1;
  while (object->m_iHitCount < SceneGravityObject_c::kHitLimit) object->Update(0.05);
  EXPECT_FALSE(object->m_bAtRest) << "the 500th contact";
  while (object->m_iHitCount == SceneGravityObject_c::kHitLimit) object->Update(0.05);
  // Rest needs the count to go past the limit; a count equal to it still leaves the object moving.
  EXPECT_TRUE(object->m_bAtRest) << "the 501st";
}

TEST_F(SceneGravityObjectTest, AConsumingHookKeepsPlaceAndVelocity) {
  struct Hook_c : SceneGravityHitHook_i {
    bool OnHit(const ColHit_t* hit, SceneGravityObject_c* object) override {
      ++calls;
      refs = object->GetRefCount();
      normal = hit->normal;
      return consume;
    }
    bool consume = true;
    int calls = 0;
    uint32_t refs = 0;
    D3DXVECTOR4 normal;
  } hook;
  SceneGravityObject_c* object = Drop(P(8, kLandY + 1.0f, 8), V(0, -10, 0));
  object->SetHitHook(&hook);
  const uint32_t refs = object->GetRefCount();
  const D3DXMATRIX at = object->GetTransform();
  // The centre starts 1 above the land and the step is 10 * 0.1 = 1 long, so the sphere touches
  // within this one update.
  object->Update(0.1);
  EXPECT_EQ(hook.calls, 1);
  EXPECT_EQ(hook.refs, refs + 1) << "held during the call";
  EXPECT_EQ(object->GetRefCount(), refs);
  EXPECT_NEAR(hook.normal.y, 1.0f, 1e-5f);
  // A hook that returns true cancels the whole response: no move, no bounce and no gravity for
  // that frame. The contact is still counted.
  EXPECT_EQ(object->GetTransform(), at);
  EXPECT_EQ(object->GetVelocity(), V(0, -10, 0));
  EXPECT_EQ(object->m_iHitCount, 1);

  hook.consume = false;
  object->Update(0.1);
  EXPECT_EQ(hook.calls, 2);
  // With the object unmoved, the same contact happens again and is now handled: 1.225 up minus
  // 2.94 of gravity leaves about -1.715, so it already points down after bouncing.
  EXPECT_NEAR(object->GetVelocity().y, 0.1225f * 10.0f - 29.4f * 0.1f, 1e-4f) << "bounced, then gravity";
  EXPECT_EQ(object->GetRefCount(), refs);
}

TEST_F(SceneGravityObjectTest, ItRollsAboutUpCrossItsVelocityByTheSumOfItsHorizontalComponents) {
  // At y 900 nothing is touched, so the rotation comes from rolling alone. The components 1 and -1
  // sum to zero, which gives a zero angle although the velocity is not zero.
  SceneGravityObject_c* diagonal = Drop(P(4, 900, 4), V(1, 0, -1));
  diagonal->Update(0.01);
  const D3DXMATRIX& t = diagonal->GetTransform();
  EXPECT_EQ(t._11, 1.0f);
  EXPECT_EQ(t._22, 1.0f);
  EXPECT_EQ(t._33, 1.0f) << "x = -z: no spin";

  SceneGravityObject_c* rolling = Drop(P(12, 900, 12), V(2, 0, 1));
  rolling->Update(0.01);
  // About (1, 0, -2) by |2 + 1| x 0.3 x 0.1.
  D3DXMATRIX expected;
  // Up cross velocity is (0, 1, 0) x (2, 0, 1) = (1, 0, -2). The axis need not be of unit length,
  // as D3DX normalizes it.
  const D3DXVECTOR3 axis(1, 0, -2);
  D3DXMatrixRotationAxis(&expected, &axis, 0.09f);
  const D3DXMATRIX& r = rolling->GetTransform();
  // Only the 3x3 part is compared, because the fourth row holds the position.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_NEAR(r(row, col), expected(row, col), 1e-5f) << row << col;
}

TEST_F(SceneGravityObjectTest, TheStoredFormRoundTripsAndAMissingMeshIsTheStreamsError) {
  SceneGravityObject_c* object = Drop(P(6, 5, 7), V(1, -2, 3));
  object->m_fBounce = 0.5f;
  object->m_fSpin = 0.7f;
  object->m_uFilterWord = 0x1234u;
  object->m_bDisabledMotion = 1;
  object->m_bAtRest = 1;
  const std::string bytes = WriteStored(object);
  // Starting from true proves that a good read clears the flag; the later read of the broken bytes
  // starts from false and must set it.
  bool failed = true;
  SceneObject_c* back = ReadStored(bytes, &failed);
  ASSERT_FALSE(failed);
  auto* copy = dynamic_cast<SceneGravityObject_c*>(back);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetClass()->GetName(), "gravitymesh");
  EXPECT_STREQ(copy->GetInstance()->GetMeshName(), object->GetInstance()->GetMeshName());
  EXPECT_EQ(copy->GetVelocity(), V(1, -2, 3));
  EXPECT_EQ(copy->m_fBounce, 0.5f);
  EXPECT_EQ(copy->m_fSpin, 0.7f);
  EXPECT_EQ(copy->m_uFilterWord, 0x1234u);
  EXPECT_EQ(copy->m_bDisabledMotion, 1);
  EXPECT_EQ(copy->m_bAtRest, 1);
  EXPECT_EQ(copy->m_bFrozen, 0);
  EXPECT_EQ(copy->GetTransform(), object->GetTransform());
  // The copy was never added to the world, so the test drops its references itself. The count is
  // read once up front because the last Release may destroy the object.
  for (uint32_t n = copy->GetRefCount(); n > 0; --n) copy->Release();

  // The same bytes naming a mesh that is not there (same length, so the rest still lines up).
  std::string broken = bytes;
  const size_t at = broken.find("crate.msh");
  ASSERT_NE(at, std::string::npos);
  // Both names are 9 characters, so every field after the name keeps its offset and the missing
  // mesh is the only cause of failure.
  broken.replace(at, 9, "gone_.msh");
  EXPECT_EQ(ReadStored(broken, &failed), nullptr);
  EXPECT_TRUE(failed);
}

}  // namespace
