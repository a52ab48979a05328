// SceneCameraTest.cpp -- scene cameras: the states of each play mode, the frame record taken and
// given back, gentle and immediate stops, names, and a track seen through a bound object.
#include <gtest/gtest.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Report.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneCamera.h"
#include "scene/SceneCameraState.h"
#include "tests/TestSupport.h"

namespace {

// Drives scene cameras frame by frame through UpdateInList() and checks their states, the order of
// their hooks and who holds the shared view record. RecordingView_c appends a word to a caller's
// string at each hook, so a whole activation can be compared as one text. An activation runs
// through numbered states back to idle, which is 0, and the record is taken in an update, not in
// Activate(). The fixture gathers warnings in g_Warnings and resets the global camera state before
// each test.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// A fixed shot that writes down every hook and state change.
class RecordingView_c : public SceneCameraView_c {
 public:
  RecordingView_c(const char* name, int32_t mode, std::string* trace)
      : SceneCameraView_c(name, View(), 3.0f, 1.0, mode), m_pTrace(trace) {}
  static CameraView_t View() {
    CameraView_t view;
    CameraViewReset(&view);
    // The shift of 5 along z lands in _43, the mark by which EachModeRunsItsPhases knows this shot
    // from another view.
    D3DXMatrixTranslation(&view.m_View, 0, 0, 5);
    return view;
  }
  void SceneFadeInStart(double) override { *m_pTrace += "in "; }
  void SceneFadeOutStart(double) override { *m_pTrace += "out "; }
  void Aborted() override { *m_pTrace += "aborted "; }
  void GameFadeInStart(double) override { *m_pTrace += "game-in "; }
  void GameFadeInEnd() override { *m_pTrace += "end "; }
  void GameFadeOutStart(double) override { *m_pTrace += "game-out "; }
  std::string* m_pTrace;
};

class SceneCameraTest : public testing::Test {
 protected:
  void SetUp() override {
    CameraClearAll();
    CameraFreezeReset();
    m_pClass = new SceneObjectClass_Camera_c(m_Registry.NextIndex(), &m_Registry);
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    m_Registry.Clear();
    CameraTrackFreeAll();
    FileSystemClear();
  }
  // Runs frames of dt until the camera is idle again (at most n), noting each state it enters.
  static std::vector<int> Run(SceneCamera_c* camera, double dt, int n = 100) {
    // The state at the call comes first, so a run begun midway starts its list there. The limit n
    // ends the loop for a camera that never reaches idle; the caller's comparison then fails
    // instead of the test hanging.
    std::vector<int> states{camera->GetState()};
    for (int i = 0; i < n && camera->GetState() != SCENE_CAMERA_IDLE; ++i) {
      camera->UpdateInList(dt);
      if (camera->GetState() != states.back()) states.push_back(camera->GetState());
    }
    return states;
  }
  ObjectClassRegistrator_c m_Registry;
  SceneObjectClass_Camera_c* m_pClass = nullptr;
};

TEST(SceneCameraModeTest, ModesParseWithoutCase) {
  const std::pair<const char*, int32_t> cases[] = {{"single", 0},  {"TRAILING", 1}, {"Middle", 2},
                                                   {"leading", 3}, {"lead", 0},     {nullptr, 0}};
  for (const auto& [text, mode] : cases)
    EXPECT_EQ(SceneCameraParseMode(text), mode) << (text ? text : "null");
}

TEST_F(SceneCameraTest, EachModeRunsItsPhases) {
  // States 1 to 4 pass in all four modes. Only single and trailing add state 5 and the game's
  // fade-in; only single and leading begin with the game's fade-out. The end hook comes last in
  // each mode, with or without a state 5.
  struct Case {
    int32_t mode;
    std::vector<int> states;
    std::string trace;
  } cases[] = {
      {SCENE_CAMERA_SINGLE, {1, 2, 3, 4, 5, 0}, "game-out in out game-in end "},
      {SCENE_CAMERA_TRAILING, {1, 2, 3, 4, 5, 0}, "in out game-in end "},
      {SCENE_CAMERA_MIDDLE, {1, 2, 3, 4, 0}, "in out end "},
      {SCENE_CAMERA_LEADING, {1, 2, 3, 4, 0}, "game-out in out end "},
  };
  for (const Case& c : cases) {
    std::string trace;
    auto* camera = new RecordingView_c("shot", c.mode, &trace);
    ASSERT_TRUE(camera->Activate());
    EXPECT_FALSE(camera->Activate());
    EXPECT_TRUE(SceneCameraIsAnyActive());
    bool held = false;
    std::vector<int> states{camera->GetState()};
    for (int i = 0; i < 100 && camera->GetState() != SCENE_CAMERA_IDLE; ++i) {
      camera->UpdateInList(0.25);
      // One frame with the shot in force is enough, hence the |=. The pointer and the 5.0 together
      // show that the camera system really uses this view.
      held |= camera->HoldsView() && CameraComputeView() == camera->GetView() &&
              CameraComputeView()->m_View._43 == 5.0f;
      if (camera->GetState() != states.back()) states.push_back(camera->GetState());
    }
    EXPECT_EQ(states, c.states) << c.mode;
    EXPECT_EQ(trace, c.trace) << c.mode;
    EXPECT_TRUE(held) << c.mode;
    EXPECT_FALSE(camera->HoldsView());
    EXPECT_FALSE(SceneCameraIsAnyActive());
    camera->Release();
  }
}

TEST_F(SceneCameraTest, ASecondCameraCannotTakeTheRecordAndRunsItsFadesWithoutAShot) {
  std::string trace1, trace2;
  auto* first = new RecordingView_c("first", SCENE_CAMERA_MIDDLE, &trace1);
  auto* second = new RecordingView_c("second", SCENE_CAMERA_MIDDLE, &trace2);
  ASSERT_TRUE(first->Activate());
  first->UpdateInList(0.0);
  ASSERT_TRUE(first->HoldsView());
  ASSERT_TRUE(second->Activate());
  second->UpdateInList(0.0);
  EXPECT_FALSE(second->HoldsView());
  // Without a shot its states 2 to 4 pass in a frame each.
  EXPECT_EQ(Run(second, 0.01), (std::vector<int>{2, 3, 4, 0}));
  EXPECT_TRUE(first->HoldsView());
  // The immediate stop skips the fade-out, so the trace has no "out", yet the end hook still
  // follows "aborted".
  EXPECT_TRUE(first->Stop(true));
  EXPECT_EQ(trace1, "in aborted end ");
  EXPECT_FALSE(first->HoldsView());
  EXPECT_FALSE(first->Stop(true));     // idle already
  EXPECT_NE(CameraFreeze(), nullptr);  // given back
  first->Release();
  second->Release();
}

TEST_F(SceneCameraTest, AGentleStopHoldsForItsActivationOnly) {
  std::string trace;
  auto* camera = new RecordingView_c("shot", SCENE_CAMERA_MIDDLE, &trace);
  // In the play state it ends the play now.
  ASSERT_TRUE(camera->Activate());
  camera->UpdateInList(0.0);  // 1 -> 2
  camera->UpdateInList(1.0);  // 2 -> 3 with 3 - 1 - 0 = ... the play time
  ASSERT_EQ(camera->GetState(), SCENE_CAMERA_PLAYING);
  EXPECT_GT(camera->m_dTimeLeft, 0.0);
  // While playing, the stop clears the remaining time at once; the fade-out still runs, as the
  // states 3, 4, 0 show.
  EXPECT_TRUE(camera->Stop(false));
  EXPECT_EQ(camera->m_dTimeLeft, 0.0);
  EXPECT_EQ(Run(camera, 0.05), (std::vector<int>{3, 4, 0}));

  // Before the play state it only asks: the play state gets no time.
  ASSERT_TRUE(camera->Activate());
  // The request is made in state 1 and has to survive two state changes until the play time is
  // set.
  EXPECT_TRUE(camera->Stop(false));
  camera->UpdateInList(0.0);
  camera->UpdateInList(1.0);
  ASSERT_EQ(camera->GetState(), SCENE_CAMERA_PLAYING);
  EXPECT_EQ(camera->m_dTimeLeft, 0.0);
  Run(camera, 1.0);

  // The next activation plays whole again.
  ASSERT_TRUE(camera->Activate());
  camera->UpdateInList(0.0);
  camera->UpdateInList(1.0);
  // The play time is back at 1.0, so the request was dropped with the activation it belonged to.
  EXPECT_DOUBLE_EQ(camera->m_dTimeLeft, 3.0 - 2.0);
  camera->Release();
}

TEST_F(SceneCameraTest, NamesAreFoundAndADuplicateNeverUnregistersTheFirst) {
  std::string trace;
  auto* first = new RecordingView_c("shot", 0, &trace);
  auto* duplicate = new RecordingView_c("shot", 0, &trace);
  // The duplicate is built all the same but gets no entry under the name, so its release must
  // leave the first one's entry alone.
  EXPECT_EQ(g_Warnings, (std::vector<std::string>{"Can't add scene camera 'shot'"}));
  EXPECT_EQ(SceneCameraFind("shot"), first);
  duplicate->Release();
  EXPECT_EQ(SceneCameraFind("shot"), first);
  ASSERT_TRUE(first->Activate());
  SceneCameraStopAll(true);
  EXPECT_EQ(first->GetState(), SCENE_CAMERA_IDLE);
  first->Release();
  EXPECT_EQ(SceneCameraFind("shot"), nullptr);
  EXPECT_EQ(SceneCameraFind(nullptr), nullptr);
}

std::jmp_buf g_FatalJump;
std::string g_sFatalText;
// Leaves the fatal error by jumping back to the setjmp in the test, so control never returns to
// the caller. The function that called setjmp must still be running. The text is copied first, as
// it may belong to a call that the jump abandons.
void JumpBack(const char* text) {
  g_sFatalText = text;
  std::longjmp(g_FatalJump, 1);
}

TEST_F(SceneCameraTest, SceneCamerasAreNeverStored) {
  std::string trace;
  auto* camera = new RecordingView_c("shot", 0, &trace);
  SetFatalErrorHook(JumpBack);
  // setjmp gives 0 on the first pass and 1 after the jump. The camera pointer is set before it and
  // not reassigned, so its value survives the jump.
  if (setjmp(g_FatalJump) == 0) {
    camera->GetSerializer();
    ADD_FAILURE() << "stored";
  }
  // A later fatal error would otherwise jump into a test that has ended.
  SetFatalErrorHook(nullptr);
  EXPECT_EQ(g_sFatalText, "SceneCamera_c can't be serialized");
  camera->Release();
}

// A scene object at a place, for binding.
class Marker_c : public SceneSpotlitObject_c {
 public:
  explicit Marker_c(SceneObjectClass_c* objectClass) : SceneSpotlitObject_c(objectClass) {}
};

TEST_F(SceneCameraTest, ABoundTrackIsSeenFromTheBoundObject) {
  // One key at the origin looking along +z.
  std::string bytes;
  auto u32 = [&bytes](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  // The two numbers after the version, 10 and 1, give the duration checked below: one frame at ten
  // a second lasts 0.1.
  u32(kCameraTrackVersion11);
  u32(10);
  u32(1);
  const float key[8] = {0, 0, 0, 1, 0, 0, 0, 1.0f};
  bytes.append(reinterpret_cast<const char*>(key), sizeof(key));
  const std::string root = test::ScratchDir() + "/SceneCameraTrack";
  ASSERT_TRUE(test::WriteFile(root + "/origin.ct", bytes));
  ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));

  auto* camera = new SceneCameraTrack_c("track", "origin", 0.0, SCENE_CAMERA_MIDDLE);
  camera->m_Track.SetLoop(false);
  EXPECT_DOUBLE_EQ(camera->GetDuration(), 0.1);
  auto* marker = new Marker_c(m_pClass);
  marker->PlaceAt(D3DXVECTOR4(10, 0, 0, 1));
  camera->BindObject(marker);
  // D3DX keeps the translation in the fourth row, so _41 is the x of the marker's place.
  EXPECT_EQ(camera->GetTransform()._41, 10.0f);
  ASSERT_TRUE(camera->Activate());
  camera->UpdateInList(0.0);  // takes the view
  ASSERT_TRUE(camera->HoldsView());
  camera->UpdateInList(0.01);  // the first frame of the shot
  const D3DXVECTOR4 eye = CameraViewGetPosition(camera->GetView());
  EXPECT_FLOAT_EQ(eye.x, 10.0f);
  EXPECT_FLOAT_EQ(eye.y, 0.0f);
  D3DXVECTOR4 origin(10, 0, 0, 1), seen;
  D3DXVec4Transform(&seen, &origin, &camera->GetView()->m_View);
  EXPECT_NEAR(seen.x, 0.0f, 1e-5f);  // the view matrix takes the eye to the origin
  EXPECT_NEAR(seen.z, 0.0f, 1e-5f);

  // A bound object removed from its world is let go.
  marker->m_uFlags |= SCENE_OBJECT_REMOVED;
  // The flag is looked at during an update, so the marker has to stay alive until this call has
  // run; its Release() comes after.
  camera->UpdateInList(0.01);
  EXPECT_EQ(camera->m_pBound, nullptr);
  EXPECT_TRUE(camera->Stop(true));
  marker->Release();
  camera->Release();
}

}  // namespace
