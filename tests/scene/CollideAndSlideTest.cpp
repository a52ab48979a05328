// CollideAndSlideTest.cpp -- the collide-and-slide solver and the push-out on half-space walls of
// a stand-in class with surface settings of their own: free moves, blocked, braked and sliding
// contacts worked by hand, the iteration limits, the reach, the push-out phase and its limits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "collision/GeomVector.h"
#include "core/ModuleQrnConfig.h"
#include "scene/ColSurfaceSettings.h"
#include "scene/CollideAndSlide.h"
#include "tests/scene/ColWorldTestSupport.h"

using namespace coltest;

namespace {

// A wall: the half-space behind the plane n . p + d = 0 is solid.
class WallObject_c : public BoxColObject_c {
 public:
  WallObject_c(SceneObject_c* source, const BoundingBox_t& box, const D3DXVECTOR4& normal, float d)
      : BoxColObject_c(source, box), m_vNormal(normal), m_fD(d) {}
  const ColSurface_t* GetSurfaceSettings(uint32_t kind) override {
    m_Kinds.push_back(kind);
    return &m_Surface;
  }
  float Distance(const D3DXVECTOR4& p) const { return Dot3(m_vNormal, p) + m_fD; }

  D3DXVECTOR4 m_vNormal;
  float m_fD;
  ColSurface_t m_Surface{0.9f, 0.7f, 0.0f, 0.0f};
  std::vector<uint32_t> m_Kinds;
  // When set, every sweep reports this contact, wherever it lies.
  std::function<bool(GeomContact_t*)> m_ForcedContact;
};

class WallClass_c : public ColObjectClass_c {
 public:
  WallClass_c() : ColObjectClass_c("walls", "testwalls") {}
  bool RayTest(ColTileList_t*, const ColFilter_t*, const D3DXVECTOR4*, const D3DXVECTOR4*) override {
    return false;
  }
  bool TestBox(ColTileList_t*, const ColFilter_t*, const BoundingBox_t*) override { return false; }
  bool SweepSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                   const D3DXVECTOR4* motion) override {
    ++m_iSweeps;
    BeginHit(sphere->centre);
    for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
      auto* wall = static_cast<WallObject_c*>(e->m_pObject);
      if (!Admits(wall, filter)) continue;
      GeomContact_t contact;
      if (wall->m_ForcedContact) {
        if (wall->m_ForcedContact(&contact)) OfferHit(contact, wall);
        continue;
      }
      const float gap = wall->Distance(sphere->centre) - sphere->radius;
      const float towards = -Dot3(wall->m_vNormal, *motion);
      if (gap < 0.0f || towards <= 0.0f || gap > towards) continue;
      contact.point = sphere->centre + *motion * (gap / towards) - wall->m_vNormal * sphere->radius;
      contact.normal = wall->m_vNormal;
      OfferHit(contact, wall);
    }
    return m_Hit.owner != nullptr;
  }
  bool TestSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                  ColPush_t* push) override {
    ++m_iOverlaps;
    float longest = 0.0f;
    for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
      auto* wall = static_cast<WallObject_c*>(e->m_pObject);
      if (!Admits(wall, filter)) continue;
      const float depth = sphere->radius - wall->Distance(sphere->centre);
      if (depth <= 0.0f) continue;
      if (!push) return true;
      if (depth > longest) {
        longest = depth;
        push->push = wall->m_vNormal * depth;
        push->object = wall;
      }
    }
    return longest > 0.0f;
  }
  int m_iSweeps = 0;
  int m_iOverlaps = 0;
};

const ColFilter_t kAll{0xFFFFFFFFu, 0xFFFFFF9Fu, nullptr, 0, 0xFFFFFFFFu, 0};
const D3DXVECTOR4 kNoOffset = D(0, 0, 0);

class CollideAndSlideTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pSceneClass = new SceneObjectClass_c("testwalls", 6, &g_SceneObjectClasses);
    m_pClass = new WallClass_c;
    m_pSource = new SourceObject_c(m_pSceneClass);
    g_EngineSettings.m_fClColsolverTolerance = 0.005f;
  }
  void TearDown() override {
    m_World->RemoveAllObjects();
    m_pSource->Release();
    delete m_pClass;
    delete m_pSceneClass;
  }
  // A wall through the point facing along the normal, filed in the box around the point.
  WallObject_c* Wall(const D3DXVECTOR4& point, const D3DXVECTOR4& normal) {
    const D3DXVECTOR4 unit = normal / Length3(normal);
    auto* wall =
        new WallObject_c(m_pSource, Box(point.x - 6, 0.5f, point.z - 6, point.x + 6, 12, point.z + 6), unit,
                         -Dot3(unit, point));
    m_World->AddObject(wall);
    return wall;
  }
  bool Slide(D3DXVECTOR4* out, const D3DXVECTOR4& velocity, float time, int slides = 3, int pushes = 4,
             ColHit_t* hit = nullptr, const BoundingSphere_t* sphere = nullptr) {
    const BoundingSphere_t start = sphere ? *sphere : m_Sphere;
    return CollideAndSlideSphere(out, &start, time, &kAll, 0, 1.0f, hit, slides, pushes, &kNoOffset,
                                 &velocity);
  }

  CurrentColWorld_c m_World;
  SceneObjectClass_c* m_pSceneClass;
  WallClass_c* m_pClass;
  SourceObject_c* m_pSource;
  BoundingSphere_t m_Sphere{P(20, 4, 20), 0.5f};
};

TEST_F(CollideAndSlideTest, FreeMovesAndNothingToMove) {
  D3DXVECTOR4 out;
  const D3DXVECTOR4 velocity = D(3, 0, 4);
  EXPECT_TRUE(
      CollideAndSlideSphere(&out, nullptr, 0.5f, &kAll, 0, 1.0f, nullptr, 3, 4, &kNoOffset, &velocity));
  EXPECT_EQ(out, D(1.5f, 0, 2)) << "a null sphere moves freely";
  EXPECT_EQ(m_pClass->m_iSweeps + m_pClass->m_iOverlaps, 0);
  ASSERT_TRUE(Slide(&out, velocity, 0.5f));
  EXPECT_EQ(out, D(1.5f, 0, 2)) << "nothing in the way";
  const D3DXVECTOR4 slow = D(9e-6f, 0, 0);
  out = D(7, 7, 7);
  EXPECT_TRUE(Slide(&out, slow, 1.0f));
  EXPECT_EQ(out, D(0, 0, 0)) << "below 1e-5 units a second";
  EXPECT_TRUE(Slide(&out, velocity, 0.001f));
  EXPECT_EQ(out, D(0, 0, 0)) << "a time of 0.001 or less";
  EXPECT_TRUE(Slide(&out, velocity, 0.5f, 0));
  EXPECT_EQ(out, D(0, 0, 0)) << "no slide iterations";
}

TEST_F(CollideAndSlideTest, HeadOnIsBlockedEvenWhenNearerThanAStep) {
  WallObject_c* wall = Wall(P(21, 4, 20), D(-1, 0, 0));
  D3DXVECTOR4 out;
  ColHit_t hit{};
  EXPECT_FALSE(Slide(&out, D(5, 0, 0), 1.0f, 3, 4, &hit));
  EXPECT_EQ(out, D(0, 0, 0));
  EXPECT_EQ(hit.object, wall) << "the hit that was blocked is reported";
  EXPECT_EQ(wall->m_Kinds, std::vector<uint32_t>{0});
  EXPECT_GT(m_pClass->m_iOverlaps, 0) << "the push-out phase still runs from the start";
}

TEST_F(CollideAndSlideTest, AGrazingContactStopsShortAndSlides) {
  // A wall 2 units ahead in x; moving at (3, 0, 4) for one second.
  Wall(P(22, 4, 20), D(-1, 0, 0));
  D3DXVECTOR4 out;
  ASSERT_TRUE(Slide(&out, D(3, 0, 4), 1.0f));
  // The first sweep meets the wall with the centre at x = 21.5; the solver's gap is the distance
  // from the centre to the contact point less the radius and the tolerance over c = 0.6.
  const float dist = std::sqrt(2.0f * 2.0f + 2.0f * 2.0f) - 0.5f;
  const float t = (dist - 0.005f / 0.6f) / 5.0f;
  EXPECT_NEAR(out.x, 3.0f * t, 1e-4f);
  EXPECT_NEAR(out.y, 0.0f, 1e-6f);
  EXPECT_NEAR(out.z, 4.0f * t + 4.0f * (1.0f - t), 1e-4f) << "then along the wall for the time left";
  EXPECT_LT(m_Sphere.centre.x + out.x, 21.5f) << "never past the wall";
}

TEST_F(CollideAndSlideTest, BrakingContactsConsumeTimeByTheirFriction) {
  WallObject_c* wall = Wall(P(22, 4, 20), D(-1, 0, 0));
  // c = 0.8, between the outer cone 0.7 and the inner 0.9: k = 0.5, factors (0.8, 0.7, 0.8) on the
  // unit direction (0.8, 0, 0.6): the time consumed is t x 0.8.
  wall->m_Surface = {0.9f, 0.7f, 0.4f, 0.6f};
  D3DXVECTOR4 out;
  ASSERT_TRUE(Slide(&out, D(4, 0, 3), 1.0f));
  const float zAtContact = 1.5f * 3.0f / 4.0f;
  const float dist = std::sqrt(2.0f * 2.0f + zAtContact * zAtContact) - 0.5f;
  const float t = (dist - 0.005f / 0.8f) / 5.0f;
  // The slide keeps the tangential part of the direction, (0, 0, 0.6), unnormalised.
  EXPECT_NEAR(out.x, 4.0f * t, 1e-4f);
  EXPECT_NEAR(out.z, 3.0f * t + 3.0f * (1.0f - 0.8f * t), 1e-4f);
  wall->m_Surface = {0.9f, 0.7f, 0.0f, 0.0f};
  ASSERT_TRUE(Slide(&out, D(4, 0, 3), 1.0f));
  EXPECT_NEAR(out.z, 3.0f * t + 3.0f * (1.0f - t), 1e-4f) << "without friction the factor is 1";
}

TEST_F(CollideAndSlideTest, ABlockedSecondContactDropsAllProgress) {
  Wall(P(22, 4, 20), D(-1, 0, 0));
  WallObject_c* ahead = Wall(P(20, 4, 25), D(0, 0, -1));
  ahead->m_Surface = {0.75f, 0.7f, 0.0f, 0.0f};
  D3DXVECTOR4 out;
  EXPECT_FALSE(Slide(&out, D(3, 0, 4), 1.0f));
  EXPECT_EQ(out, D(0, 0, 0));
}

TEST_F(CollideAndSlideTest, NoIterationLeftGivesZeroEvenAfterProgress) {
  Wall(P(22, 4, 20), D(-1, 0, 0));
  D3DXVECTOR4 out;
  EXPECT_TRUE(Slide(&out, D(3, 0, 4), 1.0f, 1));
  EXPECT_EQ(out, D(0, 0, 0)) << "the one iteration was used and time is left";
  EXPECT_TRUE(Slide(&out, D(3, 0, 4), 1.0f, 2));
  EXPECT_NE(out.z, 0.0f);
}

TEST_F(CollideAndSlideTest, ContactsAwayOrOutOfReachMoveFreely) {
  WallObject_c* wall = Wall(P(30, 4, 20), D(-1, 0, 0));
  ColHit_t hit{};
  // A contact reported facing along the motion (c below 0.001).
  wall->m_ForcedContact = [](GeomContact_t* c) {
    *c = {P(21, 4, 20), D(1, 0, 0)};
    return true;
  };
  D3DXVECTOR4 out;
  ASSERT_TRUE(Slide(&out, D(2, 0, 0), 1.0f, 3, 4, &hit));
  EXPECT_EQ(out, D(2, 0, 0));
  EXPECT_EQ(hit.object, wall) << "the copy is made before the surface tests";
  // A contact beyond twice the step.
  wall->m_ForcedContact = [](GeomContact_t* c) {
    *c = {P(24.6f, 4, 20), D(-1, 0, 0)};
    return true;
  };
  ASSERT_TRUE(Slide(&out, D(2, 0, 0), 1.0f));
  EXPECT_EQ(out, D(2, 0, 0));
  wall->m_ForcedContact = [](GeomContact_t* c) {
    *c = {P(24.4f, 4, 20), D(-1, 0, 0)};
    return true;
  };
  EXPECT_FALSE(Slide(&out, D(2, 0, 0), 1.0f)) << "within reach it blocks";
}

TEST_F(CollideAndSlideTest, PushOutOfOverlapsOrStayStuck) {
  Wall(P(20.3f, 4, 20), D(-1, 0, 0));  // 0.2 into the sphere
  D3DXVECTOR4 out;
  EXPECT_TRUE(Slide(&out, D(0, 0, 0.5f), 0.0005f));
  // The probe is the radius less 0.01, pushed a hair farther than its depth.
  EXPECT_NEAR(out.x, -0.19f - 0.0001f, 1e-5f);
  D3DXVECTOR4 way;
  ASSERT_TRUE(PushOutSphere(&m_Sphere, &kNoOffset, &kAll, 1.0f, &way, 4));
  EXPECT_NEAR(way.x, -0.21f - 0.0001f, 1e-5f) << "grown by 0.01";

  // Squeezed between two walls closer than the diameter: never freed.
  Wall(P(19.7f, 4, 20), D(1, 0, 0));
  way = D(7, 7, 7);
  EXPECT_TRUE(PushOutSphere(&m_Sphere, &kNoOffset, &kAll, 1.0f, &way, 4)) << "overlaps were found";
  EXPECT_EQ(way, D(0, 0, 0));
  m_pClass->m_iOverlaps = 0;
  EXPECT_FALSE(Slide(&out, D(0, 0, 0.5f), 0.0005f));
  EXPECT_EQ(out, D(0, 0, 0));
  EXPECT_EQ(m_pClass->m_iOverlaps, 4) << "four tests, the last push not followed by one";
  way = D(7, 7, 7);
  EXPECT_FALSE(PushOutSphere(&m_Sphere, &kNoOffset, &kAll, 1.0f, &way, 0));
  EXPECT_EQ(way, D(0, 0, 0)) << "no iterations: nothing tested";
}

TEST_F(CollideAndSlideTest, PushOutOfAFreeSphere) {
  D3DXVECTOR4 way = D(7, 7, 7);
  EXPECT_FALSE(PushOutSphere(&m_Sphere, &kNoOffset, &kAll, 1.0f, &way, 4));
  EXPECT_EQ(way, D(0, 0, 0));
  EXPECT_FALSE(PushOutSphere(nullptr, &kNoOffset, &kAll, 1.0f, &way, 4));
  EXPECT_FALSE(PushOutSphere(&m_Sphere, &kNoOffset, &kAll, 1.0f, nullptr, 4));
}

}  // namespace
