// TimeTrackersTest.cpp -- the timed screen effects: a screen fade's timeline, the order of entries
// firing together, a delay of 0, a map unload in the middle of a fade, the pause, the colour's
// packing, a watched character let go by everyone else, and actions that add or clear while an
// update walks the list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HXWorld/ScreenFade.h"
#include "characters/NPC.h"
#include "game/Game.h"
#include "game/ModuleGameTimeTrackers.h"
#include "game/TimeTracker.h"
#include "gameui/BackgroundFader.h"
#include "gameui/GameControls.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "gameui/UIRecord.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneCameraState.h"

namespace {
class TimeTrackersTest : public testing::Test {
 protected:
  void SetUp() override {
    // The pause asks the trackers as the game's start links it.
    g_GamePauseLinks.m_pfnTimedBlocksIdle = TimeTrackerBlocksIdle;
    InputBlockReset();
    ScreenFadeReset();
    BackgroundFaderCreate();
    ResetGameUIRecord();
    g_bControlsExtraBlock = 0;
    ASSERT_TRUE(GetModuleGameTimeTrackers()->Init());
    ASSERT_NE(PlayScreenCreate(), nullptr);
  }
  void TearDown() override {
    GetModuleGameTimeTrackers()->Shutdown();
    PlayScreenDestroy();
    GameDestroy();
    CameraClearAll();
    InputBlockReset();
    ScreenFadeReset();
    delete GetBackgroundFader();
    g_bControlsExtraBlock = 0;
  }
  static void Step(double dt) {
    GetModuleGameTimeTrackers()->Update(dt);
    GetBackgroundFader()->Update(dt);
  }
  static bool HudHidden() { return GetPlayScreen()->m_bMapChange; }
};

TEST_F(TimeTrackersTest, AScreenFadeDarkensBlocksAndHidesTheHudOnItsTimeline) {
  AddScreenFade(1.0, 2.0, 1.0);
  struct Moment {
    double at;
    bool blocked;
    int32_t faderTarget;
    bool hudHidden;
  };
  // Steps of half a second; each row is the state after the step that ends at its time.
  const Moment moments[] = {
      {0.5, false, 255, true}, {1.0, true, 255, true}, {2.5, true, 255, true},
      {3.0, false, 0, true},   {3.5, false, 0, true},  {4.0, false, 0, false},
  };
  double now = 0.0;
  for (const Moment& moment : moments) {
    while (now < moment.at - 1e-9) {
      Step(0.5);
      now += 0.5;
    }
    EXPECT_EQ(InputBlockCount() > 0, moment.blocked) << moment.at;
    EXPECT_EQ(g_bControlsExtraBlock != 0, moment.blocked) << moment.at;
    EXPECT_EQ(g_Controls.m_bHoverHighlight == 0, moment.blocked) << moment.at;
    EXPECT_EQ(GetBackgroundFader()->m_Fader.m_iTarget, moment.faderTarget) << moment.at;
    EXPECT_EQ(HudHidden(), moment.hudHidden) << moment.at;
  }
  // The fader is dark by 1 s and clear again by 4 s.
  EXPECT_EQ(GetBackgroundFader()->GetOpacity(), 0);
  EXPECT_FALSE(GetBackgroundFader()->IsVisible());
  EXPECT_TRUE(TimeTrackerBlocksIdle());
}

TEST_F(TimeTrackersTest, EntriesFiringInOneUpdateRunInTheOrderTheyWereAdded) {
  struct Case {
    double hideDelay, showDelay;
    bool hiddenAfter;
  };
  for (const Case& c : {Case{0.5, 0.3, false}, Case{0.3, 0.5, false}}) {
    GetGameTimeTrackers()->m_MinimapHide.Add({{}, 1}, c.hideDelay, false);
    GetGameTimeTrackers()->m_MinimapHide.Add({{}, 0}, c.showDelay, false);
    Step(1.0);
    EXPECT_EQ(HudHidden(), c.hiddenAfter) << c.hideDelay;
  }
  // Added the other way round, the hide runs last.
  GetGameTimeTrackers()->m_MinimapHide.Add({{}, 0}, 0.3, false);
  GetGameTimeTrackers()->m_MinimapHide.Add({{}, 1}, 0.5, false);
  Step(1.0);
  EXPECT_TRUE(HudHidden());
}

TEST_F(TimeTrackersTest, ADelayOfZeroFiresOnTheNextUpdateNotAtOnce) {
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  AddViewFade(white, 1.0f, 0.0, 0.0);
  EXPECT_EQ(GetGameTimeTrackers()->m_FadeView.Count(), 1);
  ScreenFadeUpdate(0.0);
  EXPECT_EQ(ScreenFadeGetOpacity(), 0.0f);
  Step(0.0);
  EXPECT_TRUE(GetGameTimeTrackers()->m_FadeView.IsEmpty());
  ScreenFadeUpdate(0.0);
  EXPECT_EQ(ScreenFadeGetOpacity(), 1.0f);
}

TEST_F(TimeTrackersTest, AnUnloadInTheMiddleOfAFadeLeavesInputFreeAndTheHudShown) {
  for (double stoppedAt : {0.0, 0.5, 1.5, 3.5}) {
    AddScreenFade(1.0, 2.0, 1.0);
    for (double t = 0.0; t < stoppedAt - 1e-9; t += 0.5) Step(0.5);
    ClearTimeTrackers();
    EXPECT_EQ(InputBlockCount(), 0) << stoppedAt;
    EXPECT_EQ(InputBlockCharacterCount(), 0) << stoppedAt;
    EXPECT_EQ(g_bControlsExtraBlock, 0) << stoppedAt;
    EXPECT_FALSE(HudHidden()) << stoppedAt;
    EXPECT_EQ(GetBackgroundFader()->m_Fader.m_iTarget, 0) << stoppedAt;
    EXPECT_TRUE(GetGameTimeTrackers()->m_FadeScreen.IsEmpty()) << stoppedAt;
    EXPECT_TRUE(TimeTrackerBlocksIdle()) << stoppedAt;
  }
}

TEST_F(TimeTrackersTest, WhilePausedARestFadeCompletesAndAScriptFadeWaits) {
  GameCreate();
  GamePauseSetCount(1);
  AddBackgroundFade(200, 0.5, 1.0, true);
  AddScreenFade(1.0, 1.0, 1.0);
  for (int i = 0; i < 6; ++i) Step(0.5);
  EXPECT_EQ(GetBackgroundFader()->GetOpacity(), 200);
  EXPECT_EQ(GetGameTimeTrackers()->m_FadeScreen.Count(), 2);
  EXPECT_EQ(InputBlockCount(), 0);
  GamePauseSetCount(0);
  Step(0.5);
  EXPECT_EQ(GetGameTimeTrackers()->m_FadeScreen.Count(), 1);
  EXPECT_EQ(GetBackgroundFader()->m_Fader.m_iTarget, 255);
}

// A first pause over a blocked input is a window's to take only: a block waiting in the block
// or extra block tracker, or a camera shot driving the view, refuses it.
TEST_F(TimeTrackersTest, AFirstPauseOverABlockedInputWaitsForTheTimedBlocksAndTheCameraShots) {
  GameCreate();
  struct Case {
    const char* what;
    bool timedBlock;
    bool timedExBlock;
    bool camera;
    bool accepted;
  };
  const Case cases[] = {
      {"a window's block alone", false, false, false, true},
      {"a timed block pending", true, false, false, false},
      {"a timed extra block pending", false, true, false, false},
      {"a camera shot running", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GamePauseSetCount(0);
    SetInputBlock(true);
    if (c.timedBlock) GetGameTimeTrackers()->m_Block.Add({{}, 1}, 5.0, false);
    if (c.timedExBlock) GetGameTimeTrackers()->m_ExBlock.Add({{}, 1}, 5.0, false);
    SceneCameraSetActive(c.camera);
    EXPECT_EQ(GamePause(true, "test"), c.accepted);
    EXPECT_EQ(GamePauseCount(), c.accepted ? 1 : 0);
    // A second pause on top of an accepted one never asks again.
    if (c.accepted) {
      EXPECT_TRUE(GamePause(true, "test"));
    }
    SceneCameraSetActive(false);
    GetGameTimeTrackers()->m_Block.Clear();
    GetGameTimeTrackers()->m_ExBlock.Clear();
    InputBlockReset();
  }
  // Without a block, the trackers and the camera do not matter.
  GamePauseSetCount(0);
  GetGameTimeTrackers()->m_Block.Add({{}, 1}, 5.0, false);
  EXPECT_TRUE(GamePause(true, "test"));
  GetGameTimeTrackers()->m_Block.Clear();
}

TEST(TimeTrackerColour, ChannelsPackAsAlphaRedGreenBlue) {
  struct Case {
    float colour[4];
    uint32_t packed;
  };
  const Case cases[] = {
      {{1.2f, -0.1f, 0.5f, NAN}, 0x00FF0080u},
      {{0.0f, 1.0f, 0.25f, 1.0f}, 0xFF00FF40u},
      {{NAN, NAN, NAN, 0.002f}, 0x01000000u},
  };
  for (const Case& c : cases) EXPECT_EQ(PackFadeColour(c.colour), c.packed) << std::hex << c.packed;
}

TEST_F(TimeTrackersTest, AWatchedCharacterLetGoByEveryoneElseLivesUntilItsEntryIsFreed) {
  // The watch begins and ends with the only other reference already gone.
  auto* character = new NPC_c(7, "watched");
  AddWatch(character, true, 0.5);
  AddWatch(character, false, 1.0);
  EXPECT_EQ(character->GetRefCount(), 3u);
  character->Release();
  Step(0.5);
  ScreenFadeUpdate(1.0);
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), 0.16f);
  ASSERT_NE(CameraFind("watchcamera"), nullptr);
  EXPECT_STREQ(CameraFind("watchcamera")->GetName(), "watchcamera");
  EXPECT_EQ(character->GetRefCount(), 1u);
  Step(0.5);
  EXPECT_TRUE(GetGameTimeTrackers()->m_Watch.IsEmpty());
  // The ended watch leaves its camera no pointer to the character, which is gone.
  auto* controller = dynamic_cast<CamCtl_LookAtPlayer_c*>(CameraFind("watchcamera")->GetController());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->m_pUser, nullptr);

  // A cleared entry gives its reference back without running.
  auto* other = new NPC_c(8, "other");
  AddWatch(other, true, 5.0);
  other->Release();
  GetGameTimeTrackers()->m_Watch.Clear();
  EXPECT_TRUE(GetGameTimeTrackers()->m_Watch.IsEmpty());
}

// A record whose action adds to its tracker or clears it.
struct Probe_s;
TimeTracker_T<Probe_s>* g_pProbeTracker = nullptr;
std::vector<int> g_Fired;
struct Probe_s : TimeTrackerData_s {
  int m_iId;
  int m_iAction;  // 0 nothing, 1 adds an entry of delay 0, 2 clears, 3 finishes
  void Fire() {
    g_Fired.push_back(m_iId);
    if (m_iAction == 1) g_pProbeTracker->Add({{}, m_iId + 100, 0}, 0.0, false);
    if (m_iAction == 2) g_pProbeTracker->Clear();
    if (m_iAction == 3) g_pProbeTracker->Finish();
  }
};

TEST(TimeTrackerWalk, AnActionThatAddsOrClearsLeavesTheWalkValid) {
  struct Case {
    int action;
    std::vector<int> firstUpdate, secondUpdate;
  };
  const Case cases[] = {
      // The added entry waits for the next update.
      {1, {1, 2, 3}, {102}},
      // A clear ends the walk and frees the rest.
      {2, {1, 2}, {}},
      // A finish runs the rest at once, then nothing is left.
      {3, {1, 2, 3}, {}},
  };
  for (const Case& c : cases) {
    TimeTracker_T<Probe_s> tracker;
    g_pProbeTracker = &tracker;
    tracker.Add({{}, 1, 0}, 0.0, false);
    tracker.Add({{}, 2, c.action}, 0.0, false);
    tracker.Add({{}, 3, 0}, 0.0, false);
    g_Fired.clear();
    tracker.Update(0.1, false);
    EXPECT_EQ(g_Fired, c.firstUpdate) << c.action;
    g_Fired.clear();
    tracker.Update(0.1, false);
    EXPECT_EQ(g_Fired, c.secondUpdate) << c.action;
    EXPECT_TRUE(tracker.IsEmpty()) << c.action;
    g_pProbeTracker = nullptr;
  }
}
}  // namespace
