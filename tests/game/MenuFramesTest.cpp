// MenuFramesTest.cpp -- the menus and the loading screen: the set's windows by index with the
// resources the frames table gives them, the switch into the menu phase, the load pictures in turn,
// the fade into the loading phase and the redraws of the progress on the engine clock, the
// progress's passes and its overflow, the loading screen's ready state, its click and the input it
// drops, the fade frame over the first moments of play, and the chains of the menus' movies
// without their files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/CallbackLists.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/ClientLinks.h"
#include "game/Game.h"
#include "game/GameLinks.h"
#include "game/LoadingScreen.h"
#include "game/MenuChoices.h"
#include "game/MenuConnecting.h"
#include "game/MenuFrameSet.h"
#include "game/MenuMovies.h"
#include "gameui/Credits.h"
#include "game/ModuleGameTimeTrackers.h"
#include "game/PlayerProfiles.h"
#include "gameui/BackgroundFader.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "input/InputDeviceKeyboard.h"
#include "input/InputDeviceMouse.h"
#include "input/InputMsgDevices.h"
#include "input/ModuleInput.h"
#include "level/LevelLinks.h"
#include "HXParticles/SceneFxTemplate.h"
#include "net/GameClient.h"
#include "net/MapInfoTable.h"
#include "net/ModuleGameNet.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
double g_dNow = 100.0;
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// A frame that runs in every pass: it notes what the loading picture's opacity was and moves the
// engine clock on by its step.
class ClockFrame : public Frame_c {
 public:
  ClockFrame() {
    Link();
    Show(true, false);
  }
  void Update(double) override {
    const MenuFrameSet_c* menus = GetMenuFrameSet();
    if (menus && menus->m_pLoading && menus->m_pLoading->m_pBackground)
      m_Opacities.push_back(static_cast<int>(menus->m_pLoading->m_pBackground->GetOpacity()));
    g_dNow += m_dStep;
  }
  // A tenth of a second and a microsecond, which the clock's rounding cannot take below a tenth.
  double m_dStep = 0.100001;
  std::vector<int> m_Opacities;
};

class MenuFramesTest : public test::RenderMediaTest {
 protected:
  MenuFramesTest() : RenderMediaTest("menuframes", false) {}
  void FillMedia() override {
    for (const char* name : {"p1.dds", "p2.dds", "p3.dds", "bar.dds", "menu.dds", "ingame.dds"})
      Picture(name);
    ASSERT_TRUE(
        test::WriteFile(m_sMedia + "/maps.csv",
                        "@head,lit_name,load_pics\nother.ls,Other,\nvale.ls,Vale,p1.dds p2.dds p3.dds\n"));
    ASSERT_TRUE(
        test::WriteFile(m_sMedia + "/frames.csv",
                        "@head,type\nmq_loading,econom\nmqmenu_main,MENU\nmqingame_background,GAME\n"));
    const std::string picture =
        "frame_object_begin picture\nframe_object_name %s\nframe_object_position 0 0 1 1\n"
        "frame_object_picture %s\nframe_object_end\n";
    auto object = [&](const char* name, const char* texture) {
      char text[512];
      std::snprintf(text, sizeof(text), picture.c_str(), name, texture);
      return std::string(text);
    };
    ASSERT_TRUE(test::WriteFile(
        m_sMedia + "/mq_loading.ui",
        "frame_begin\n" + object("readytoplay", "bar.dds") + object("readytoplay_back", "bar.dds") +
            object("picture_loading", "bar.dds") + object("back_pic", "p1.dds") + "frame_end\n"));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mqmenu_main.ui",
                                "frame_begin\n" + object("back", "menu.dds") + "frame_end\n"));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mqingame_background.ui",
                                "frame_begin\n" + object("back", "ingame.dds") + "frame_end\n"));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mq_credits.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mq_credits.ui")));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/ui_credits.csv", "@head;text\nrow1;Made by us\n"));
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    Win32SetClockHook([] { return static_cast<ULONGLONG>(g_dNow * 1e9); });
    FramesTableInit();
    ASSERT_TRUE(MapInfoTableLoad("maps.csv"));
    InputBlockReset();
    // The current profile starts with no map shown yet, whatever a game before left in it.
    for (uint32_t& counter : mq::GetCurrentProfile()->m_aMapCounters) counter = 0;
    mq::GetCurrentProfile()->m_szName[0] = 0;
    ApplicationCreate();
    MenuFrameSetCreate();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    GetApplication()->EndSession(true);
    MenuFrameSetDestroy();
    ApplicationDestroy();
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FramesTableClear();
    MapInfoTableFree();
    InputBlockReset();
    AppClearPhase();
    for (uint32_t& counter : mq::GetCurrentProfile()->m_aMapCounters) counter = 0;
    mq::GetCurrentProfile()->m_szName[0] = 0;
    Win32SetClockHook(nullptr);
    GetModuleGameNet()->Shutdown();
    RenderMediaTest::TearDown();
  }
  static MenuFrameSet_c* Menus() { return GetMenuFrameSet(); }
  static UIGameLoading_c* Loading() { return GetMenuFrameSet()->m_pLoading; }
  static int Overflows() {
    int count = 0;
    for (const std::string& warning : g_Warnings) count += warning.find("overflowed") != std::string::npos;
    return count;
  }
};
}  // namespace

TEST_F(MenuFramesTest, TheSetHoldsAWindowAtEveryIndexAndTheMenuModeSwitchesTheirResources) {
  for (int32_t index = 0; index < MENU_FRAME_COUNT; ++index) {
    SCOPED_TRACE(index);
    ASSERT_NE(Menus()->Frame(index), nullptr);
    EXPECT_FALSE(Menus()->Frame(index)->IsVisible());
  }
  EXPECT_EQ(Menus()->Frame(MENU_FRAME_COUNT), nullptr);
  EXPECT_EQ(Menus()->Frame(-1), nullptr);
  EXPECT_STREQ(Menus()->Frame(MENU_MAIN)->GetName(), "mqmenu_main");
  EXPECT_STREQ(Menus()->Frame(MENU_SAVE)->GetName(), "mqmenu_saveload");
  EXPECT_EQ(Menus()->Frame(MENU_LOADING), Loading());
  EXPECT_EQ(Menus()->Frame(MENU_CONNECTING), Menus()->m_pConnecting);
  // The loading screen is economical; the windows without a row are not.
  EXPECT_TRUE(Loading()->m_bEconom);
  EXPECT_FALSE(Menus()->Frame(MENU_MAIN)->m_bEconom);

  auto texture = [](int32_t index) {
    return dynamic_cast<FramePicture_c*>(Menus()->Frame(index)->GetFirstObject())->m_pTexture;
  };
  // Each entry raises the input block again; the menus' frames load, the game's release.
  for (int entry = 1; entry <= 2; ++entry) {
    EnterMenuMode(entry == 1);
    EXPECT_EQ(InputBlockCount(), entry);
    EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
    EXPECT_NE(texture(MENU_MAIN), nullptr);
    EXPECT_EQ(texture(MENU_INGAME_BACKGROUND), nullptr);
  }
  EXPECT_TRUE(Menus()->IsShown(MENU_MAIN));
  EXPECT_TRUE(Menus()->IsShown(MENU_VIDEO_BACK));
  // An economical window holds its resources only while it is shown.
  Loading()->ShowLoading(true);
  EXPECT_NE(Loading()->m_pBackground->m_pTexture, nullptr);
  EnterMenuMode(false);
  EXPECT_FALSE(Loading()->IsVisible());
  EXPECT_EQ(Loading()->m_pBackground->m_pTexture, nullptr);
}

TEST_F(MenuFramesTest, AMapsLoadPicturesFollowEachOtherOnItsProfilesCounter) {
  AppPendingGamePath() = "vale.ls";
  uint32_t& counter = mq::GetCurrentProfile()->m_aMapCounters[1];
  struct Case {
    uint32_t counterBefore;
    const char* picture;
    uint32_t counterAfter;
  } cases[] = {
      {0, "p1.dds", 1},
      {1, "p2.dds", 2},
      {2, "p3.dds", 3},
      {3, "p1.dds", 1},
      // A damaged profile's counter at or past the pictures starts the round again.
      {0xFFFFFFFFu, "p1.dds", 1},
      {7, "p1.dds", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counterBefore);
    counter = c.counterBefore;
    ChooseLoadingPicture(Loading());
    EXPECT_STREQ(Loading()->m_pBackground->m_szTexture, c.picture);
    EXPECT_EQ(counter, c.counterAfter);
  }
  // A map without pictures (or without a row) leaves the picture and the counters alone.
  for (const char* path : {"other.ls", "nowhere.ls"}) {
    AppPendingGamePath() = path;
    ChooseLoadingPicture(Loading());
    EXPECT_STREQ(Loading()->m_pBackground->m_szTexture, "p1.dds");
  }
  EXPECT_EQ(mq::GetCurrentProfile()->m_aMapCounters[0], 0u);

  // A save being loaded names its map while the pending path is the profile's folder.
  AppPendingGamePath() = "/profiles/hero";
  AppLoadingMapName() = "vale";
  counter = 1;
  ChooseLoadingPicture(Loading());
  EXPECT_STREQ(Loading()->m_pBackground->m_szTexture, "p2.dds");
  EXPECT_EQ(counter, 2u);
  AppLoadingMapName() = "";
}

TEST_F(MenuFramesTest, TheFadeIntoTheLoadingPhaseGrowsThePicturesOpacityOnTheEngineClock) {
  struct Case {
    double seconds;
    std::vector<int> opacities;  // at each frame of the fade
  } cases[] = {
      {0.4, {0, 63, 127, 191}},
      // No time, or less: full at once, without a frame.
      {0.0, {}},
      {-1.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    auto* clock = new ClockFrame;
    AppPendingGamePath() = "vale.ls";
    FadeToLoadingPhase(c.seconds);
    EXPECT_EQ(clock->m_Opacities, c.opacities);
    EXPECT_EQ(Loading()->m_pBackground->GetOpacity(), 255u);
    EXPECT_EQ(AppGetPhase(), APP_PHASE_LOADING);
    EXPECT_TRUE(Loading()->IsVisible());
    EXPECT_FALSE(Loading()->IsReady());
    delete clock;
  }
  // The players menu's own loop runs frames for its time, and at least one.
  for (const auto& [seconds, frames] : {std::pair<double, size_t>{0.35, 4}, {0.0, 1}}) {
    auto* clock = new ClockFrame;
    RenderFramesFor(seconds);
    EXPECT_EQ(clock->m_Opacities.size(), frames) << seconds;
    delete clock;
  }
  // A clock that stands still ends the fade all the same.
  auto* still = new ClockFrame;
  still->m_dStep = 0.0;
  FadeToLoadingPhase(0.4);
  EXPECT_EQ(still->m_Opacities.size(), 401u);
  delete still;
}

TEST_F(MenuFramesTest, TheProgressRedrawsAtMost30TimesASecondAndWarnsOfAPassDoneTooOften) {
  auto* clock = new ClockFrame;
  clock->m_dStep = 0.0;
  // Not shown: no report counts.
  LoadingProgressReset(false);
  LoadingProgressSetStep(0, 0.001f);
  UIMenu_c::LoadingRender(0);
  EXPECT_EQ(LoadingProgress().m_afDone[0], 0.0f);

  Loading()->ShowLoading(true);
  clock->m_Opacities.clear();
  for (int i = 0; i < 1000; ++i) {
    g_dNow += 0.001;
    UIMenu_c::LoadingRender(0);
  }
  EXPECT_LE(clock->m_Opacities.size(), 30u);
  EXPECT_GE(clock->m_Opacities.size(), 28u);
  EXPECT_NEAR(LoadingProgress().m_fTotal, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(Loading()->m_pProgress->m_fRight, LoadingProgress().m_fTotal);
  EXPECT_EQ(Overflows(), 0);

  // At a map change the generation weighs 1: two reports of 0.75 fill the total and overflow.
  LoadingProgressReset(true);
  LoadingProgressSetStep(0, 0.75f);
  UIMenu_c::LoadingRender(0);
  EXPECT_EQ(Overflows(), 0);
  UIMenu_c::LoadingRender(0);
  EXPECT_EQ(Overflows(), 1);
  EXPECT_NE(std::find(g_Warnings.begin(), g_Warnings.end(),
                      "UIMenu_c::LoadingRender: pass 0 overflowed. is code ok?"),
            g_Warnings.end());
  EXPECT_EQ(LoadingProgress().m_fTotal, 1.0f);
  // Passes outside 0..3 change nothing.
  const LoadingProgress_t before = LoadingProgress();
  for (int pass : {-1, 4, 1 << 30}) {
    LoadingProgressSetStep(pass, 0.5f);
    UIMenu_c::LoadingRender(pass);
  }
  EXPECT_EQ(std::memcmp(&before, &LoadingProgress(), sizeof(before)), 0);
  delete clock;
}

TEST_F(MenuFramesTest, TheLevelsEffectsAndTheGamesEffectsAreStepsOfTheirPasses) {
  GameLinksInstall();
  Loading()->ShowLoading(true);
  LoadingProgressReset(false);
  g_LevelLinks.m_pfnLoadingSetStep(0, 0.25f);
  for (int i = 0; i < 4; ++i) g_LevelLinks.m_pfnLoadingRender(0);
  EXPECT_FLOAT_EQ(LoadingProgress().m_afDone[0], 1.0f);
  EXPECT_FLOAT_EQ(LoadingProgress().m_fTotal, 0.5f);
  // A level without effects reports nothing.
  g_LevelLinks.m_pfnLoadingSetStep(0, 0.0f);
  g_LevelLinks.m_pfnLoadingRender(0);
  EXPECT_FLOAT_EQ(LoadingProgress().m_fTotal, 0.5f);
  g_LevelLinks = {};
  FxSetProgressCallbacks(nullptr, nullptr);
}

TEST_F(MenuFramesTest, TheWaitingWindowRunsItsFunctionOnceAndTheOptionsFollowTheGame) {
  static int s_iRuns = 0;
  s_iRuns = 0;
  Menus()->m_pWaiting->m_pfnOneShot = [] { ++s_iRuns; };
  Menus()->Show(MENU_WAITING, true);
  FramesUpdate(0.1);
  FramesUpdate(0.1);
  EXPECT_EQ(s_iRuns, 1);
  EXPECT_EQ(Menus()->m_pWaiting->m_pfnOneShot, nullptr);
  // The in-game options while a map loads or runs, the menu's after the menus return.
  FadeToLoadingPhase(0.0);
  ShowOptionsMenu();
  EXPECT_TRUE(Menus()->IsShown(MENU_INGAME_OPTIONS));
  EnterMenuMode(false);
  ShowOptionsMenu();
  EXPECT_TRUE(Menus()->IsShown(MENU_OPTIONS));
  ShowPlayersMenu();
  EXPECT_TRUE(Menus()->IsShown(MENU_PLAYERS));
}

TEST_F(MenuFramesTest, TheReadyScreenShowsAfterItsCountdownAndAClickOrAKeyStartsPlay) {
  CreateGameClient();
  struct Case {
    const char* name;
    bool (*start)(UIGameLoading_c* loading);
  } cases[] = {
      {"click", [](UIGameLoading_c* loading) { return loading->OnCommand("readytoplay_back"); }},
      {"key", [](UIGameLoading_c* loading) { return !loading->OnKey(57, true, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_pGameClient->m_iGameState = GAME_STATE_STARTED;
    Loading()->ShowLoading(true);
    EXPECT_FALSE(Loading()->m_pReady->IsShown());
    EXPECT_TRUE(Loading()->m_pProgress->IsShown());
    EXPECT_EQ(Loading()->m_fGearSpeed, 30.0f);
    // Not ready: a click or a key does nothing.
    EXPECT_FALSE(Loading()->OnCommand("readytoplay_back"));
    EXPECT_FALSE(Loading()->OnKey(57, true, 0));
    EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_STARTED);
    Loading()->SetReady(true);
    FramesUpdate(0.1);
    EXPECT_FALSE(Loading()->IsReady());
    FramesUpdate(0.11);
    EXPECT_TRUE(Loading()->IsReady());
    EXPECT_TRUE(Loading()->m_pReady->IsShown());
    EXPECT_TRUE(Loading()->m_pReadyBack->IsShown());
    EXPECT_FALSE(Loading()->m_pProgress->IsShown());
    EXPECT_EQ(Loading()->m_fGearSpeed, 0.0f);
    // A key going up is no start.
    Loading()->OnKey(57, false, 0);
    EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_STARTED);
    EXPECT_TRUE(c.start(Loading()));
    EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_PLAYING);
    EXPECT_FALSE(Loading()->IsReady());
  }
}

// Keys and buttons given while the map loads are not play's: the loading screen drops what is
// pending as it shows and again as it becomes ready; what comes after is kept.
TEST_F(MenuFramesTest, KeysPressedBeforeTheGameIsReadyAreDiscarded) {
  InputSetMessageMode(true);
  ASSERT_TRUE(GetModuleInput()->Init());
  InputDeviceMsgKeyboard_c* keyboard = GetMessageKeyboard();
  InputDeviceMsgMouse_c* mouse = GetMessageMouse();
  ASSERT_NE(keyboard, nullptr);
  ASSERT_NE(mouse, nullptr);
  auto press = [keyboard](UINT key) {
    Win32HeadlessKey(key, true);
    keyboard->OnKeyMessage(key, true);
  };
  press('A');
  ASSERT_TRUE(keyboard->HasPendingKeyDown());
  Loading()->ShowLoading(true);
  EXPECT_FALSE(keyboard->HasPendingKeyDown()) << "a key from before the load";

  press(VK_SPACE);
  mouse->OnMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON);
  Loading()->SetReady(true);
  FramesUpdate(0.1);
  EXPECT_TRUE(keyboard->HasPendingKeyDown()) << "the ready countdown still runs";
  FramesUpdate(0.11);
  ASSERT_TRUE(Loading()->IsReady());
  EXPECT_FALSE(keyboard->HasPendingKeyDown());
  InputPollDevices();
  EXPECT_EQ(g_pKeyboard->GetKeyEvents()[0], 0) << "no key of the load reaches play";
  EXPECT_EQ(g_pMouse->GetButtonEvents()[0], 0u) << "nor a button";

  press(VK_RETURN);
  InputPollDevices();
  EXPECT_EQ(g_pKeyboard->GetKeyEvents()[0], 0x8000 | 0x1C) << "a key once ready is play's";
  for (UINT key : {UINT('A'), UINT(VK_SPACE), UINT(VK_RETURN)}) Win32HeadlessKey(key, false);
  GetModuleInput()->Shutdown();
  InputSetMessageMode(false);
}

// Play begins under the opaque fade frame, which comes down with the fade-out that starts 3 s in
// and takes 2 s; until then the auto-save waits, and from then on it may run.
TEST_F(MenuFramesTest, TheFadeFrameOverPlayComesDownWithItsFadeAndTheAutosaveRunsAgain) {
  ASSERT_TRUE(GetModuleGameTimeTrackers()->Init());
  GameCreate();
  PlayScreenCreate();
  GameClientLinksInstall();
  BackgroundFaderCreate();
  g_GameClientHooks.m_pfnBeginPlay();
  EXPECT_TRUE(Menus()->m_bFadeFrameShown);
  EXPECT_TRUE(GetBackgroundFader()->IsVisible());
  EXPECT_EQ(GetBackgroundFader()->GetOpacity(), 255);
  const struct {
    int frame;  // of a tenth of a second
    bool shown;
  } moments[] = {{29, true}, {40, true}, {45, true}, {52, false}, {80, false}};
  int frame = 0;
  for (const auto& moment : moments) {
    for (; frame < moment.frame; ++frame) {
      GetModuleGameTimeTrackers()->Update(0.1);
      // The frame list's pass moves the fader; play's frame reads it.
      FramesUpdate(0.1);
      FadeFrameUpdate(0.1);
    }
    SCOPED_TRACE(moment.frame);
    EXPECT_EQ(Menus()->m_bFadeFrameShown, moment.shown);
    EXPECT_EQ(g_GameClientHooks.m_pfnAutosaveAllowed(), !moment.shown);
    if (moment.frame == 40) {
      EXPECT_LT(Menus()->m_fFadeOpacity, 1.0f) << "fading";
    }
  }
  EXPECT_EQ(Menus()->m_fFadeOpacity, 0.0f);
  EXPECT_FALSE(GetBackgroundFader()->IsVisible());

  g_GameClientHooks = {};
  GetModuleGameTimeTrackers()->Shutdown();
  PlayScreenDestroy();
  GameDestroy();
  delete GetBackgroundFader();
  EXPECT_EQ(GetBackgroundFader(), nullptr);
}

// The outro leads to the credits clip, whose end lifts the input block and shows the credits
// window over nothing else; closing it enters the menus.
TEST_F(MenuFramesTest, TheCreditsClipEndsInTheCreditsWindowWhoseCloseEntersTheMenus) {
  UIVideoClipPlayer_c* player = Menus()->m_pVideoClip;
  ASSERT_NE(player, nullptr);
  CreditsWindowCreate();
  UICredits_c* credits = GetCreditsWindow();
  ASSERT_NE(credits, nullptr);
  g_UICreditsLinks.m_pfnEnterMenuMode = EnterMenuMode;
  std::strcpy(mq::GetCurrentProfile()->m_szName, "hero");
  AppClearPhase();
  SetInputBlock(true);
  player->Play(MENU_CLIP_OUTRO);
  EXPECT_FALSE(player->IsVisible());
  EXPECT_EQ(player->m_iKind, MENU_CLIP_CREDITS);
  EXPECT_TRUE(credits->IsVisible());
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_FALSE(Menus()->IsShown(MENU_MAIN));
  EXPECT_EQ(AppGetPhase(), APP_PHASE_NONE);
  EXPECT_FALSE(credits->OnKey(1, true, 0));  // Escape
  EXPECT_FALSE(credits->IsVisible());
  EXPECT_TRUE(Menus()->IsShown(MENU_MAIN));
  EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
  g_UICreditsLinks = {};
  delete credits;
  EXPECT_EQ(GetCreditsWindow(), nullptr);
}

TEST_F(MenuFramesTest, WithoutTheirMoviesTheClipsEndAtOnceAndTheirChainsGoOn) {
  UIVideoClipPlayer_c* player = Menus()->m_pVideoClip;
  ASSERT_NE(player, nullptr);
  struct Case {
    int32_t kind;
    const char* profileName;
    int32_t kindAfter;
    int32_t shownAfter;  // the menu shown after the chain, -1 none
    AppPhase_t phase;
  } cases[] = {
      {MENU_CLIP_INTRO, "", MENU_CLIP_INTRO, MENU_PLAYER_CREATE, APP_PHASE_MENU},
      {MENU_CLIP_INTRO, "hero", MENU_CLIP_INTRO, MENU_MAIN, APP_PHASE_MENU},
      {MENU_CLIP_OUTRO, "hero", MENU_CLIP_CREDITS, -1, APP_PHASE_NONE},
      {MENU_CLIP_GAME_INTRO, "hero", MENU_CLIP_GAME_INTRO, MENU_CONNECTING, APP_PHASE_LOADING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::strcpy(mq::GetCurrentProfile()->m_szName, c.profileName);
    AppClearPhase();
    for (int32_t index = 0; index < MENU_FRAME_COUNT; ++index) Menus()->Frame(index)->Show(false, false);
    player->Play(c.kind);
    EXPECT_FALSE(player->IsVisible());
    EXPECT_EQ(player->m_iKind, c.kindAfter);
    EXPECT_EQ(AppGetPhase(), c.phase);
    if (c.shownAfter >= 0) {
      EXPECT_TRUE(Menus()->IsShown(c.shownAfter));
    }
  }
  // The game intro's end is a new game on the first map.
  EXPECT_STREQ(AppPendingGamePath().Get(), kFirstMapScript);
  EXPECT_EQ(Menus()->m_pConnecting->m_iMode, CONNECTING_NEW_GAME);
  // The game intro and the credits leave the menus (for the credits window here).
  CreditsWindowCreate();
  Menus()->Show(MENU_MAIN, true);
  PlayCredits();
  EXPECT_FALSE(Menus()->IsShown(MENU_MAIN));
  EXPECT_EQ(player->m_iKind, MENU_CLIP_CREDITS);
  ASSERT_NE(GetCreditsWindow(), nullptr);
  EXPECT_TRUE(GetCreditsWindow()->IsVisible());
  delete GetCreditsWindow();
}
