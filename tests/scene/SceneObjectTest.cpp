// SceneObjectTest.cpp -- scene objects: defaults, transforms, tile ranges, the spotlit class's
// updates, what moves with an object, its own light and its teardown.
#include <gtest/gtest.h>

#include "core/MatrixMath.h"
#include "scene/SceneDayTime.h"
#include "scene/SceneFrame.h"
#include "scene/SceneWorld.h"
#include "tests/scene/SceneTestSupport.h"

using namespace scenetest;

namespace {

// The fixture gives each test a fresh attachment pool and three registered scene classes, and the
// tests drive TestObject_c and SceneLight_c directly or through small worlds on the stack.
// Transform changes are checked where they arrive: in the inverse matrix, the tile range, the
// object's own light, its collision proxy and its attached emitters. Recording worlds log what was
// added, moved or deleted, so the tests compare counts. Objects made with new live by reference
// count, and a world takes over the creator's reference when an object is added. Tests that need
// the global world pointers set them, and teardown clears them.
class SceneObjectTest : public testing::Test {
 protected:
  void SetUp() override { SceneAttachPoolCreate(); }
  void TearDown() override {
    // The worlds were locals of the test body and are already destroyed here, so the globals would
    // dangle into the next test if they were not cleared.
    g_pTesselWorld = nullptr;
    g_pCurrentColWorld = nullptr;
    SceneAttachPoolFree();
  }
  // The index 3 is also the position of this class's list in a world's m_apClassLists, which the
  // list test reads directly.
  SceneSpotlitClass_c m_Class{"testobject", 3, &g_SceneObjectClasses};
  SceneObjectClass_Light_c m_LightClass{4, &g_SceneObjectClasses};
  TesselObjectClass_LandObject_c m_LandClass{0, &g_SceneObjectClasses};
  // Passed by address to test objects, so a test can see a destruction without touching the freed
  // object.
  int m_iDestroyed = 0;
};

// The comparison is exact, without tolerance, so tests using it need matrices whose products carry
// no rounding error.
bool IsIdentity(const D3DXMATRIX& m) { return m == Translation(0, 0, 0); }

// Bounds go in as minimum and maximum per axis, both inclusive; the final 0 marks the range as not
// empty.
TileRange_t Range(int x0, int x1, int y0, int y1, int z0, int z1) {
  return TileRange_t{x0, x1, y0, y1, z0, z1, 0};
}

}  // namespace

TEST_F(SceneObjectTest, ObjectAndLightDefaults) {
  auto* object = new TestObject_c(&m_Class);
  EXPECT_EQ(object->GetRefCount(), 1u);
  EXPECT_EQ(object->GetClass(), &m_Class);
  EXPECT_EQ(object->GetClassIndex(), 3);
  // All ones serves as "not stamped yet": an update writes the current update counter here, as the
  // UpdateArray test checks for the frame stamp.
  EXPECT_EQ(object->m_uVisitStamp, 0xFFFFFFFFu);
  EXPECT_EQ(object->m_uUpdateStamp, 0xFFFFFFFFu);
  EXPECT_EQ(object->m_uFrameStamp, 0xFFFFFFFFu);
  EXPECT_EQ(object->m_uFlags, 0x40u);
  EXPECT_EQ(*object->GetAlpha(), 1.0f);
  EXPECT_EQ(object->m_fOpacityTarget, 1.0f);
  EXPECT_EQ(object->m_dFadeTimeLeft, 0.0);
  EXPECT_TRUE(object->m_TileRange.m_bEmpty);
  EXPECT_TRUE(IsIdentity(object->GetTransform()) && IsIdentity(object->GetInverseTransform()));
  EXPECT_FALSE(object->IsLinked());
  EXPECT_EQ(object->m_pBox, nullptr);
  EXPECT_EQ(object->m_pSphere, nullptr);
  EXPECT_EQ(object->m_pOwnLight, nullptr);
  // Filled beforehand so that the empty result proves GetName wrote to the buffer.
  char name[256] = "x";
  object->GetName(name, nullptr);
  EXPECT_STREQ(name, "");
  object->Release();

  SceneDayTimeReset();
  auto* light = new SceneLight_c(D3DXVECTOR4(1, 2, 3, 1), 6.0f);
  EXPECT_EQ(light->GetClass(), &m_LightClass);
  // The light's bounding sphere is its own member, so a change to m_Sphere is also seen through
  // the base pointer.
  EXPECT_EQ(light->m_pSphere, &light->m_Sphere);
  EXPECT_EQ(light->m_Sphere.radius, 6.0f);
  EXPECT_EQ(light->m_vParams.z, 1.0f);
  EXPECT_EQ(light->m_bEnabled, 1);
  EXPECT_EQ(light->m_bFollowsDayTime, 1);
  EXPECT_EQ(light->m_fFlickerAmplitude, 0.0f);
  EXPECT_EQ(light->m_fFlickerSpeed, 1.0f);
  // An assert, so that the test stops before reading keys if the count is wrong.
  ASSERT_EQ(light->m_RadiusCurve.m_uCount, 5u);
  EXPECT_EQ(light->m_RadiusCurve.m_aKeys[1].m_dTime, 5.0);
  EXPECT_EQ(light->m_RadiusCurve.m_aKeys[2].m_fValue, 0.0f);
  EXPECT_EQ(light->m_RadiusCurve.m_dLastTime, 18.5);
  light->Release();
}

TEST_F(SceneObjectTest, TransformPathsKeepTheInverseAndTellTheObject) {
  TestObject_c object(&m_Class);
  // A quarter turn about Y with the translation (5, 6, 7) in the fourth row. Entries of 0 and 1 in
  // size keep the product with the inverse exact.
  D3DXMATRIX turned(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1);
  object.SetTransform(turned);
  EXPECT_EQ(object.GetTransform(), turned);
  D3DXMATRIX product;
  MatrixMultiply(&product, &object.GetTransform(), &object.GetInverseTransform());
  EXPECT_TRUE(IsIdentity(product));

  object.Translate(D3DXVECTOR4(1, 0, 0, 0));  // after the turn: translation applied in world axes
  // 5 + 1 = 6. Along the object's own x axis, which now points to -z, the step would have changed
  // _43 from 7 to 6 instead.
  EXPECT_EQ(object.GetTransform()._41, 6.0f);
  EXPECT_EQ(object.GetTransform()._11, 0.0f);

  // PlaceAt discards the earlier turn and ignores the w of 9; only a pure translation remains.
  object.PlaceAt(D3DXVECTOR4(-1, -2, -3, 9));
  EXPECT_EQ(object.GetTransform(), Translation(-1, -2, -3));
  EXPECT_EQ(object.GetInverseTransform(), Translation(1, 2, 3));
  // SetTransform, Translate and PlaceAt have each notified the object once.
  EXPECT_EQ(object.m_iTransformChanges, 3);
}

TEST_F(SceneObjectTest, TileRanges) {
  // The two empty ranges have different bounds on purpose: once both are flagged empty the bounds
  // no longer count, while an empty range never equals a filled one.
  TileRange_t empty = Range(5, 6, 7, 8, 9, 9), otherEmpty = Range(0, 0, 0, 0, 0, 0),
              full = Range(0, 1, 0, 1, 0, 1);
  empty.m_bEmpty = otherEmpty.m_bEmpty = 1;
  TileRange_t same = full, different = full;
  different.m_iMaxZ = 2;
  EXPECT_TRUE(TileRangeEquals(&empty, &otherEmpty));
  EXPECT_FALSE(TileRangeEquals(&empty, &full));
  EXPECT_FALSE(TileRangeEquals(&full, &empty));
  EXPECT_TRUE(TileRangeEquals(&full, &same));
  EXPECT_FALSE(TileRangeEquals(&full, &different));

  // Minimums are raised to 0 and maximums lowered to the grid's last tile, so -3..2 becomes 0..2
  // and 4..20 becomes 4..9. A range wholly outside ends with its minimum above its maximum, as
  // 11..12 becomes 11..9, and that is what sets the empty flag.
  struct {
    TileRange_t in;
    TileRange_t out;
  } clamps[] = {
      {Range(-3, 2, -1, 0, 4, 20), Range(0, 2, 0, 0, 4, 9)},
      {Range(8, 12, 0, 0, 0, 0), Range(8, 9, 0, 0, 0, 0)},
      {Range(11, 12, 0, 0, 0, 0), TileRange_t{11, 9, 0, 0, 0, 0, 1}},  // beyond the grid: empty
      {Range(0, 0, -5, -2, 0, 0), TileRange_t{0, 0, 0, -2, 0, 0, 1}},
  };
  for (auto& c : clamps) {
    TileRangeClamp(&c.in, 9, 3, 9);
    EXPECT_EQ(c.in.m_bEmpty, c.out.m_bEmpty);
    // For empty results only the flag matters, so the bounds listed for them are not compared.
    if (!c.out.m_bEmpty) {
      EXPECT_TRUE(TileRangeEquals(&c.in, &c.out));
    }
  }

  // No bounds: empty, unchanged the first time; the sphere wins over the box; clamped to the grid.
  TestWorld_c world(16, 16, 16);
  world.Init(4, 2, 4);
  TestObject_c object(&m_Class);
  EXPECT_FALSE(object.UpdateTileRange(&world));
  object.SetBox(BoundingBox_t(D3DXVECTOR4(4, 0, 4, 1), D3DXVECTOR4(32, 1, 17, 1)));
  EXPECT_TRUE(object.UpdateTileRange(&world));
  // With tiles of 16 units, x from 4 to 32 gives tiles 0 to 1: an upper edge exactly on a tile
  // border does not take in the next tile. z from 4 to 17 reaches tile 1.
  TileRange_t boxRange = Range(0, 1, 0, 0, 0, 1);
  EXPECT_TRUE(TileRangeEquals(&object.m_TileRange, &boxRange));
  // The return value reports a change of range, so the same box a second time gives false.
  EXPECT_FALSE(object.UpdateTileRange(&world));
  BoundingSphere_t sphere(D3DXVECTOR4(-3, 0, 50, 1), 2);
  object.m_pSphere = &sphere;
  EXPECT_TRUE(object.UpdateTileRange(&world));
  // z from 48 to 52 lies in tile 3; x from -5 to -1 is off the low edge and still lands in tile 0.
  TileRange_t sphereRange = Range(0, 0, 0, 0, 3, 3);
  EXPECT_TRUE(TileRangeEquals(&object.m_TileRange, &sphereRange));
  // The sphere is declared after the object and dies first, so the pointer must not outlive this
  // test's use of it. Going from a filled range to an empty one counts as a change.
  object.m_pSphere = nullptr;
  object.m_pBox = nullptr;
  EXPECT_TRUE(object.UpdateTileRange(&world));
  EXPECT_TRUE(object.m_TileRange.m_bEmpty);
}

TEST_F(SceneObjectTest, UpdateArrayUpdatesOncePerFrameByFlagsAndTimeStep) {
  TestObject_c plain(&m_Class), always(&m_Class), skipped(&m_Class);
  always.m_uFlags |= SCENE_OBJECT_ALWAYS_UPDATED;
  // Both flags are set to show that the one forbidding updates wins.
  skipped.m_uFlags |= SCENE_OBJECT_NOT_UPDATED | SCENE_OBJECT_ALWAYS_UPDATED;
  SceneObject_c* objects[] = {&plain, nullptr, &always, &skipped, &plain};

  m_Class.UpdateArray(0.0, objects, 5);
  EXPECT_TRUE(plain.m_Updates.empty());
  ASSERT_EQ(always.m_Updates.size(), 1u);
  EXPECT_TRUE(skipped.m_Updates.empty());

  // Same frame, a real time step: the plain object (not stamped by the zero step) is updated
  // once although listed twice; the other is not updated again.
  m_Class.UpdateArray(0.02, objects, 5);
  EXPECT_EQ(plain.m_Updates, std::vector<double>{0.02});
  EXPECT_EQ(always.m_Updates.size(), 1u);
  // The stamp holding the current counter is what makes the second listing of the same object a
  // no-op.
  EXPECT_EQ(plain.m_uFrameStamp, SceneGetUpdateCounter());
}

TEST_F(SceneObjectTest, UpdateListSurvivesSelfRemovalAndEndsAtADeletedNeighbour) {
  TesselWorld_c world(4, 4);
  auto* first = new TestObject_c(&m_Class, &m_iDestroyed);
  auto* second = new TestObject_c(&m_Class, &m_iDestroyed);
  auto* third = new TestObject_c(&m_Class, &m_iDestroyed);
  // AddObject puts each object at the head of its class list, hence the reverse order.
  world.AddObject(third);
  world.AddObject(second);
  world.AddObject(first);  // the list: first, second, third

  // The first removes itself; its removal drops the last reference but the walk holds one.
  first->m_OnListUpdate = [&](TestObject_c* self) {
    world.DeleteObject(self);
    EXPECT_EQ(m_iDestroyed, 0);
  };
  m_Class.UpdateList(0.1, world.m_apClassLists[3]);
  EXPECT_EQ(m_iDestroyed, 1);
  EXPECT_EQ(second->m_iListUpdates, 1);
  EXPECT_EQ(third->m_iListUpdates, 1);

  // The second deletes the third, its next: the third is destroyed when the walk lets it go,
  // and the walk ends there.
  second->m_OnListUpdate = [&](TestObject_c*) { world.DeleteObject(third); };
  m_Class.UpdateList(0.1, world.m_apClassLists[3]);
  EXPECT_EQ(m_iDestroyed, 2);
  EXPECT_EQ(world.m_apClassLists[3], static_cast<QLink_T<0>*>(second));
  // The callback must go before the next walk, since it captures the third object, which no longer
  // exists.
  second->m_OnListUpdate = nullptr;
  m_Class.UpdateList(0.1, world.m_apClassLists[3]);
  EXPECT_EQ(second->m_iListUpdates, 3);
  world.DeleteObject(second);
  EXPECT_EQ(m_iDestroyed, 3);
}

TEST_F(SceneObjectTest, OwnLightMovesOnceProxyAndEmittersEveryTime) {
  RecordingWorld_c world(8, 8);
  RecordingColWorld_c colWorld;
  g_pTesselWorld = &world;
  g_pCurrentColWorld = &colWorld;

  auto* object = new TestObject_c(&m_Class);
  object->SetBox(BoundingBox_t(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(2, 4, 6, 1)));
  auto* light = new SceneLight_c(D3DXVECTOR4(0, 0, 0, 1), 3.0f);
  object->SetLight(light);  // the creator's reference goes to the world
  auto* proxy = new TestProxy_c;
  object->m_pCollisionProxy = proxy;
  TestEmitter_c follower(&m_Class), fixed(&m_Class), boxed(&m_Class);
  fixed.m_bFixed = true;
  boxed.m_bBoxRelative = true;
  boxed.m_vOffset = D3DXVECTOR4(1, -1, 0.5f, 0);
  for (TestEmitter_c* emitter : {&follower, &fixed, &boxed})
    ASSERT_NE(SceneAttachNodeTake(object, emitter), nullptr);
  // SetLight has already moved the light in the world, so the log is emptied to count only what
  // follows.
  world.m_Moved.clear();

  const D3DXMATRIX place = Translation(10, 0, 20);
  object->SetTransform(place);
  // Repeating the same matrix separates the two behaviours: the light is moved in the world once,
  // the proxy and the following emitters are told both times.
  object->SetTransform(place);
  EXPECT_EQ(light->GetTransform(), place);
  EXPECT_EQ(light->m_Sphere.centre, D3DXVECTOR4(10, 0, 20, 1));
  EXPECT_EQ(world.Count(world.m_Moved, light), 1);
  EXPECT_EQ(proxy->m_iTransformChanges, 2);
  EXPECT_EQ(colWorld.m_Moved.size(), 2u);
  EXPECT_EQ(follower.GetTransform(), place);
  EXPECT_EQ(follower.m_iPlacements, 2);
  EXPECT_EQ(world.Count(world.m_Moved, &follower), 2);
  EXPECT_EQ(fixed.m_iPlacements, 0);
  EXPECT_EQ(world.Count(world.m_Moved, &fixed), 0);
  // Box-relative: centre (1, 2, 3) plus half extents (1, 2, 3) times the offset.
  EXPECT_EQ(boxed.GetTransform(), Translation(2, 0, 4.5f));

  // An inverted box: the box-relative emitter stays, but is updated in the world all the same.
  object->SetBox(BoundingBox_t());
  object->SetTransform(Translation(1, 1, 1));
  EXPECT_EQ(boxed.m_iPlacements, 2);
  EXPECT_EQ(world.Count(world.m_Moved, &boxed), 3);

  // Teardown: the proxy leaves the collision world, the light the scene world, the nodes the
  // emitters.
  const int freeNodes = SceneAttachPoolFreeCount();
  // This drops the last reference. Both global worlds must still be set, as the teardown reports
  // to them; the light is afterwards only compared by address.
  object->Release();
  EXPECT_EQ(colWorld.m_Removed, std::vector<SceneObject_c*>{proxy});
  EXPECT_EQ(world.Count(world.m_Deleted, light), 1);
  // Each of the three attached emitters held one pool node.
  EXPECT_EQ(SceneAttachPoolFreeCount(), freeNodes + 3);
  EXPECT_EQ(follower.m_pAttachments, nullptr);
}

TEST_F(SceneObjectTest, SetLightReplacesAndPlacesTheLightInTheWorld) {
  RecordingWorld_c world(8, 8);
  g_pTesselWorld = &world;
  TestObject_c object(&m_Class);
  object.PlaceAt(D3DXVECTOR4(40, 0, 40, 1));

  // A light made elsewhere comes to the object's place and is filed there.
  auto* first = new SceneLight_c(D3DXVECTOR4(0, 0, 0, 1), 3.0f);
  object.SetLight(first);
  EXPECT_EQ(first->GetRefCount(), 2u);  // the world's and the object's
  EXPECT_EQ(world.Count(world.m_Added, first), 1);
  EXPECT_EQ(first->m_Sphere.centre, D3DXVECTOR4(40, 0, 40, 1));
  EXPECT_EQ(world.Count(world.m_Moved, first), 1);
  EXPECT_FALSE(first->m_TileRange.m_bEmpty);
  // The sphere spans x from 37 to 43, and 37 / 16 falls in tile 2.
  EXPECT_EQ(first->m_TileRange.m_iMinX, 2);

  // Setting it again keeps it; another replaces it, the first going out of the world.
  first->AddRef();
  object.SetLight(first);
  EXPECT_EQ(first->GetRefCount(), 3u);
  auto* second = new SceneLight_c(D3DXVECTOR4(0, 0, 0, 1), 1.0f);
  object.SetLight(second);
  EXPECT_NE(first->m_uFlags & SCENE_OBJECT_REMOVED, 0u);
  EXPECT_EQ(first->GetRefCount(), 1u);
  first->Release();
  EXPECT_EQ(second->GetRefCount(), 2u);
  object.SetLight(nullptr);
  EXPECT_EQ(object.m_pOwnLight, nullptr);
}

TEST_F(SceneObjectTest, RenderFlagsAreMirroredIntoTheProxy) {
  // Static because a lambda that captures nothing is needed to convert to the plain function
  // pointer, so it cannot reach ordinary locals.
  static SceneObject_c* s_pProxy = nullptr;
  static uint32_t s_uFlags = 0;
  g_pfnColProxySetFlags = [](SceneObject_c* proxy, uint32_t flags) {
    s_pProxy = proxy;
    s_uFlags = flags;
  };
  TestObject_c object(&m_Class);
  object.SetRenderFlags(0x401);
  // Without a proxy the hook is not called at all.
  EXPECT_EQ(s_pProxy, nullptr);
  TestProxy_c proxy;
  object.m_pCollisionProxy = &proxy;
  object.SetRenderFlags(0x402);
  uint32_t flags = 0;
  object.GetRenderFlags(&flags);
  EXPECT_EQ(flags, 0x402u);
  EXPECT_EQ(s_pProxy, &proxy);
  EXPECT_EQ(s_uFlags, 0x402u);
  // The proxy is destroyed before the object, so it is unhooked first; the global hook is cleared
  // so that later tests do not call into this one.
  object.m_pCollisionProxy = nullptr;
  g_pfnColProxySetFlags = nullptr;
}
