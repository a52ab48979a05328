// SceneFrameTest.cpp -- the per-tick scene update: collection, visibility, class updates and the
// deferred release of what the cameras saw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "scene/SceneFrame.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"
#include "tests/scene/SceneTestSupport.h"

namespace {
// Drives whole scene ticks with hand-built tiles and checks what is collected, told and kept
// alive. A tick has a fixed order: camera records name the visible tiles, SceneUpdate() collects
// their objects and updates the classes, and SceneFrameFlip() ends it. Collected objects stay
// referenced until the second flip or a flush, so the tests read reference counts along with
// g_trace, where + and - mark visibility changes and ~ destruction. Frame time, world pointer,
// callbacks and held references are global, so the fixture sets or clears them around each test.
std::string g_trace;
int g_destroyed = 0;

class TestObject_c : public SceneObject_c {
 public:
  explicit TestObject_c(char name) : SceneObject_c(nullptr), m_cName(name) {}
  ~TestObject_c() override {
    ++g_destroyed;
    g_trace += std::string("~") + m_cName;
  }
  void OnVisibilityChanged(bool visible) override { g_trace += std::string(visible ? "+" : "-") + m_cName; }
  void OnTransformChanged() override {}
  char m_cName;
};

class TestClass_c : public SceneObjectClass_c {
 public:
  // The index is the number TestTile uses to pick a tile's list, so the two must agree. The flags
  // can still be changed by a test before a tick.
  TestClass_c(int index, uint32_t flags) : SceneObjectClass_c("test", index, &g_SceneObjectClasses) {
    m_uFlags = flags;
  }
  void UpdateArray(double timeStep, SceneObject_c** objects, int count) override {
    m_ArraySteps.push_back(timeStep);
    m_iLastCount = count;
  }
  void UpdateList(double timeStep, QLink_T<0>* first) override {
    ++m_iListCalls;
    m_pLastList = first;
  }
  std::vector<double> m_ArraySteps;
  int m_iLastCount = 0;
  int m_iListCalls = 0;
  QLink_T<0>* m_pLastList = nullptr;
};

// A tile with one entry per object, all of one class, in the order given.
struct TestTile {
  SceneTile_c m_Tile{0, 0, 0};
  std::vector<SceneTileEntry_t> m_Entries;
  // Sizes the vector once, since the tile's list links the entries in place: growing it or copying
  // the tile would leave links to the old place. PushFront puts the newest entry first, so the
  // loop runs backwards: for {a, b} it links b, then a, and the list reads a, b. With no objects
  // the loop body never runs. No reference is taken, so the objects must live as long as the tile
  // is viewed.
  TestTile(int classIndex, std::vector<SceneObject_c*> objects) : m_Entries(objects.size()) {
    for (size_t i = objects.size(); i-- > 0;) {
      m_Entries[i] = {};
      m_Entries[i].m_pObject = objects[i];
      m_Entries[i].m_pTile = &m_Tile;
      m_Entries[i].m_TileLink.PushFront(m_Tile.m_apEntries[classIndex]);
    }
  }
};

int g_preUpdates = 0;
void CountPreUpdate() { ++g_preUpdates; }

class SceneFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    g_trace.clear();
    g_destroyed = 0;
    g_preUpdates = 0;
    g_pSceneWorld = &m_World;
    SceneSetFrameTime(0.02, false);
  }
  void TearDown() override {
    // Comes first, while the world and the fixture's classes still exist: it drops the references
    // kept from the last ticks, and objects the test has already released are destroyed here.
    DeferredReleaseFlush();
    g_pSceneWorld = nullptr;
    g_ScenePreUpdateCallbacks.Clear();
  }
  // One tick: the view sees the given tiles, then the update and the end of tick.
  void Tick(std::vector<TestTile*> tiles, bool paused = false) {
    SceneCameraInfo_t* camera = SceneCameraInfoAdd();
    for (TestTile* tile : tiles) camera->AddTile(&tile->m_Tile);
    SceneUpdate(paused, 0xFFFFFFFFu);
    SceneFrameFlip();
  }

  TestClass_c m_Tracked{3, SCENE_CLASS_TRACKED};
  TestClass_c m_Untracked{5, 0};
  scenetest::TestWorld_c m_World{16, 16, 16};
};
}  // namespace

TEST_F(SceneFrameTest, FrameTimeClamp) {
  SceneSetFrameTime(0.05, true);
  EXPECT_DOUBLE_EQ(g_SceneFrameTime, 1.0 / 30.0);
  SceneSetFrameTime(0.05, false);
  EXPECT_DOUBLE_EQ(g_SceneFrameTime, 0.05);
  SceneSetFrameTime(0.01, true);
  EXPECT_DOUBLE_EQ(g_SceneFrameTime, 0.01);
}

TEST_F(SceneFrameTest, ZeroTimeStepDoesNothingAtAll) {
  g_ScenePreUpdateCallbacks.Add(CountPreUpdate);
  auto* a = new TestObject_c('a');
  TestTile tile(3, {a});
  uint32_t counter = SceneGetUpdateCounter();
  SceneSetFrameTime(0.0, false);
  Tick({&tile});
  EXPECT_EQ(g_preUpdates, 0);
  EXPECT_EQ(SceneGetUpdateCounter(), counter);
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(m_Tracked.m_iListCalls, 0);
  EXPECT_EQ(g_trace, "");
  a->Release();
}

TEST_F(SceneFrameTest, EnteringAndLeavingViewAreToldOnce) {
  auto* a = new TestObject_c('a');
  auto* b = new TestObject_c('b');
  // The class list belongs to the world and is independent of the tiles; UpdateList() is given its
  // head, here a.
  a->QLink_T<0>::PushFront(m_World.m_apClassLists[3]);
  TestTile both(3, {a, b}), onlyB(3, {b}), empty(3, {});
  Tick({&both});
  EXPECT_EQ(g_trace, "+a+b");
  Tick({&both, &both});
  Tick({&onlyB});
  EXPECT_EQ(g_trace, "+a+b-a");
  Tick({&empty});
  EXPECT_EQ(g_trace, "+a+b-a-b");
  Tick({&both});
  EXPECT_EQ(g_trace, "+a+b-a-b+a+b");
  EXPECT_EQ(m_Tracked.m_iListCalls, 5);
  EXPECT_EQ(m_Tracked.m_pLastList, m_World.m_apClassLists[3]);
  EXPECT_EQ(SceneObjectFromClassLink(m_Tracked.m_pLastList), a);
  a->QLink_T<0>::Unlink();
  a->Release();
  b->Release();
}

TEST_F(SceneFrameTest, ObjectSeenThroughManyTilesAndCamerasIsCollectedOnce) {
  auto* a = new TestObject_c('a');
  TestTile first(3, {a}), second(3, {a});
  SceneCameraInfo_t* left = SceneCameraInfoAdd();
  SceneCameraInfo_t* right = SceneCameraInfoAdd();
  left->AddTile(&first.m_Tile);
  left->AddTile(nullptr);
  right->AddTile(&first.m_Tile);
  right->AddTile(&second.m_Tile);
  SceneUpdate(false, 0xFFFFFFFFu);
  EXPECT_EQ(SceneGetCollectedCount(SceneGetBufferIndex(), 3), 1);
  EXPECT_EQ(a->GetRefCount(), 2u);
  EXPECT_EQ(m_Tracked.m_iLastCount, 1);
  SceneFrameFlip();
  // The first flip only turns the current half into the previous one; the second releases it.
  SceneFrameFlip();
  EXPECT_EQ(a->GetRefCount(), 1u);
  a->Release();
}

TEST_F(SceneFrameTest, NinthCameraRecordIsTheLastOne) {
  SceneCameraInfo_t* records[8];
  for (auto& record : records) record = SceneCameraInfoAdd();
  // When all are taken, the call hands back the eighth record instead of null, so a ninth view
  // shares it with the eighth.
  EXPECT_EQ(SceneCameraInfoAdd(), records[7]);
  EXPECT_EQ(SceneGetCameraInfoCount(), 8);
  SceneFrameFlip();
  EXPECT_EQ(SceneGetCameraInfoCount(), 0);
  // Slots are free again, lowest first.
  EXPECT_EQ(SceneCameraInfoAdd(), records[0]);
}

TEST_F(SceneFrameTest, LeftOutObjectsAreNeverCollectedHeldOrTold) {
  auto* a = new TestObject_c('a');
  a->m_uFlags |= SCENE_OBJECT_NOT_COLLECTED;
  TestTile tile(3, {a});
  Tick({&tile});
  Tick({&tile});
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(g_trace, "");
  // With no object collected for the class, UpdateArray() isn't called at all, not even with a
  // count of 0.
  EXPECT_TRUE(m_Tracked.m_ArraySteps.empty());
  a->Release();
}

TEST_F(SceneFrameTest, PausedClassesFollowTheirFlags) {
  // The class at 4 has only the skip flag for its list, so that list rests during a pause. In the
  // class at 6 the run flag wins over the skip flag beside it. m_Tracked sets neither, and its
  // list runs.
  TestClass_c alsoPaused{4, SCENE_CLASS_TRACKED | SCENE_CLASS_TRACKED_PAUSED | SCENE_CLASS_LIST_SKIP_PAUSED};
  TestClass_c listWhilePaused{6, SCENE_CLASS_LIST_SKIP_PAUSED | SCENE_CLASS_LIST_RUN_PAUSED};
  auto* a = new TestObject_c('a');
  auto* b = new TestObject_c('b');
  TestTile tracked(3, {a});
  TestTile paused(4, {b});
  Tick({&tracked, &paused}, true);
  // The tracked class without the paused flag: no array update, nothing told.
  EXPECT_TRUE(m_Tracked.m_ArraySteps.empty());
  EXPECT_EQ(m_Tracked.m_iListCalls, 1);
  // The class tracked while paused: told, and updated with a time step of 0.
  EXPECT_EQ(g_trace, "+b");
  ASSERT_EQ(alsoPaused.m_ArraySteps.size(), 1u);
  EXPECT_EQ(alsoPaused.m_ArraySteps[0], 0.0);
  EXPECT_EQ(alsoPaused.m_iListCalls, 0);
  EXPECT_EQ(listWhilePaused.m_iListCalls, 1);

  Tick({&tracked, &paused}, false);
  ASSERT_EQ(m_Tracked.m_ArraySteps.size(), 1u);
  EXPECT_DOUBLE_EQ(m_Tracked.m_ArraySteps[0], 0.02);
  // b was already told during the pause; a is told only now, as the paused tick passed over its
  // class.
  EXPECT_EQ(g_trace, "+b+a");
  EXPECT_EQ(alsoPaused.m_iListCalls, 1);
  // The two local classes end before TearDown() runs, so the held references go here.
  DeferredReleaseFlush();
  a->Release();
  b->Release();
}

TEST_F(SceneFrameTest, VisibleObjectOutlivesItsOwnerByOneTick) {
  auto* a = new TestObject_c('a');
  TestTile tile(3, {a});
  TestTile empty(3, {});
  // Tick n: collected, and its owner lets it go during the tick.
  SceneCameraInfoAdd()->AddTile(&tile.m_Tile);
  SceneUpdate(false, 0xFFFFFFFFu);
  // The owner's reference goes while the collection still holds one, which lets the next tick tell
  // the object that it left the view.
  a->Release();
  SceneFrameFlip();
  EXPECT_EQ(g_destroyed, 0);
  // Tick n+1: still alive through it, destroyed by the flip at its end.
  SceneCameraInfoAdd()->AddTile(&empty.m_Tile);
  SceneUpdate(false, 0xFFFFFFFFu);
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(g_trace, "+a-a");
  SceneFrameFlip();
  EXPECT_EQ(g_destroyed, 1);
  // Never twice, whatever follows.
  Tick({&empty});
  DeferredReleaseFlush();
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(SceneFrameTest, FlushReleasesBothHalves) {
  auto* a = new TestObject_c('a');
  auto* b = new TestObject_c('b');
  TestTile first(3, {a}), second(5, {b});
  Tick({&first});
  SceneCameraInfoAdd()->AddTile(&second.m_Tile);
  // Tick() ended with a flip and this update has none after it, so a is in the previous half and b
  // in the current one when the flush comes.
  SceneUpdate(false, 0xFFFFFFFFu);
  EXPECT_EQ(a->GetRefCount(), 2u);
  EXPECT_EQ(b->GetRefCount(), 2u);
  // The untracked class's objects are held and updated but not told; a left the view.
  EXPECT_EQ(m_Untracked.m_iLastCount, 1);
  EXPECT_EQ(g_trace, "+a-a");
  DeferredReleaseFlush();
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(b->GetRefCount(), 1u);
  EXPECT_EQ(SceneGetCameraInfoCount(), 0);
  a->Release();
  b->Release();
}

TEST_F(SceneFrameTest, RepeatedNotificationsFollowTheRequestFlags) {
  m_Tracked.m_uFlags |= SCENE_CLASS_REPEAT_NOTIFY;
  auto* a = new TestObject_c('a');
  TestTile tile(3, {a});
  Tick({&tile});
  EXPECT_EQ(g_trace, "+a");
  // One request leads to two more notices: the first moves it to the previous flag, the second
  // uses that up, and then it is quiet.
  a->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
  Tick({&tile});  // 16 set, 32 clear: told again; 32 takes 16, 16 cleared
  EXPECT_EQ(g_trace, "+a+a");
  EXPECT_EQ(a->m_uFlags & (SCENE_OBJECT_NOTIFY_NOW | SCENE_OBJECT_NOTIFY_PREVIOUS),
            SCENE_OBJECT_NOTIFY_PREVIOUS);
  Tick({&tile});  // 16 clear, 32 set: told once more
  EXPECT_EQ(g_trace, "+a+a+a");
  Tick({&tile});
  EXPECT_EQ(g_trace, "+a+a+a");
  a->Release();
}

TEST_F(SceneFrameTest, CollectionStopsAt1024ObjectsPerClass) {
  std::vector<SceneObject_c*> objects;
  for (int i = 0; i < 1030; ++i) objects.push_back(new TestObject_c('x'));
  TestTile tile(3, objects);
  SceneCameraInfoAdd()->AddTile(&tile.m_Tile);
  SceneUpdate(false, 0xFFFFFFFFu);
  EXPECT_EQ(SceneGetCollectedCount(SceneGetBufferIndex(), 3), 1024);
  // TestTile keeps the given order, so the objects left out are the last six, 1024 to 1029, and
  // they get no second reference.
  EXPECT_EQ(objects[1029]->GetRefCount(), 1u);
  // After this each object has one reference left, so the loop below destroys all 1030 and the
  // count can be checked at once.
  DeferredReleaseFlush();
  for (SceneObject_c* object : objects) object->Release();
  EXPECT_EQ(g_destroyed, 1030);
}
