// CameraObstructionQueryTest.cpp -- the player camera's obstruction query over a collision world
// of boxes: a wall between the camera and its character, the character's own body, and an actor
// in the way, which the query passes over.
#include <gtest/gtest.h>

#include "scene/Camera.h"
#include "scene/CameraObstructionQuery.h"
#include "scene/SceneTile.h"
#include "tests/scene/ColWorldTestSupport.h"

using namespace coltest;

namespace {

// Every admitted box the sweep's tiles hold is hit at its centre.
class BoxClass_c : public ColObjectClass_c {
 public:
  explicit BoxClass_c(const char* sceneClass) : ColObjectClass_c("boxes", sceneClass) {}
  bool RayTest(ColTileList_t*, const ColFilter_t*, const D3DXVECTOR4*, const D3DXVECTOR4*) override {
    return false;
  }
  bool SweepSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                   const D3DXVECTOR4*) override {
    BeginHit(sphere->centre);
    for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
      auto* object = static_cast<BoxColObject_c*>(e->m_pObject);
      if (!Admits(object, filter)) continue;
      const BoundingBox_t& b = object->m_Box;
      const D3DXVECTOR4 centre((b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, (b.min.z + b.max.z) / 2, 1);
      OfferHit(GeomContact_t{centre, D(0, 0, -1)}, object);
    }
    return m_Hit.owner != nullptr;
  }
  bool TestBox(ColTileList_t*, const ColFilter_t*, const BoundingBox_t*) override { return false; }
  bool TestSphere(ColTileList_t*, const ColFilter_t*, const BoundingSphere_t*, ColPush_t*) override {
    return false;
  }
};

class CameraObstructionQueryTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pWalls = new SceneObjectClass_c("wall", 4, &g_SceneObjectClasses);
    m_pActors = new SceneObjectClass_c("actor", 5, &g_SceneObjectClasses);
    m_pWallBoxes = new BoxClass_c("wall");
    m_pActorBoxes = new BoxClass_c("actor");
    // A character of a class the sweep tests, so that its own body is met.
    m_pCharacter = new SourceObject_c(m_pWalls);
    m_pCharacter->PlaceAt(P(20, 8, 40));
    m_Camera.SetPosition(P(20, 10, 20), 0.0);
  }
  void TearDown() override {
    m_World->RemoveAllObjects();
    for (SceneObject_c* s : m_Sources) s->Release();
    m_pCharacter->Release();
    delete m_pWallBoxes;
    delete m_pActorBoxes;
    delete m_pWalls;
    delete m_pActors;
  }
  void Add(SceneObject_c* source, const BoundingBox_t& box) {
    m_World->AddObject(new BoxColObject_c(source, box));
  }
  SceneObject_c* Source(SceneObjectClass_c* objectClass) {
    m_Sources.push_back(new SourceObject_c(objectClass));
    return m_Sources.back();
  }

  CurrentColWorld_c m_World;
  SceneObjectClass_c* m_pWalls;
  SceneObjectClass_c* m_pActors;
  BoxClass_c* m_pWallBoxes;
  BoxClass_c* m_pActorBoxes;
  SceneObject_c* m_pCharacter;
  std::vector<SceneObject_c*> m_Sources;
  Camera_c m_Camera{"player"};
};

TEST_F(CameraObstructionQueryTest, AWallInTheWayBlocksTheViewAndNoDirectionIsGiven) {
  int32_t direction = 7;
  EXPECT_FALSE(CameraObstructionQuery(m_pCharacter, &m_Camera, &direction));  // open view
  Add(Source(m_pWalls), Box(18, 8, 29, 22, 12, 31));
  EXPECT_TRUE(CameraObstructionQuery(m_pCharacter, &m_Camera, &direction));
  EXPECT_EQ(direction, 7);
  EXPECT_FALSE(CameraObstructionQuery(nullptr, &m_Camera, &direction));
  EXPECT_FALSE(CameraObstructionQuery(m_pCharacter, nullptr, &direction));
  // The sweep stops one unit short of the point over the character: an eye within that unit
  // sweeps nothing, whatever stands there.
  Add(Source(m_pWalls), Box(18, 8, 38, 22, 12, 42));
  m_Camera.SetPosition(P(20, 9, 39.5f), 0.0);
  EXPECT_FALSE(CameraObstructionQuery(m_pCharacter, &m_Camera, &direction));
  m_Camera.SetPosition(P(20, 9, 37.5f), 0.0);
  EXPECT_TRUE(CameraObstructionQuery(m_pCharacter, &m_Camera, &direction));
}

TEST_F(CameraObstructionQueryTest, TheCharacterAndOtherActorsDoNotBlock) {
  int32_t direction = 0;
  // The body of the followed character.
  Add(m_pCharacter, Box(19, 8, 39, 21, 10, 41));
  EXPECT_FALSE(CameraObstructionQuery(m_pCharacter, &m_Camera, &direction));
  // Another character in the way: the class "actor" is left out of the sweep.
  m_Sources.push_back(new SourceObject_c(m_pActors));
  Add(m_Sources.back(), Box(18, 8, 29, 22, 12, 31));
  EXPECT_FALSE(CameraObstructionQuery(m_pCharacter, &m_Camera, &direction));
}

}  // namespace
