// ShowCameraWordsTest.cpp -- the "Show" words of cameras, fades and control: a track camera's
// defaults, modes and flags on a character and at a place, a failed load that leaves the camera
// in the world, the three values of a fade, timed control and watches, a named camera view
// activated, and the camera words' argument errors.
#include "core/CurrentWorld.h"
#include "core/FileSystem.h"
#include "scene/CameraTrack.h"
#include "scene/CameraView.h"
#include "tests/scripting/ShowWordsSupport.h"
#include "tools/CameraTracks.h"

namespace {
using showtest::g_Calls;
using showtest::ShowWordsTest;
using showtest::TrackCamera_c;

// Fixture that puts a real track file on disk, so the camera words go through the actual loading.
// What a word does is read in two ways: from the camera it leaves in the world, found again
// through Made, and from g_Calls, the log of the calls it caused, which tests clear before the
// part they want to check.
class ShowCameraWordsTest : public ShowWordsTest {
 protected:
  void SetUp() override {
    ShowWordsTest::SetUp();
    const std::vector<CameraTrackKey_t> keys = CameraTrackCircle(8, 8, 4, 3, 2);
    // The order matters: the file has to exist before it is registered, and be registered before
    // the prefetch can find it by its bare name.
    ASSERT_TRUE(WriteCameraTrack(m_sMedia + "/flight.ct", 0x10001, 25, keys));
    ASSERT_TRUE(FileRegister((m_sMedia + "/flight.ct").c_str()));
    ASSERT_TRUE(CameraTrackPrefetch("flight.ct"));
    m_pHero = Character(7, "hero", D3DXVECTOR4(1, 0, 1, 1));
    EndedCharacter("ghost");
    ASSERT_TRUE(PlaceTagAdd("tower", D3DXVECTOR4(4, 2, 6, 1)));
  }
  void TearDown() override {
    // The base goes first here, the reverse of SetUp, so the tracks are freed only after the base
    // has taken down what may still use them.
    ShowWordsTest::TearDown();
    CameraTrackFreeAll();
  }
  // The camera the last call made.
  static TrackCamera_c* Made(const char* name = "flight.ct") {
    // Null both when no camera has the name and when the one found is of another class, so callers
    // assert on the result before they use it.
    return dynamic_cast<TrackCamera_c*>(SceneCameraFind(name));
  }
  NPC_c* m_pHero = nullptr;
};

TEST_F(ShowCameraWordsTest, ATrackOnACharacterTakesItsDefaults) {
  EXPECT_SHOW("Show.CameraTrack(hero, 'flight.ct')", "true");
  // The camera gets the track's file name as its own name, which is why Made can look it up by
  // "flight.ct".
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"create flight.ct flight.ct 0"}));
  TrackCamera_c* camera = Made();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->m_iMode, SCENE_CAMERA_SINGLE);
  EXPECT_EQ(camera->m_LookAt, "") << "no look-at name";
  EXPECT_TRUE(camera->m_bFlagsSet);
  EXPECT_FALSE(camera->m_bPause);
  EXPECT_TRUE(camera->m_bBars);
  EXPECT_EQ(camera->m_pBound, m_pHero);
  EXPECT_NE(camera->GetState(), SCENE_CAMERA_IDLE) << "activated";
  EXPECT_TRUE(camera->m_Track.IsPlaying());
  EXPECT_FALSE(camera->m_uFlags & SCENE_OBJECT_REMOVED);
}

// Mode names are matched without regard to case, and an unknown name such as "sideways" falls back
// to 0, the same as "single", with no report.
TEST_F(ShowCameraWordsTest, ModesByNameAndBothFlags) {
  const struct {
    const char* m_pszMode;
    int32_t m_iMode;
  } cases[] = {{"Trailing", 1}, {"MIDDLE", 2}, {"leading", 3}, {"single", 0}, {"sideways", 0}};
  for (const auto& c : cases) {
    // The rows all make a camera of the same name, so what the last row left is cleared away
    // first; otherwise Made could return an older camera.
    SceneCameraStopAll(true);
    SceneFxRemoveAll();
    // Pause is true and bars false, both the opposite of the defaults, so flags that were ignored
    // or swapped would show.
    const std::string call =
        std::string("Show.CameraTrack(hero, 'flight.ct', 'door', '") + c.m_pszMode + "', true, false)";
    EXPECT_SHOW(call, "true");
    TrackCamera_c* camera = Made();
    ASSERT_NE(camera, nullptr) << c.m_pszMode;
    EXPECT_EQ(camera->m_iMode, c.m_iMode) << c.m_pszMode;
    EXPECT_EQ(camera->m_LookAt, "door");
    EXPECT_TRUE(camera->m_bPause);
    EXPECT_FALSE(camera->m_bBars);
    WorldDeleteObject(camera);
  }
}

TEST_F(ShowCameraWordsTest, ATrackAtAPlaceStandsThereUnbound) {
  // A string as the first argument names a place, so the camera has no character to be bound to.
  EXPECT_SHOW("Show.CameraTrack('tower', 'flight.ct', 'gate')", "true");
  TrackCamera_c* camera = Made();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->m_pBound, nullptr);
  EXPECT_EQ(camera->m_LookAt, "gate");
  EXPECT_NE(camera->GetState(), SCENE_CAMERA_IDLE);
}

TEST_F(ShowCameraWordsTest, RefusedTracks) {
  // A track that cannot be loaded: the camera stays in the world, inactive.
  EXPECT_SHOW("Show.CameraTrack(hero, 'missing.ct')", "false",
              "Show.CameraTrack: LoadTrack (missing.ct) failed", "ClientScriptSystem_c::CameraTrack error");
  TrackCamera_c* stays = Made("missing.ct");
  ASSERT_NE(stays, nullptr);
  EXPECT_EQ(stays->GetState(), SCENE_CAMERA_IDLE);
  // The flags are still unset, which shows that the load comes before them and that a failure ends
  // the call there.
  EXPECT_FALSE(stays->m_bFlagsSet);
  // Cleared so that the check after the table counts only the cameras its rows tried to make.
  g_Calls.clear();
  // A bad character gives two reports, its own and the general one. An unknown place, a track
  // missing at a place and wrong arguments give the general one alone.
  const struct {
    const char* m_pszCall;
    std::vector<std::string> m_Reports;
  } cases[] = {
      {"Show.CameraTrack(ghost, 'flight.ct')",
       {"Show.CameraTrack: invalid character", "ClientScriptSystem_c::CameraTrack error"}},
      {"Show.CameraTrack(nobody, 'flight.ct')",
       {"Show.CameraTrack: invalid character", "ClientScriptSystem_c::CameraTrack error"}},
      {"Show.CameraTrack('nowhere', 'flight.ct')", {"ClientScriptSystem_c::CameraTrack error"}},
      {"Show.CameraTrack('tower', 'missing.ct')", {"ClientScriptSystem_c::CameraTrack error"}},
      {"Show.CameraTrack(hero)", {"ClientScriptSystem_c::CameraTrack error"}},
      {"Show.CameraTrack(hero, 'flight.ct', 'a', 'single', 1)", {"ClientScriptSystem_c::CameraTrack error"}},
      {"Show.CameraTrack(hero, 'flight.ct', 'a', 'single', true, true, true)",
       {"ClientScriptSystem_c::CameraTrack error"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Call(c.m_pszCall), "false") << c.m_pszCall;
    EXPECT_EQ(m_Reports, c.m_Reports) << c.m_pszCall;
  }
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"create missing.ct missing.ct 0"}))
      << "only the place's load was tried";
}

// With no arguments the fade is 1 2 1, but once one value is given the missing ones become 0, not
// the defaults: 0.5 alone gives 0.5 0 0. More than three arguments, of whatever type, count as
// none and give 1 2 1 again.
TEST_F(ShowCameraWordsTest, FadesTakeUpToThreeValues) {
  const struct {
    const char* m_pszCall;
    const char* m_pszFade;
  } cases[] = {
      {"Show.ScreenFade()", "fade 1 2 1"},           {"Show.ScreenFade(0.5)", "fade 0.5 0 0"},
      {"Show.ScreenFade(0.5, 3)", "fade 0.5 3 0"},   {"Show.ScreenFade(1, 2, 3)", "fade 1 2 3"},
      {"Show.ScreenFade(4, 4, 4, 4)", "fade 1 2 1"}, {"Show.ScreenFade('a', 'b', 'c', 'd')", "fade 1 2 1"},
  };
  for (const auto& c : cases) {
    g_Calls.clear();
    EXPECT_SHOW(c.m_pszCall, "true");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{c.m_pszFade})) << c.m_pszCall;
  }
  g_Calls.clear();
  EXPECT_SHOW("Show.ScreenFade(1, 'x')", "false", "Show.ScreenFade: error");
  EXPECT_SHOW("Show.ScreenFade(0/0)", "false", "Show.ScreenFade: error");
  // A refused fade must not start with the values that were good, such as the 1 before 'x'.
  EXPECT_TRUE(g_Calls.empty());
}

// A log line ends with a switch and a delay. A number turns the thing on at once and off after
// that time: TakeControl(3) logs "control 1 0" and then "control 0 3". A boolean logs a single
// change with no delay. A watch logs its own lines first and then those for control.
TEST_F(ShowCameraWordsTest, ControlAndWatchesAtTimes) {
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    std::vector<std::string> m_Calls;
  } cases[] = {
      {"Show.TakeControl(3)", "true", {"control 1 0", "control 0 3"}},
      {"Show.TakeControl(false)", "true", {"control 0 0"}},
      {"Show.TakeControl(true)", "true", {"control 1 0"}},
      {"Show.TakeControl()", "false", {}},
      {"Show.TakeControl(1, 2)", "false", {}},
      {"Show.TakeControl(0/0)", "false", {}},
      {"Show.WatchCharacter(hero, true)", "true", {"watch hero 1 0", "control 1 0"}},
      {"Show.WatchCharacter(hero, false)", "true", {"watch hero 0 0", "control 1 0"}},
      {"Show.WatchCharacter(hero, 2)",
       "true",
       {"watch hero 1 0", "watch hero 0 2", "control 1 0", "control 0 2"}},
      {"Show.WatchCharacter(ghost, true)", "false", {}},
      {"Show.WatchCharacter(hero)", "false", {}},
  };
  for (const auto& c : cases) {
    g_Calls.clear();
    EXPECT_EQ(Call(c.m_pszCall), c.m_pszResult) << c.m_pszCall;
    EXPECT_EQ(g_Calls, c.m_Calls) << c.m_pszCall;
    // Success is silent and a refusal reports exactly once; the texts are checked below for two of
    // the calls.
    EXPECT_EQ(m_Reports.size(), std::string(c.m_pszResult) == "true" ? 0u : 1u) << c.m_pszCall;
  }
  EXPECT_SHOW("Show.TakeControl('x')", "false", "Show.TakeControl: args error");
  EXPECT_SHOW("Show.WatchCharacter(hero, 'x')", "false", "Show.WatchCharacter: error");
}

TEST_F(ShowCameraWordsTest, ViewsPrecachesAndOrientation) {
  EXPECT_SHOW("Show.CameraPrecache('flight.ct')", "true");
  EXPECT_SHOW("Show.CameraPrecache('missing.ct')", "false",
              "Show.CameraPrecache (missing.ct): CameraTrackPrefetch failed");
  EXPECT_SHOW("Show.CameraPrecache()", "false", "Show.CameraPrecache: args error");
  EXPECT_SHOW("Show.CameraView('nowhere')", "false", "ClientScriptSystem_c::CameraView: error");
  // A camera of the name in the world is activated, once.
  CameraView_t shot;
  // The view is a plain local, so it is filled with defaults before the camera is built from it.
  CameraViewReset(&shot);
  auto* porch = new SceneCameraView_c("porch", shot, 2.0f, 0.5, SCENE_CAMERA_SINGLE);
  WorldAddObject(porch);
  // Checked first, so that the state after the call proves the word itself activated the camera.
  ASSERT_EQ(porch->GetState(), SCENE_CAMERA_IDLE);
  EXPECT_SHOW("Show.CameraView('porch')", "true");
  EXPECT_NE(porch->GetState(), SCENE_CAMERA_IDLE);
  // The camera exists, so it is the extra argument that is refused.
  EXPECT_SHOW("Show.CameraView('porch', 1)", "false", "ClientScriptSystem_c::CameraView: error");
  EXPECT_SHOW("Show.CameraOrient(hero)", "true");
  EXPECT_SHOW("Show.CameraOrient(hero, true)", "true");
  // Here a third argument is ignored, while CameraView refuses its extra one. A number in place of
  // the boolean is still an error, as the last call shows.
  EXPECT_SHOW("Show.CameraOrient(hero, true, 1)", "true");
  EXPECT_SHOW("Show.CameraOrient()", "false", "Show.Show_CameraOrient: error");
  EXPECT_SHOW("Show.CameraOrient(ghost)", "false", "Show.Show_CameraOrient: error");
  EXPECT_SHOW("Show.CameraOrient(hero, 1)", "false", "Show.Show_CameraOrient: error");
}
}  // namespace
