// GameCameraTest.cpp -- the game's camera views and tracks over the scene's phases: the controls
// and the play screen taken and given back, the fades and cinema bars of each mode, a view skipped
// with Escape, a pausing track whose pause is refused, and the end event fired once.
#include <gtest/gtest.h>

#include <string>

#include "HXWorld/ScreenFade.h"
#include "level/GameCamera.h"
#include "level/LevelLinks.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraView.h"
#include "scene/SceneCamera.h"
#include "tests/scene/CameraTestSupport.h"

namespace {

// Every replaced link that changes something adds a word and a space here. Comparing the whole
// string checks which links the cameras called, how often and in what order, so an extra or
// swapped call fails a test.
std::string g_Trace;
// What the pause link returns. Setting it to false plays a game that refuses to pause.
bool g_bPauseAnswer = true;
// How many input blocks are raised, in place of the game's own count. The cameras can read it back
// through m_pfnInputBlockCount.
int32_t g_iBlocks = 0;

// Runs cameras without a game: SetUp swaps the level links for lambdas that write to g_Trace, and
// the tests drive the cameras frame by frame with Run and RunTo. Cameras, fades and links are
// global state, so they are reset or restored around each test.
class GameCameraTest : public testing::Test {
 protected:
  void SetUp() override {
    CameraClearAll();
    CameraFreezeReset();
    ScreenFadeReset();
    m_pClass = new SceneObjectClass_Camera_c(m_Registry.NextIndex(), &m_Registry);
    // Saved before the links below are replaced, since TearDown puts this copy back.
    m_Saved = g_LevelLinks;
    g_Trace.clear();
    g_bPauseAnswer = true;
    g_iBlocks = 0;
    g_LevelLinks.m_pfnGamePause = [](bool pause, const char* reason) {
      g_Trace += std::string(pause ? "pause(" : "release(") + reason + ") ";
      return g_bPauseAnswer;
    };
    g_LevelLinks.m_pfnSetInputBlock = [](bool raise) {
      // Lowering with nothing raised is ignored and leaves no trace, so a "block-" in the trace
      // always answers an earlier "block+".
      if (!raise && g_iBlocks == 0) return;
      g_iBlocks += raise ? 1 : -1;
      g_Trace += raise ? "block+ " : "block- ";
    };
    g_LevelLinks.m_pfnInputBlockCount = [] { return g_iBlocks; };
    g_LevelLinks.m_pfnSetControlsSequence = [](bool on) { g_Trace += on ? "controls+ " : "controls- "; };
    g_LevelLinks.m_pfnPlayScreenSequenceBegin = [] { g_Trace += "screen-hide "; };
    g_LevelLinks.m_pfnPlayScreenSequenceEnd = [] { g_Trace += "screen-back "; };
  }
  void TearDown() override {
    g_LevelLinks = m_Saved;
    g_bGameCameraSequence = false;
    ScreenFadeReset();
    m_Registry.Clear();
    CameraTrackFreeAll();
  }
  static CameraView_t View() {
    CameraView_t view;
    CameraViewReset(&view);
    return view;
  }
  // Frames of 0.1 s with the fades moved on, until the camera is idle (at most n).
  static void Run(SceneCamera_c* camera, int n = 200) {
    // The limit of 200 frames, or 20 seconds, keeps a camera that does not finish from hanging the
    // test. The fades move after the camera, so a fade started in a frame already advances in that
    // frame.
    for (int i = 0; i < n && camera->GetState() != SCENE_CAMERA_IDLE; ++i) {
      camera->UpdateInList(0.1);
      ScreenFadeUpdate(0.1);
    }
  }
  // Frames until the camera enters the state.
  static void RunTo(SceneCamera_c* camera, int32_t state, int n = 200) {
    // The state is tested before each step, so the loop stops in the first frame of the wanted
    // state, and no frame runs if the camera is already there.
    for (int i = 0; i < n && camera->GetState() != state; ++i) {
      camera->UpdateInList(0.1);
      ScreenFadeUpdate(0.1);
    }
  }

  ObjectClassRegistrator_c m_Registry;
  SceneObjectClass_Camera_c* m_pClass = nullptr;
  LevelLinks_t m_Saved = {};
};

TEST_F(GameCameraTest, AViewTakesTheControlsAndTheScreenShowsTheBarsAndGivesAllBack) {
  auto* view = new hxCameraView_c("gate", View(), 2.0f, SCENE_CAMERA_SINGLE);
  std::strcpy(view->m_szEndEvent, "gate_seen");
  ASSERT_TRUE(view->Activate());
  EXPECT_EQ(g_Trace, "block+ screen-hide ") << "a view leaves the controls' flag and the pause alone";
  EXPECT_TRUE(g_bGameCameraSequence);
  RunTo(view, SCENE_CAMERA_FADE_IN);
  EXPECT_GT(ScreenFadeGetOpacity(), 0.5f) << "the game view fades out to black";
  RunTo(view, SCENE_CAMERA_PLAYING);
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), kCameraCinemaBars);
  EXPECT_FLOAT_EQ(ScreenFadeGetOpacity(), 0.0f) << "clear while the shot shows";
  Run(view);
  // The controls come back before the play screen does, and each is given back once.
  EXPECT_EQ(g_Trace, "block+ screen-hide block- screen-back ");
  EXPECT_FALSE(g_bGameCameraSequence);
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), 0.0f);
  // The test sees the event as fired by its name being emptied, which is also what keeps the
  // second run from firing it again.
  EXPECT_EQ(view->m_szEndEvent[0], 0) << "the end event is fired once and forgotten";
  // Run again: the controls are taken and given back again, and no event is left to fire.
  g_Trace.clear();
  ASSERT_TRUE(view->Activate());
  Run(view);
  EXPECT_EQ(g_Trace, "block+ screen-hide block- screen-back ");
  view->Release();
}

TEST_F(GameCameraTest, AMiddleViewChangesNeitherControlsNorBarsButStillFadesAndFires) {
  auto* view = new hxCameraView_c("middle", View(), 2.0f, SCENE_CAMERA_MIDDLE);
  std::strcpy(view->m_szEndEvent, "middle_done");
  view->m_afFade[0] = 0.75f;  // the shot's fade-in target
  ASSERT_TRUE(view->Activate());
  RunTo(view, SCENE_CAMERA_PLAYING);
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), 0.0f);
  // During the shot the opacity rests at the fade-in target, here 0.75, where the view with
  // untouched targets was fully clear.
  EXPECT_FLOAT_EQ(ScreenFadeGetOpacity(), 0.75f);
  Run(view);
  // An empty trace means that not one of the replaced links was called with an effect.
  EXPECT_EQ(g_Trace, "");
  EXPECT_EQ(view->m_szEndEvent[0], 0);
  view->Release();
}

TEST_F(GameCameraTest, EscapeSkipsARunningViewToTheEndTargetAndGivesTheControlsBack) {
  test::CameraPipeInput input;
  // Twenty seconds is far longer than the few frames run here, so a camera that goes idle was
  // skipped and did not simply end.
  auto* view = new hxCameraView_c("skip", View(), 20.0f, SCENE_CAMERA_SINGLE);
  view->m_afFade[2] = 0.25f;  // the end target
  ASSERT_TRUE(view->Activate());
  RunTo(view, SCENE_CAMERA_PLAYING);
  // The key going down changes nothing. The skip comes with its release, so the test needs one
  // frame for each.
  input.Frame(0, 0, 0, 0, {1});  // Escape down: not yet
  view->UpdateInList(0.1);
  EXPECT_EQ(view->GetState(), SCENE_CAMERA_PLAYING);
  input.Frame(0, 0, 0, 0);  // Escape released
  view->UpdateInList(0.1);
  EXPECT_EQ(view->GetState(), SCENE_CAMERA_IDLE);
  // No ScreenFadeUpdate ran after the skip, so the opacity was set directly and not reached by
  // fading.
  EXPECT_FLOAT_EQ(ScreenFadeGetOpacity(), 0.25f) << "at the end target at once";
  EXPECT_EQ(g_Trace, "block+ screen-hide block- screen-back ");
  // A mouse button skips too.
  g_Trace.clear();
  ASSERT_TRUE(view->Activate());
  RunTo(view, SCENE_CAMERA_PLAYING);
  // Unlike Escape, the button skips in the frame in which it is pressed.
  input.Frame(0, 0, 0, 1);
  view->UpdateInList(0.1);
  EXPECT_EQ(view->GetState(), SCENE_CAMERA_IDLE);
  view->Release();
}

// The trace is not cleared between the two views, so the final string covers the chain as a whole:
// one taking by the leading view and one giving back by the trailing view, with nothing in
// between.
TEST_F(GameCameraTest, ChainedModesTakeTheControlsAtTheFirstAndGiveThemBackAtTheLast) {
  auto* first = new hxCameraView_c("first", View(), 1.0f, SCENE_CAMERA_LEADING);
  auto* last = new hxCameraView_c("last", View(), 1.0f, SCENE_CAMERA_TRAILING);
  ASSERT_TRUE(first->Activate());
  Run(first);
  EXPECT_EQ(g_Trace, "block+ screen-hide ") << "the leading view keeps them for the next";
  ASSERT_TRUE(last->Activate());
  Run(last);
  EXPECT_EQ(g_Trace, "block+ screen-hide block- screen-back ");
  first->Release();
  last->Release();
}

TEST_F(GameCameraTest, APausingTrackPausesFirstAndARefusedPauseTakesNoControls) {
  {
    auto* track = new hxCameraTrack_c("flight", "none.ct", SCENE_CAMERA_SINGLE);
    track->m_bPauseGame = true;
    ASSERT_TRUE(track->Activate());
    // The pause is asked for before the block is raised, so that a refusal can still stop the
    // controls from being taken. A track also switches the controls' flag, which a view does not.
    EXPECT_EQ(g_Trace, "controls+ pause(hxCameraTrack_c::GameFadeOutStart) block+ screen-hide ");
    g_Trace.clear();
    Run(track);
    // The pause is released first, then the block and the controls' flag, and the play screen
    // returns last.
    EXPECT_EQ(g_Trace, "release(hxCameraTrack_c::GameFadeInEnd) block- controls- screen-back ");
    track->Release();  // no world to leave
  }
  g_Trace.clear();
  g_bPauseAnswer = false;
  auto* track = new hxCameraTrack_c("refused", "none.ct", SCENE_CAMERA_SINGLE);
  track->m_bPauseGame = true;
  track->m_bCinemaBars = false;
  ASSERT_TRUE(track->Activate());
  // By the fade-in the track has had its answer about the pause, so a block would already show in
  // the count.
  RunTo(track, SCENE_CAMERA_FADE_IN);
  EXPECT_EQ(g_iBlocks, 0) << "a refused pause leaves the controls";
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), 0.0f) << "no cinema bars";
  Run(track);
  EXPECT_EQ(g_iBlocks, 0) << "never lowered below none";
  track->Release();
}

TEST_F(GameCameraTest, ADestroyedRunningCameraIsStoppedFirst) {
  auto* view = new hxCameraView_c("gone", View(), 5.0f, SCENE_CAMERA_SINGLE);
  ASSERT_TRUE(view->Activate());
  RunTo(view, SCENE_CAMERA_PLAYING);
  // No frame runs after this call, so the controls and the screen must be given back by the
  // release itself.
  view->Release();
  EXPECT_EQ(g_Trace, "block+ screen-hide block- screen-back ");
  EXPECT_FALSE(g_bGameCameraSequence);
}

}  // namespace
