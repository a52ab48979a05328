// ApplicationTest.cpp -- the application object: the game over's start by the play screen's panel,
// its end for a lost game (the box of a new game or of the newest save, and their answers) and a
// won one (the outro), leaving a game (the party destroyed, the session ended) and the pause of
// play, whose resume never lowers the input block below 0; the phases' callbacks, the world's
// colour scale and the screen's tint, the load count, the table reload of a file set.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/ModuleQrnConfig.h"
#include "game/PlayerProfiles.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/WorldRender.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "game/AppFrameServices.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/ModuleGameMisc.h"
#include "game/ModuleGameTimeTrackers.h"
#include "game/Game.h"
#include "game/MenuConnecting.h"
#include "game/MenuFrameSet.h"
#include "game/MenuMovies.h"
#include "game/ModuleRpg.h"
#include "characters/CharacterLinks.h"
#include "characters/PlayerCamera.h"
#include "gameui/GameProcess.h"
#include "gameui/InputBlock.h"
#include "gameui/MessageBox.h"
#include "game/PlayScreenPanels.h"
#include "gameui/PlayScreen.h"
#include "gameui/UIFrame.h"
#include "gameui/UIRecord.h"
#include "gameui/UITables.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/ProfileLinks.h"
#include "net/ServerList.h"
#include "objects/ContainerEffects.h"
#include "HXRender/rvideo.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/LandLighting.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTexts.h"

namespace {
int g_iDestroyed = 0;

class Member_c : public NPC_c {
 public:
  using NPC_c::NPC_c;
  ~Member_c() override { ++g_iDestroyed; }
};

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    // A party's focus in an earlier test may have made the player camera; these tests start
    // without one.
    CameraClearAll();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    std::memcpy(m_szSavedName, g_EngineSettings.m_szNetPlayerName, sizeof(m_szSavedName));
    std::strcpy(g_EngineSettings.m_szNetPlayerName, "hero");
    m_Media = test::ScratchDir() + "/application";
    std::filesystem::remove_all(m_Media);
    std::filesystem::create_directories(m_Media);
    SetMediaRootOverride(m_Media.c_str());
    // The default profile's saves: its folder is the profile root.
    mq::SetProfileRootOverride(m_Media.c_str());
    m_pApp = ApplicationCreate();
    MenuFrameSetCreate();
    m_pScreen = PlayScreenCreate();
    m_pGame = GameCreate();
    ResetGameUIRecord();
    GetYesNoMessageBox()->Reset();
    InputBlockReset();
    g_iDestroyed = 0;
    // The play screen closes the exit box and the game over through the game's own closers.
    m_SavedLinks = g_PlayScreenLinks;
    g_PlayScreenLinks.m_pfnHideExitGame = HideExitGame;
    g_PlayScreenLinks.m_pfnGameOverShow = GameOverWindowShow;
  }
  void TearDown() override {
    g_PlayScreenLinks = m_SavedLinks;
    m_pApp->LeaveGame();
    m_pApp->EndSession(true);
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    GameDestroy();
    PlayScreenDestroy();
    MenuFrameSetDestroy();
    ApplicationDestroy();
    AppSetInGame(false);
    // A new game started from a game over leaves the loading phase and its pending map behind.
    AppClearPhase();
    InputBlockReset();
    SetMediaRootOverride(nullptr);
    mq::SetProfileRootOverride(nullptr);
    std::memcpy(g_EngineSettings.m_szNetPlayerName, m_szSavedName, sizeof(m_szSavedName));
    GetModuleGameNet()->Shutdown();
  }
  // A local session whose client is logged in, and the game started.
  void Play() {
    ASSERT_TRUE(m_pApp->StartLocalGame());
    for (int i = 0; i < 4 && g_pGameClient->m_iConnectionState != GAME_CLIENT_LOGGED_IN; ++i) {
      static_cast<LobbyServer_c*>(g_pLobbyServer)->Step();
      g_pGameClient->Pump();
    }
    ASSERT_EQ(g_pGameClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
    m_pApp->OnGameStarted();
    ASSERT_TRUE(AppIsInGame());
  }
  // Two members the party alone holds.
  static void Party() {
    for (uint32_t id : {11u, 12u}) {
      NPC_c* member = new Member_c(id, "member");
      PartyAdd(member);
      member->Release();
    }
  }

  UIPlayScreenLinks_s m_SavedLinks = {};
  VantorApplication_c* m_pApp = nullptr;
  UIPlayScreen_c* m_pScreen = nullptr;
  Game_c* m_pGame = nullptr;
  std::string m_Media;
  char m_szSavedName[sizeof(g_EngineSettings.m_szNetPlayerName)] = {};
};
}  // namespace

TEST_F(ApplicationTest, AGameOverStartsByThePanelAndReleasesEveryPause) {
  struct Case {
    int32_t state;
    bool won;
    bool frameShown;
    int32_t stateAfter;
    int32_t closedWindow;
  } cases[] = {
      {PLAYSCREEN_GAME, false, true, PLAYSCREEN_GAME_OVER, PLAYSCREEN_WINDOW_NONE},
      {PLAYSCREEN_BOOK, false, true, PLAYSCREEN_GAME_OVER, PLAYSCREEN_WINDOW_BOOK},
      {PLAYSCREEN_INVENTORY, false, true, PLAYSCREEN_GAME_OVER, PLAYSCREEN_WINDOW_INVENTORY},
      {PLAYSCREEN_TRADING, false, true, PLAYSCREEN_GAME_OVER, PLAYSCREEN_WINDOW_TRADING},
      {PLAYSCREEN_JOURNAL, false, true, PLAYSCREEN_GAME_OVER, PLAYSCREEN_WINDOW_JOURNAL},
      {PLAYSCREEN_REST, false, true, PLAYSCREEN_GAME_OVER, PLAYSCREEN_WINDOW_REST},
      // The exit box, the in-game menu, the loading screen and the map stay as they are.
      {PLAYSCREEN_EXIT_GAME, false, false, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_NONE},
      {PLAYSCREEN_MENU, false, false, PLAYSCREEN_MENU, PLAYSCREEN_WINDOW_NONE},
      {PLAYSCREEN_LOADING, false, false, PLAYSCREEN_LOADING, PLAYSCREEN_WINDOW_NONE},
      {PLAYSCREEN_MAP, false, false, PLAYSCREEN_MAP, PLAYSCREEN_WINDOW_NONE},
      // A won game shows no game-over frame.
      {PLAYSCREEN_INVENTORY, true, false, PLAYSCREEN_INVENTORY, PLAYSCREEN_WINDOW_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << (c.won ? " won" : " lost"));
    m_pScreen = PlayScreenCreate();
    m_pScreen->m_iWindowState = c.state;
    MenuFrameSet_c* menus = GetMenuFrameSet();
    menus->m_bGameOverShown = false;
    ResetGameUIRecord();
    InputBlockReset();
    GamePauseSetCount(2);
    m_pApp->m_bGameWon = c.won;
    m_pApp->m_bGameOverRunning = false;

    m_pApp->GameOverStart();
    EXPECT_TRUE(m_pApp->IsGameOver());
    EXPECT_EQ(menus->m_bGameOverShown, c.frameShown);
    EXPECT_EQ(m_pScreen->m_iWindowState, c.stateAfter);
    for (int32_t window = 1; window < PLAYSCREEN_WINDOW_COUNT; ++window)
      EXPECT_EQ(m_pScreen->m_aiClosed[window], window == c.closedWindow ? 1 : 0) << "window " << window;
    EXPECT_EQ(GetGameUIRecord().m_iMinimapShown, c.frameShown ? 1 : 0);
    EXPECT_EQ(GamePauseCount(), 0);
    EXPECT_EQ(InputBlockCount(), 1);
  }
}

TEST_F(ApplicationTest, ALostGameOffersANewGameWithoutASaveAndTheNewestSaveWithOne) {
  test::KeyTexts_c texts(
      {"gameover_new_title", "gameover_new_text", "gameover_load_title", "gameover_load_text", "pause_text"});
  ASSERT_TRUE(texts.Loaded());
  UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
  m_pApp->GameOverStart();
  m_pApp->GameOverEnd();
  EXPECT_FALSE(m_pApp->IsGameOver());
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_EQ(GamePauseCount(), 1);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_TRUE(box->m_bModal);
  EXPECT_STREQ(box->m_szTitle, "gameover_new_title");
  EXPECT_STREQ(box->m_szText, "gameover_new_text");
  EXPECT_EQ(box->m_pfnAnswer, &GameOverNewGame);

  // A new game: the game is left, and the connecting window asks for the first map.
  Play();
  box->Answer(1);
  EXPECT_FALSE(AppIsInGame());
  EXPECT_EQ(GamePauseCount(), 0);
  UIMenuSingleConnecting_c* window = GetMenuFrameSet()->m_pConnecting;
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->m_iMode, CONNECTING_NEW_GAME);
  EXPECT_EQ(AppGetPhase(), APP_PHASE_LOADING);

  ASSERT_TRUE(test::WriteFile(m_Media + "/slot4.saved", "x"));
  m_pApp->GameOverStart();
  m_pApp->GameOverEnd();
  EXPECT_STREQ(box->m_szTitle, "gameover_load_title");
  EXPECT_STREQ(box->m_szText, "gameover_load_text");
  EXPECT_EQ(box->m_pfnAnswer, &GameOverLoadExit);
  box->Answer(1);
  EXPECT_EQ(window->m_iMode, CONNECTING_LOAD);
  EXPECT_STREQ(window->m_szSaveName, "slot4");

  // "No" leaves the game for the main menu.
  window->Show(false, false);
  Play();
  m_pScreen->m_iWindowState = PLAYSCREEN_GAME_OVER;
  GetMenuFrameSet()->m_bGameOverShown = true;
  m_pApp->GameOverStart();
  m_pApp->GameOverEnd();
  box->Answer(0);
  EXPECT_FALSE(AppIsInGame());
  EXPECT_EQ(g_pGameClient, nullptr);
  EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
  EXPECT_FALSE(window->IsVisible());
  // Back in the game's state, the main menu that shows puts the play screen into the menus' state.
  EXPECT_EQ(m_pScreen->m_iWindowState, 13);
  EXPECT_FALSE(GetMenuFrameSet()->m_bGameOverShown);
}

TEST_F(ApplicationTest, AWonGameClosesThePanelLeavesTheGameAndPlaysTheOutro) {
  Play();
  Party();
  m_pScreen->m_iWindowState = PLAYSCREEN_INVENTORY;
  m_pScreen->m_iOpenWindow = PLAYSCREEN_WINDOW_INVENTORY;
  m_pApp->m_bGameWon = true;
  m_pApp->GameOverStart();
  m_pApp->GameOverEnd();
  EXPECT_FALSE(GetYesNoMessageBox()->IsVisible());
  EXPECT_EQ(m_pScreen->m_aiClosed[PLAYSCREEN_WINDOW_INVENTORY], 1);
  EXPECT_EQ(m_pScreen->m_iWindowState, PLAYSCREEN_GAME);
  EXPECT_FALSE(AppIsInGame());
  EXPECT_EQ(g_iDestroyed, 2);
  EXPECT_EQ(AppGetPhase(), APP_PHASE_NONE);
  // Without movies the outro ends at once and the credits follow it, as its chain has them.
  EXPECT_EQ(GetMenuFrameSet()->m_pVideoClip->m_iKind, MENU_CLIP_CREDITS);
  EXPECT_FALSE(GetMenuFrameSet()->m_pVideoClip->IsVisible());
  EXPECT_EQ(InputBlockCount(), 0);
}

// A widget counting the game's-end messages it is sent.
class GameLeftWidget_c : public FrameObject_c {
 public:
  void OnFrameMessage(uint32_t message, void*) override { m_iLeft += message == kFrameMessageGameLeft ? 1 : 0; }
  int m_iLeft = 0;
};

TEST_F(ApplicationTest, LeavingAGameDestroysThePartyAndEndsTheSessionOnlyInGame) {
  Party();
  m_pScreen->ShowScreenMessage("note", 0, 5.0f);
  Frame_c* frame = Frame_c::CreateEmpty(true);
  auto* widget = new GameLeftWidget_c();
  frame->AddObject(widget, false);
  m_pApp->LeaveGame();
  EXPECT_EQ(PartyCount(), 2);
  EXPECT_EQ(m_pScreen->m_Notifyer.m_Messages.Count(), 1);
  EXPECT_EQ(widget->m_iLeft, 0);

  Play();
  m_pGame->m_szMapName = "loc01";
  m_pApp->LeaveGame();
  EXPECT_EQ(widget->m_iLeft, 1);
  delete frame;
  EXPECT_FALSE(AppIsInGame());
  EXPECT_EQ(PartyCount(), 0);
  EXPECT_EQ(g_iDestroyed, 2);
  EXPECT_EQ(m_pScreen->m_Notifyer.m_Messages.Count(), 0);
  EXPECT_FALSE(m_pScreen->m_Notifyer.m_bVisible);
  EXPECT_STREQ(m_pGame->m_szMapName, "");
  EXPECT_EQ(g_pGameClient, nullptr);
  EXPECT_EQ(g_pLobbyServer, nullptr);
}

// Leaving a game resets the camera system after a waiting watch has run: no camera or
// controller outlives the game's characters, and the next game's player camera is a new one that
// runs over nothing of the last (ASan: a watch camera left over would follow a freed member).
TEST_F(ApplicationTest, LeavingAGameResetsTheCamerasOnceAWaitingWatchHasLetGo) {
  ASSERT_TRUE(GetModuleGameTimeTrackers()->Init());
  Play();
  Party();
  PlayerCameraFocus(PartyMember(0));
  ASSERT_NE(CameraFind(kPlayerCameraName), nullptr);
  // A watch of the second member is to begin later: its entry holds the member.
  AddWatch(PartyMember(1), true, 5.0);
  m_pApp->LeaveGame();
  EXPECT_EQ(g_iDestroyed, 2);
  EXPECT_TRUE(GetGameTimeTrackers()->m_Watch.IsEmpty());
  EXPECT_EQ(CameraFind(kPlayerCameraName), nullptr);
  EXPECT_EQ(CameraFind("watchcamera"), nullptr);
  EXPECT_EQ(CameraGetCurrent(), nullptr);
  EXPECT_EQ(CameraComputeView(), nullptr);
  GetModuleGameTimeTrackers()->Update(5.0);
  CamerasUpdate(0.02);

  Play();
  EnsurePlayerCamera();
  GetModuleGameTimeTrackers()->Update(5.0);
  CamerasUpdate(0.02);
  EXPECT_EQ(CameraGetCurrent(), CameraFind(kPlayerCameraName));
  EXPECT_NE(CameraComputeView(), nullptr);
  m_pApp->LeaveGame();
  EXPECT_EQ(CameraFind(kPlayerCameraName), nullptr);
  GetModuleGameTimeTrackers()->Shutdown();
}

TEST_F(ApplicationTest, APauseInGameTellsTheServerAndAResumeNeverLowersTheBlockBelowZero) {
  Play();
  const int32_t connection = static_cast<LobbyServer_c*>(g_pLobbyServer)->GetClientRecord().m_iConnection;
  m_pApp->SetPause(true);
  EXPECT_EQ(InputBlockCount(), 1);
  EXPECT_EQ(g_pGameClient->m_iPauseCount, 1);
  uint8_t packet[12000];
  ASSERT_GT(g_pNetServer->Receive(connection, packet, sizeof(packet)), 2);
  EXPECT_EQ(packet[1], NET_MSG_GAME_PAUSE);
  m_pApp->SetPause(false);
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_EQ(g_pGameClient->m_iPauseCount, 0);
  m_pApp->SetPause(false);
  EXPECT_EQ(InputBlockCount(), 0);
}

TEST_F(ApplicationTest, TheFirstPauseStopsTheServersClockAndTheLastReleaseStartsIt) {
  Play();
  const int32_t connection = static_cast<LobbyServer_c*>(g_pLobbyServer)->GetClientRecord().m_iConnection;
  // The clock message the server got since the last look, or -1.
  auto clock = [connection] {
    uint8_t packet[12000];
    int32_t last = -1;
    for (int32_t n; (n = g_pNetServer->Receive(connection, packet, sizeof(packet))) > 0;)
      if (n == 3 && packet[1] == NET_MSG_TURN_CLOCK) last = packet[2];
    return last;
  };
  struct Step {
    bool pause;
    bool tookEffect;
    int32_t count;
    int32_t clockSent;
    bool pauseText;
  } steps[] = {
      {true, true, 1, 0, true},   {true, true, 2, -1, true},    {false, true, 1, -1, true},
      {false, true, 0, 1, false}, {false, false, 0, -1, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << (step.pause ? "pause to " : "release to ") << step.count);
    EXPECT_EQ(GamePause(step.pause, "test"), step.tookEffect);
    EXPECT_EQ(GamePauseCount(), step.count);
    EXPECT_EQ(clock(), step.clockSent);
    EXPECT_EQ(m_pScreen->m_bPauseTextShown, step.pauseText);
  }
  // While the party moves to another map nothing changes, and a game over then still ends its
  // release.
  GamePauseSetCount(1);
  const int32_t state = g_pGameClient->m_iGameState;
  g_pGameClient->m_iGameState = GAME_STATE_TRAVEL;
  m_pScreen->m_iWindowState = PLAYSCREEN_LOADING;
  EXPECT_FALSE(GamePause(true, "test"));
  EXPECT_FALSE(GamePause(false, "test"));
  EXPECT_EQ(GamePauseCount(), 1);
  m_pApp->GameOverStart();
  EXPECT_EQ(GamePauseCount(), 1);
  EXPECT_EQ(InputBlockCount(), 1);
  EXPECT_EQ(clock(), -1);
  g_pGameClient->m_iGameState = state;
}

// The automatic pause words its notice as the game options name the reason; the notice stays
// until the game runs again, and a second event while paused adds none.
TEST_F(ApplicationTest, AnAutomaticPauseShowsItsReasonUntilTheGameRunsAgain) {
  Play();
  const auto savedPause = g_CharacterLinks.m_pfnGamePause;
  const auto savedText = g_pfnAutoPauseText;
  g_CharacterLinks.m_pfnGamePause = GamePause;
  g_pfnAutoPauseText = [](int32_t reason) { return String_T<1024>(reason == 3 ? "Low_health" : "other"); };
  // The hold is the setting's, which a test program without the settings module leaves at 0.
  const float savedCooldown = g_EngineSettings.m_fClAutopauseCooldown;
  g_EngineSettings.m_fClAutopauseCooldown = 0.5f;
  // A timed notice of its own is left alone by the release.
  m_pScreen->ShowScreenMessage("a note", 1, 3.0f);
  GameProcess_c::GameAutoPause(3, nullptr);
  GameProcess_c::GameAutoPause(7, nullptr);
  ASSERT_EQ(m_pScreen->m_Notifyer.m_Messages.Count(), 2);
  EXPECT_STREQ(m_pScreen->m_Notifyer.m_Messages[1].m_szText.Get(), "Low_health");
  EXPECT_EQ(m_pScreen->m_Notifyer.m_Messages[1].m_iFlag, 1);
  EXPECT_EQ(m_pScreen->m_Notifyer.m_Messages[1].m_fEndTime, kNotifyerNoEnd);
  EXPECT_EQ(GamePauseCount(), 1);
  GameProcess_c::GameAutoResume();
  EXPECT_EQ(GamePauseCount(), 1) << "held for cl_autopause_cooldown";
  GamePauseUpdate(g_EngineSettings.m_fClAutopauseCooldown);
  GameProcess_c::GameAutoResume();
  EXPECT_EQ(GamePauseCount(), 0);
  ASSERT_EQ(m_pScreen->m_Notifyer.m_Messages.Count(), 1);
  EXPECT_STREQ(m_pScreen->m_Notifyer.m_Messages[0].m_szText.Get(), "a note");
  g_CharacterLinks.m_pfnGamePause = savedPause;
  g_pfnAutoPauseText = savedText;
  g_EngineSettings.m_fClAutopauseCooldown = savedCooldown;
}

TEST_F(ApplicationTest, LeavingTwiceLeavesOnce) {
  Play();
  Party();
  m_pGame->m_szMapName = "loc01";
  m_pApp->LeaveGame();
  m_pApp->LeaveGame();
  EXPECT_EQ(g_iDestroyed, 2);
  EXPECT_FALSE(AppIsInGame());
  EXPECT_EQ(PartyCount(), 0);
}

// The world darkens to a red dusk over 3 s at a game over; a game start and leaving bring the
// lighting and the screen's tint back at once.
TEST_F(ApplicationTest, TheGameOverDarkensTheWorldAndTheNextGameRestoresIt) {
  LandLightingReset();
  m_pApp->GameOverStart();
  const D3DXVECTOR3 target = LandLightingGetTintTarget();
  EXPECT_FLOAT_EQ(target.x, 0.5f);
  EXPECT_FLOAT_EQ(target.y, 0.3f);
  EXPECT_FLOAT_EQ(target.z, 0.3f);
  const struct {
    double step;
    float r, g;
  } steps[] = {{1.5, 0.75f, 0.65f}, {1.5, 0.5f, 0.3f}, {1.0, 0.5f, 0.3f}};
  for (const auto& step : steps) {
    LandLightingUpdate(step.step);
    EXPECT_NEAR(LandLightingGetTint().x, step.r, 1e-4f) << step.step;
    EXPECT_NEAR(LandLightingGetTint().y, step.g, 1e-4f) << step.step;
  }
  m_pApp->GameOverEnd();
  ScreenSetTint(0x80FF0000u, 0.0);
  ScreenSetColourEffect(0.7f, 0.0);
  Play();
  EXPECT_FLOAT_EQ(LandLightingGetTint().x, 1.0f);
  EXPECT_FLOAT_EQ(LandLightingGetTint().z, 1.0f);
  EXPECT_EQ(ScreenGetTint(), 0u);
  EXPECT_EQ(ScreenGetColourEffect(), 0.0f);
  // A tint set in play is gone when the game is left, with the fade and the bars.
  ScreenSetTint(0xFF102030u, 2.0);
  ScreenTintUpdate(1.0);
  EXPECT_NE(ScreenGetTint(), 0u);
  ScreenFadeTo(0xFF000000u, 1.0f, 0.0);
  LetterboxShow(0.1f, 0.0);
  m_pApp->LeaveGame();
  EXPECT_EQ(ScreenGetTint(), 0u);
  EXPECT_EQ(ScreenFadeGetOpacity(), 0.0f);
  EXPECT_EQ(LetterboxGetHeight(), 0.0f);
  LandLightingReset();
}

// While a map loads in play every file but the movies counts; the counter is on the list once
// however often a load begins, and off it after the load ends.
TEST_F(ApplicationTest, TheLoadProgressCountsTheFilesOfAMapLoadInPlay) {
  // The count lasts until a game starts, so earlier loads of the program may have left one.
  const int32_t before = AppLoadedFileCount();
  m_pApp->BeginLoadProgress("loc01");
  NotifyResourceLoad("menu.dds");  // not in play: not counted
  EXPECT_EQ(AppLoadedFileCount(), before);
  Play();
  const int32_t inPlay = AppLoadedFileCount();
  m_pApp->BeginLoadProgress("loc01");
  for (const char* name : {"grass.dds", "intro1.bik", "talk.OGM", "loc01.ls"}) NotifyResourceLoad(name);
  EXPECT_EQ(AppLoadedFileCount(), inPlay + 2);
  m_pApp->EndLoadProgress("loc01");
  NotifyResourceLoad("late.dds");
  EXPECT_EQ(AppLoadedFileCount(), inPlay + 2);
  m_pApp->OnGameStarted();
  EXPECT_EQ(AppLoadedFileCount(), 0);
  // The object's end takes the counter off the list too.
  m_pApp->BeginLoadProgress("loc02");
  ApplicationDestroy();
  m_pApp = ApplicationCreate();
  NotifyResourceLoad("after.dds");
  EXPECT_EQ(AppLoadedFileCount(), 0);
}

// A new game after a lost one ends the tutorial through the profile link, whichever profile it
// reaches.
TEST_F(ApplicationTest, ANewGameAfterAGameOverClearsTheTutorial) {
  static int s_iCleared = 0;
  s_iCleared = 0;
  const ProfileLinks_t kept = g_ProfileLinks;
  g_ProfileLinks.m_pfnClearTutorial = [] { ++s_iCleared; };
  Play();
  m_pApp->GameOverStart();
  m_pApp->GameOverEnd();
  GetYesNoMessageBox()->Answer(0);  // "no": back to the menu, the tutorial kept
  EXPECT_EQ(s_iCleared, 0);
  Play();
  m_pApp->GameOverStart();
  m_pApp->GameOverEnd();
  GetYesNoMessageBox()->Answer(1);
  EXPECT_EQ(s_iCleared, 1);
  g_ProfileLinks = kept;
}

// One phase callback at a time in the frame engine, each handing dt to the application; the menu
// runs the key checks, the loading screen does not, and the game draws nothing without a camera.
TEST_F(ApplicationTest, EachPhaseInstallsItsOwnCallback) {
  const struct {
    void (*enter)();
    AppPhase_t phase;
    FramesUpdateCallback_t callback;
    int keyChecks;
  } phases[] = {
      {[] { EnterMenuMode(true); }, APP_PHASE_MENU, MenuPhaseUpdate, 1},
      {AppEnterLoadingPhase, APP_PHASE_LOADING, LoadingPhaseUpdate, 0},
      {AppEnterGamePhase, APP_PHASE_GAME, GamePhaseUpdate, 1},
      {AppClearPhase, APP_PHASE_NONE, nullptr, 0},
  };
  for (const auto& phase : phases) {
    SCOPED_TRACE(testing::Message() << "phase " << phase.phase);
    phase.enter();
    EXPECT_EQ(AppGetPhase(), phase.phase);
    EXPECT_EQ(FramesGetUpdateCallback(), phase.callback);
    AppFrameServicesRecordReset();
    FramesUpdate(0.02);
    EXPECT_EQ(AppFrameServicesRecord().m_iKeyChecks, phase.keyChecks);
    EXPECT_EQ(AppFrameServicesRecord().m_iListenerUpdates, 0);
    EXPECT_EQ(AppFrameServicesRecord().m_iCaptureIndicators, 0);
  }
  // Without the application object a phase callback does nothing.
  EnterMenuMode(true);
  ApplicationDestroy();
  AppFrameServicesRecordReset();
  FramesUpdate(0.02);
  EXPECT_EQ(AppFrameServicesRecord().m_iKeyChecks, 0);
  m_pApp = ApplicationCreate();
}

// The game's world flag word: 0x200012, with 0x400000 for "cl_decal" and 4 for "r_shadowmap".
TEST_F(ApplicationTest, TheWorldFlagWordFollowsDecalsAndShadowMaps) {
  const uint8_t decal = g_EngineSettings.m_bClDecal, shadow = g_EngineSettings.m_bRShadowmap;
  const struct {
    uint8_t decal, shadow;
    uint32_t flags;
  } cases[] = {{0, 0, 0x200012u}, {1, 0, 0x600012u}, {0, 1, 0x200016u}, {1, 1, 0x600016u}};
  for (const auto& c : cases) {
    g_EngineSettings.m_bClDecal = c.decal;
    g_EngineSettings.m_bRShadowmap = c.shadow;
    EXPECT_EQ(WorldGameFlags(), c.flags) << int(c.decal) << int(c.shadow);
  }
  g_EngineSettings.m_bClDecal = decal;
  g_EngineSettings.m_bRShadowmap = shadow;
}

// Pauses and game overs raise and lower the input block in pairs, never below 0: a game over's
// block is given back by its end whatever pauses came between.
TEST_F(ApplicationTest, PausesAndGameOversRaiseAndLowerTheBlockInPairs) {
  Play();
  const struct {
    const char* step;
    int32_t block;
  } steps[] = {
      {"pause", 1}, {"start", 2}, {"resume", 1}, {"end", 0},    {"resume", 0},
      {"end", 0},   {"pause", 1}, {"pause", 2},  {"resume", 1}, {"resume", 0},
  };
  for (const auto& step : steps) {
    const std::string name = step.step;
    if (name == "pause") m_pApp->SetPause(true);
    if (name == "resume") m_pApp->SetPause(false);
    if (name == "start") m_pApp->GameOverStart();
    if (name == "end") m_pApp->GameOverEnd();
    EXPECT_EQ(InputBlockCount(), step.block) << name;
  }
}

// A won game's end closes whatever panel is open by the play screen's state and then leaves for
// the outro; the states without a panel are left alone.
TEST_F(ApplicationTest, AWonGameClosesEveryPanelByItsState) {
  const struct {
    int32_t state;
    int32_t closedWindow;
    int32_t stateAfter;
  } cases[] = {
      {PLAYSCREEN_GAME, PLAYSCREEN_WINDOW_NONE, PLAYSCREEN_GAME},
      {PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_EXIT_GAME, PLAYSCREEN_GAME},
      {2, PLAYSCREEN_WINDOW_NONE, 2},
      {PLAYSCREEN_BOOK, PLAYSCREEN_WINDOW_BOOK, PLAYSCREEN_GAME},
      {PLAYSCREEN_INVENTORY, PLAYSCREEN_WINDOW_INVENTORY, PLAYSCREEN_GAME},
      {PLAYSCREEN_TRADING, PLAYSCREEN_WINDOW_TRADING, PLAYSCREEN_GAME},
      {PLAYSCREEN_GAME_OVER, PLAYSCREEN_WINDOW_NONE, PLAYSCREEN_GAME},
      {PLAYSCREEN_MENU, PLAYSCREEN_WINDOW_NONE, PLAYSCREEN_MENU},
      {PLAYSCREEN_JOURNAL, PLAYSCREEN_WINDOW_JOURNAL, PLAYSCREEN_GAME},
      {PLAYSCREEN_REST, PLAYSCREEN_WINDOW_REST, PLAYSCREEN_GAME},
      {PLAYSCREEN_MAP, PLAYSCREEN_WINDOW_MAP, PLAYSCREEN_GAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state);
    m_pScreen = PlayScreenCreate();
    Play();
    m_pScreen->m_iWindowState = c.state;
    GetMenuFrameSet()->m_bGameOverShown = c.state == PLAYSCREEN_GAME_OVER;
    m_pApp->m_bGameWon = true;
    m_pApp->GameOverStart();
    m_pApp->GameOverEnd();
    for (int32_t window = 1; window < PLAYSCREEN_WINDOW_COUNT; ++window)
      EXPECT_EQ(m_pScreen->m_aiClosed[window], window == c.closedWindow ? 1 : 0) << "window " << window;
    EXPECT_EQ(m_pScreen->m_iWindowState, c.stateAfter);
    EXPECT_FALSE(GetMenuFrameSet()->m_bGameOverShown);
    EXPECT_FALSE(GetYesNoMessageBox()->IsVisible());
    EXPECT_FALSE(AppIsInGame());
    EXPECT_EQ(AppGetPhase(), APP_PHASE_NONE);
    EXPECT_EQ(FramesGetUpdateCallback(), nullptr);
    EXPECT_EQ(InputBlockCount(), 0);
  }
}

namespace {
int g_iReloadsSeen = 0;
void CountReloads(const char*) { ++g_iReloadsSeen; }

// Each function on the reload list once, and how many there are.
int DistinctReloadHandlers() {
  int count = 0;
  for (auto* node = g_FileReloadCallbacks.GetHead(); node; node = node->m_pNext) {
    for (auto* before = g_FileReloadCallbacks.GetHead(); before != node; before = before->m_pNext)
      EXPECT_NE(before->m_pFunction, node->m_pFunction) << "a handler listed twice";
    ++count;
  }
  return count;
}
}  // namespace

// Reloading the tables of the set already active changes nothing at all; a switch of the set
// builds the tables again, with each reload handler listed once, so a file change reported
// afterwards runs every handler once and the pass reaches the end of the list.
TEST_F(ApplicationTest, TablesReloadOnlyForAnotherFileSetWithEachHandlerListedOnce) {
  const std::string table = "@head;GameEffectName;SoundTechName\nbarrel;BARREL_DUST;barrel_break\n";
  ASSERT_TRUE(ContainerEffectsLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  const bool addon = FileGetAddonFlag();
  m_pApp->ReloadTables(addon);
  EXPECT_NE(ContainerEffectFind("barrel"), nullptr);
  EXPECT_EQ(FileGetAddonFlag(), addon);

  ContainerEffectsFree();
  ASSERT_TRUE(GetModuleRpg()->Init());
  ContainerEffectsRegisterReload();
  // The sound tables as the misc module's start reads them, the interface's as the frames' and
  // the interface's modules do.
  GameSoundTablesLoad();
  FrameTextsLoad();
  FramesTableInit();
  UILocalizationTableInit();
  UITooltipTableInit();
  UIFontTableInit();
  const int handlers = DistinctReloadHandlers();
  for (bool set : {!addon, addon, !addon}) {
    m_pApp->ReloadTables(set);
    EXPECT_EQ(FileGetAddonFlag(), set);
    EXPECT_EQ(DistinctReloadHandlers(), handlers);
  }
  g_iReloadsSeen = 0;
  g_FileReloadCallbacks.Add(CountReloads);
  for (const char* name : {"container_effects.csv", "maps.csv", "portals.csv", "other.csv"})
    g_FileReloadCallbacks.Run(name);
  EXPECT_EQ(g_iReloadsSeen, 4);
  g_FileReloadCallbacks.Unregister(CountReloads);
  m_pApp->ReloadTables(addon);
  ContainerEffectsFree();
  GameSoundTablesFree();
  GetModuleRpg()->Shutdown();
  FrameTextsFree();
  FramesTableClear();
  UILocalizationTableClear();
  UITooltipTableClear();
  UIFontTableClear();
}

// The game's frame with a camera: the key checks, the sound listener at the camera and the
// capture indicator run once each; without a camera the frame stops after the key checks.
TEST_F(ApplicationTest, TheGameFrameRunsItsServicesWhenACameraGivesAView) {
  AppEnterGamePhase();
  AppFrameServicesRecordReset();
  FramesUpdate(0.02);
  EXPECT_EQ(AppFrameServicesRecord().m_iKeyChecks, 1);
  EXPECT_EQ(AppFrameServicesRecord().m_iListenerUpdates, 0);

  auto* camera = new Camera_c("playercamera");
  ASSERT_TRUE(CameraAdd(camera));
  ASSERT_TRUE(CameraSwitchTo("playercamera", 0.0));
  AppFrameServicesRecordReset();
  FramesUpdate(0.02);
  EXPECT_EQ(AppFrameServicesRecord().m_iKeyChecks, 1);
  EXPECT_EQ(AppFrameServicesRecord().m_iListenerUpdates, 1);
  EXPECT_EQ(AppFrameServicesRecord().m_iCaptureIndicators, 1);
  CameraClearAll();
  EnterMenuMode(true);
}

// A capture opens paused and writes nothing until capturing is switched on; a new one replaces
// the open one, and the object's end closes it.
TEST_F(ApplicationTest, ACaptureOpensPausedAndTheNextOneReplacesIt) {
  EXPECT_EQ(m_pApp->m_pCaptureWriter, nullptr);
  m_pApp->StartAviCapture("first");
  ASSERT_NE(m_pApp->m_pCaptureWriter, nullptr);
  EXPECT_FALSE(m_pApp->m_bCapturing);
  m_pApp->CaptureAviFrame();
  EXPECT_EQ(m_pApp->m_pCaptureWriter->GetFrameCounter(), 0);
  m_pApp->m_bCapturing = true;
  m_pApp->StartAviCapture("second");
  EXPECT_FALSE(m_pApp->m_bCapturing);
  m_pApp->StopAviCapture();
  EXPECT_EQ(m_pApp->m_pCaptureWriter, nullptr);
  m_pApp->StopAviCapture();
  m_pApp->StartAviCapture("left open");
  ApplicationDestroy();
  m_pApp = ApplicationCreate();
  EXPECT_EQ(m_pApp->m_pCaptureWriter, nullptr);
}
