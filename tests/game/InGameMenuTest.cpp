// InGameMenuTest.cpp -- the small windows of the game flow: the in-game menu's buttons by the play
// screen's panel state (save, load and options only from the menu itself, cancel closing whatever
// is open), leaving the game or the program after the yes/no question and staying after no; the
// front end's quit question; the difficulty choice and its tutorial question written into the
// profile before the intro; the game-over text by the game's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/WinEntry.h"
#include "game/AppPhase.h"
#include "game/GameLinks.h"
#include "game/Application.h"
#include "game/InGameMenu.h"
#include "game/MenuFrameSet.h"
#include "game/MenuMovies.h"
#include "game/MenuSmallWindows.h"
#include "game/PlayerProfiles.h"
#include "game/PlayScreenPanels.h"
#include "gameui/GamePause.h"
#include "gameui/InputBlock.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/UIRecord.h"
#include "net/ModuleGameNet.h"
#include "tests/TestSupport.h"
#include "tests/game/MenuWindowsSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextWidgets.h"
#include "ui/UIMousePointer.h"

namespace {
// Drives the small windows by handing button names to OnCommand, or by calling the play screen's
// own functions, and then reads the outcome from wherever it lands: the screen's window state, the
// frame set, the pause and input block counts, the profile and the quit flag. Nearly all of that
// is global, so SetUp resets it before a test and TearDown puts it back afterwards. The media
// folder holds a single layout, the one for the game-over text. The order in SetUp matters: files
// and roots come first, then the windows, then the play screen and its links.
class InGameMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetModuleGameNet()->Init());
    FileSystemClear();
    m_Media = test::ScratchDir() + "/ingame_menu";
    // Files left by an earlier run would otherwise still be found through the search path.
    std::filesystem::remove_all(m_Media);
    std::filesystem::create_directories(m_Media);
    ASSERT_TRUE(
        test::WriteFile(m_Media + "/mq_game_over.ui",
                        "frame_begin\nframe_object_begin simple_text\nframe_object_name gameover_text\n"
                        "frame_object_position 0 0 1 1\nframe_object_end\nframe_end\n"));
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
    SetMediaRootOverride(m_Media.c_str());
    mq::SetProfileRootOverride(m_Media.c_str());
    test::MenuWindowsCreate();
    m_pScreen = PlayScreenCreate();
    ResetGameUIRecord();
    InputBlockReset();
    GamePauseReset();
    // The play screen reaches the game's menus as the game's start links them.
    m_SavedLinks = g_PlayScreenLinks;
    // The copy above must be taken first, because the install fills the same global table and
    // TearDown writes the copy back.
    PlayScreenLinksInstall();
    g_bQuitRequested = false;
  }
  void TearDown() override {
    g_PlayScreenLinks = m_SavedLinks;
    GamePauseReset();
    InputBlockReset();
    test::MenuWindowsDestroy();
    g_bQuitRequested = false;
    // The profile outlives the test. The difficulty test's last case, btn_normal answered with no,
    // leaves 1 and 0 there, so both fields are set again.
    mq::PlayerBaseProfile_c* profile = mq::GetCurrentProfile();
    profile->m_uDifficulty = 1;
    profile->m_bTutorial = 1;
    // The overrides go while m_Media still exists, so it does not matter whether they hold its
    // characters or a copy.
    SetMediaRootOverride(nullptr);
    mq::SetProfileRootOverride(nullptr);
    FileSystemClear();
    GetModuleGameNet()->Shutdown();
  }
  // The in-game menu open over a running game.
  void OpenMenu() {
    AppSetInGame(true);
    // The state is written directly, without a SetPlayscreenState transition. The menu's buttons
    // act according to this field, so it has to name the menu before one is pressed.
    m_pScreen->m_iWindowState = PLAYSCREEN_EXIT_GAME;
    ShowExitGame();
  }
  static UIIngameMenu_c* Menu() { return GetInGameMenu(); }
  static MenuFrameSet_c* Menus() { return GetMenuFrameSet(); }

  UIPlayScreen_c* m_pScreen = nullptr;
  std::string m_Media;
  UIPlayScreenLinks_s m_SavedLinks = {};
};
}  // namespace

TEST_F(InGameMenuTest, SaveLoadAndOptionsOpenOnlyFromTheMenuItself) {
  struct Case {
    const char* button;
    int32_t window;
    int32_t state;
  } cases[] = {{"btn_save", MENU_SAVE, PLAYSCREEN_SAVE},
               {"btn_load", MENU_LOAD, PLAYSCREEN_LOAD},
               {"btn_options", MENU_INGAME_OPTIONS, PLAYSCREEN_OPTIONS}};
  Menus()->m_bInGame = true;  // a map runs: the options are the in-game ones
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Hidden beforehand, so that finding the window shown later proves the button opened it.
    Menus()->Show(c.window, false);
    OpenMenu();
    ASSERT_TRUE(Menu()->IsVisible());
    EXPECT_TRUE(Menus()->IsShown(MENU_INGAME_BACKGROUND));
    // The record is reset only in SetUp and the count grows from case to case, so the check is
    // against the value just before the press.
    const int32_t minimap = GetGameUIRecord().m_iMinimapShown;
    EXPECT_TRUE(Menu()->OnCommand(c.button));
    EXPECT_FALSE(Menu()->IsVisible());
    // The in-game options show the in-game background behind themselves again.
    if (c.window != MENU_INGAME_OPTIONS) {
      EXPECT_FALSE(Menus()->IsShown(MENU_INGAME_BACKGROUND));
    }
    EXPECT_TRUE(Menus()->IsShown(c.window));
    EXPECT_EQ(m_pScreen->m_iWindowState, c.state);
    EXPECT_EQ(GetGameUIRecord().m_iMinimapShown, minimap + 1);
    // From another panel the button does nothing.
    Menus()->Show(c.window, false);
    m_pScreen->m_iWindowState = PLAYSCREEN_INVENTORY;
    // The return value says that the button's name is known, not that anything was opened: it is
    // true here although the window stays hidden and the state stays at the inventory.
    EXPECT_TRUE(Menu()->OnCommand(c.button));
    EXPECT_FALSE(Menus()->IsShown(c.window));
    EXPECT_EQ(m_pScreen->m_iWindowState, PLAYSCREEN_INVENTORY);
  }
  EXPECT_TRUE(Menu()->OnCommand("btn_quide"));
  EXPECT_FALSE(Menu()->OnCommand("btn_guide")) << "the in-game menu's guide button is spelled btn_quide";
}

TEST_F(InGameMenuTest, CancelClosesThePanelOfEachStateAndGoesHome) {
  struct Case {
    int32_t state;
    int32_t closedWindow;  // the closer that runs, or none
  } cases[] = {{PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_EXIT_GAME},
               {PLAYSCREEN_BOOK, PLAYSCREEN_WINDOW_BOOK},
               {PLAYSCREEN_INVENTORY, PLAYSCREEN_WINDOW_INVENTORY},
               {PLAYSCREEN_JOURNAL, PLAYSCREEN_WINDOW_JOURNAL},
               {PLAYSCREEN_MAP, PLAYSCREEN_WINDOW_MAP},
               {PLAYSCREEN_GAME, PLAYSCREEN_WINDOW_NONE},
               {PLAYSCREEN_OPTIONS, PLAYSCREEN_WINDOW_NONE},
               {PLAYSCREEN_SAVE, PLAYSCREEN_WINDOW_NONE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    OpenMenu();
    // Replaces the state OpenMenu has just set, so that cancel sees the case's panel as the open
    // one.
    m_pScreen->m_iWindowState = c.state;
    // Raised by hand so that the check below can see cancel clear it.
    m_pScreen->m_bMapChange = true;
    int32_t closed[PLAYSCREEN_WINDOW_COUNT];
    // The close counts run on through all cases, so each pass compares with its own copy.
    std::memcpy(closed, m_pScreen->m_aiClosed, sizeof(closed));
    EXPECT_TRUE(Menu()->OnCommand("btn_cancel"));
    // Looking at the whole range also catches a wrong closer: from PLAYSCREEN_BOOK the book's
    // count rises by one while the menu's own and the rest stay as they were.
    for (int32_t window = PLAYSCREEN_WINDOW_EXIT_GAME; window < PLAYSCREEN_WINDOW_COUNT; ++window)
      EXPECT_EQ(m_pScreen->m_aiClosed[window], closed[window] + (window == c.closedWindow ? 1 : 0)) << window;
    EXPECT_EQ(m_pScreen->m_iWindowState, PLAYSCREEN_GAME);
    EXPECT_FALSE(m_pScreen->m_bMapChange);
    // The loop does not check whether cancel hid the menu, so it is hidden here before the next
    // pass opens it.
    Menu()->Show(false, false);
  }
  // The load window of the menu: its pause goes, and the menu and the window hide.
  OpenMenu();
  m_pScreen->m_iWindowState = PLAYSCREEN_LOAD;
  Menus()->Show(MENU_LOAD, true);
  EXPECT_TRUE(Menu()->OnCommand("btn_cancel"));
  // The reason names both ends of the transition, which shows that cancel went through the state
  // machine and did not just overwrite the state.
  EXPECT_STREQ(GetGameUIRecord().m_pszLastPauseReason,
               "UIPlayScreen_c::SetPlayscreenState [PLAYSCREEN_LOAD -> PLAYSCREEN_GAME]");
  EXPECT_FALSE(Menus()->IsShown(MENU_LOAD));
  EXPECT_FALSE(Menu()->IsVisible());
}

TEST_F(InGameMenuTest, TheMenuHoldsOnePauseAcrossItsOptionsSaveAndLoadScreens) {
  m_pScreen->m_iWindowState = PLAYSCREEN_GAME;
  ASSERT_TRUE(m_pScreen->SetPlayscreenState(PLAYSCREEN_EXIT_GAME));
  EXPECT_TRUE(Menu()->IsVisible());
  // The steps depend on their order, as each starts in the state the last one left. Pauses and
  // blocks are totals after the step, not changes: opening options from the menu keeps 1 and 1,
  // going from the load list to play gives 0 and 0, and opening the menu again gives 1 and 1. A
  // total of 2 would mean a screen took a second pause on top of the menu's.
  const struct Step_t {
    const char* button;  // the menu's button, or null: back to the menu by the state machine
    int32_t target;
    int32_t state, pauses, blocks;
  } kSteps[] = {
      {"btn_options", 0, PLAYSCREEN_OPTIONS, 1, 1},
      {nullptr, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_EXIT_GAME, 1, 1},  // given back and taken again
      {"btn_save", 0, PLAYSCREEN_SAVE, 1, 1},
      {nullptr, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_EXIT_GAME, 1, 1},
      {"btn_load", 0, PLAYSCREEN_LOAD, 1, 1},
      {nullptr, PLAYSCREEN_GAME, PLAYSCREEN_GAME, 0, 0},  // from the load list back to play
      {nullptr, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_EXIT_GAME, 1, 1},
      {"btn_cancel", 0, PLAYSCREEN_GAME, 0, 0},
  };
  for (const Step_t& s : kSteps) {
    SCOPED_TRACE(s.button ? s.button : std::to_string(s.target).c_str());
    if (s.button)
      EXPECT_TRUE(Menu()->OnCommand(s.button));
    else
      EXPECT_TRUE(m_pScreen->SetPlayscreenState(s.target));
    EXPECT_EQ(m_pScreen->m_iWindowState, s.state);
    EXPECT_EQ(GamePauseCount(), s.pauses);
    EXPECT_EQ(InputBlockCount(), s.blocks);
  }
  // A game that ends under the menu gives its block back.
  ASSERT_TRUE(m_pScreen->SetPlayscreenState(PLAYSCREEN_EXIT_GAME));
  EXPECT_EQ(InputBlockCount(), 1);
  GamePauseReset();
  // The pause is already gone at this point, yet the block must still come back, taking its count
  // from 1 to 0.
  m_pScreen->DropMenuPause();
  EXPECT_EQ(InputBlockCount(), 0);
  // Hiding the menu normally gives its block back too. After the drop it must not do so twice, or
  // it would take away a block that someone else holds.
  HideExitGame();
  EXPECT_EQ(InputBlockCount(), 0) << "nothing more to give back";
}

TEST_F(InGameMenuTest, LeavingAsksFirstAndNoKeepsTheGameWithTheMenuOpen) {
  // The loaded texts read the same as their keys, so comparing a title or text with a key shows
  // which key the window asked for.
  test::KeyTexts_c texts({"exit_game_header", "exit_game_text", "exit_windows_text", "pause_text"});
  ASSERT_TRUE(texts.Loaded());
  OpenMenu();
  EXPECT_TRUE(Menu()->OnCommand("btn_exit"));
  UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
  ASSERT_TRUE(box->IsVisible());
  EXPECT_STREQ(box->m_szTitle, "exit_game_header");
  EXPECT_STREQ(box->m_szText, "exit_game_text");
  EXPECT_EQ(Menu()->GetFlags() & FRAME_TAKES_INPUT, 0u) << "the question is modal";
  // Answer takes 0 for no and 1 for yes. After no the menu must get its input flag back, or it
  // would stay on screen without reacting.
  box->Answer(0);
  EXPECT_TRUE(AppIsInGame());
  EXPECT_TRUE(Menu()->IsVisible());
  EXPECT_NE(Menu()->GetFlags() & FRAME_TAKES_INPUT, 0u);
  EXPECT_EQ(m_pScreen->m_iWindowState, PLAYSCREEN_EXIT_GAME);

  // Yes: the busy cursor, the game left for the main menu.
  EXPECT_TRUE(Menu()->OnCommand("btn_exit"));
  box->Answer(1);
  EXPECT_FALSE(AppIsInGame());
  EXPECT_FALSE(Menu()->IsVisible());
  EXPECT_TRUE(Menus()->IsShown(MENU_MAIN));
  EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
  // Leaving the game for the main menu must not be mistaken for quitting the program.
  EXPECT_FALSE(g_bQuitRequested);

  // Quitting the program from the menu.
  OpenMenu();
  // The yes above ended the game, so OpenMenu had to put it in play again before this button could
  // be tried.
  EXPECT_TRUE(Menu()->OnCommand("btn_exit_to_windows"));
  EXPECT_STREQ(box->m_szText, "exit_windows_text");
  box->Answer(1);
  EXPECT_TRUE(g_bQuitRequested);
}

TEST_F(InGameMenuTest, TheQuitQuestionClosesTheProgramOrHidesAndFreesThePlayersMenu) {
  Frame_c* players = Menus()->Frame(MENU_PLAYERS);
  Frame_c* question = Menus()->Frame(MENU_YES_NO);
  ASSERT_NE(dynamic_cast<UIYesNo_c*>(question), nullptr);
  Menus()->Show(MENU_PLAYERS, true);
  question->Show(true, true);
  // Neither bit may remain while the question is up.
  EXPECT_EQ(players->GetFlags() & (FRAME_ACTIVE | FRAME_TAKES_INPUT), 0u);
  EXPECT_TRUE(question->OnCommand("btn_cancel"));
  EXPECT_FALSE(question->IsVisible());
  // Compared with both bits together, since a test for nonzero would pass with only one of them
  // given back.
  EXPECT_EQ(players->GetFlags() & (FRAME_ACTIVE | FRAME_TAKES_INPUT), FRAME_ACTIVE | FRAME_TAKES_INPUT);
  EXPECT_FALSE(g_bQuitRequested);
  question->Show(true, true);
  EXPECT_TRUE(question->OnCommand("btn_ok"));
  EXPECT_TRUE(g_bQuitRequested);
  // A name the window does not know is reported as not handled.
  EXPECT_FALSE(question->OnCommand("btn_other"));
}

TEST_F(InGameMenuTest, TheDifficultyAndTheTutorialAnswerGoIntoTheProfileBeforeTheIntro) {
  test::KeyTexts_c texts({"menu_gamelevel_tutor", "menu_gamelevel_tutor_title"});
  ASSERT_TRUE(texts.Loaded());
  auto* level = dynamic_cast<UIGameLevel_c*>(Menus()->Frame(MENU_LEVEL));
  ASSERT_NE(level, nullptr);
  // The rows vary both values: hard with no gives 2 and 0, easy with yes gives 0 and 1, normal
  // with no gives 1 and 0.
  struct Case {
    const char* button;
    int32_t answer;
    uint32_t difficulty;
    uint8_t tutorial;
  } cases[] = {{"btn_hard", 0, 2, 0}, {"btn_easy", 1, 0, 1}, {"btn_normal", 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Hidden first, so that the check at the end of the pass sees this pass's own connecting
    // window.
    Menus()->Show(MENU_CONNECTING, false);
    Menus()->Show(MENU_LEVEL, true);
    EXPECT_TRUE(Menus()->IsShown(MENU_BACKGROUND));
    EXPECT_TRUE(level->OnCommand(c.button));
    UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
    ASSERT_TRUE(box->IsVisible());
    EXPECT_STREQ(box->m_szTitle, "menu_gamelevel_tutor_title");
    // Either answer goes on to the new game; no only turns the tutorial off and does not cancel
    // the choice.
    box->Answer(c.answer);
    EXPECT_FALSE(level->IsVisible());
    EXPECT_EQ(mq::GetCurrentProfile()->m_uDifficulty, c.difficulty);
    EXPECT_EQ(mq::GetCurrentProfile()->m_bTutorial, c.tutorial);
    // Without its movie the intro ends at once and the new game starts connecting.
    EXPECT_TRUE(Menus()->IsShown(MENU_CONNECTING));
    Menus()->Show(MENU_CONNECTING, false);
  }
  Menus()->Show(MENU_LEVEL, true);
  EXPECT_TRUE(level->OnCommand("btn_cancel"));
  EXPECT_FALSE(level->IsVisible());
  EXPECT_TRUE(Menus()->IsShown(MENU_MAIN));
}

TEST_F(InGameMenuTest, TheGameOverWindowSaysWhetherTheGameWasWon) {
  test::KeyTexts_c texts({"game_over_failed", "game_over_succeeded"});
  ASSERT_TRUE(texts.Loaded());
  UIGameOver_c* window = GetGameOverWindow();
  ASSERT_NE(window, nullptr);
  // The text object comes from the layout written in SetUp. The test stops here if it was not
  // found, as the loop reads through the pointer.
  ASSERT_NE(window->m_pText, nullptr);
  for (bool won : {false, true}) {
    // Set before the window is shown, because its text is compared right after the show.
    GetApplication()->m_bGameWon = won;
    GameOverWindowShow(true);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_STREQ(window->m_pText->GetText(), won ? "game_over_succeeded" : "game_over_failed");
    GameOverWindowShow(false);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(Menus()->m_bGameOverShown);
  }
}

TEST_F(InGameMenuTest, EscapeOpensTheMenuInPlayClosesTheOpenPanelAndLeavesOptionsAndSaveAlone) {
  AppSetInGame(true);
  const struct {
    int32_t m_iFrom;
    bool m_bBlocked;
    int32_t m_iTo;
    bool m_bMenuShown;
    int32_t m_iClosed;  // the window whose closer runs
  } cases[] = {
      {PLAYSCREEN_GAME, false, PLAYSCREEN_EXIT_GAME, true, PLAYSCREEN_WINDOW_NONE},
      // The menu holds its pause and the input block: the screen leaves Escape to the menu.
      {PLAYSCREEN_EXIT_GAME, false, PLAYSCREEN_EXIT_GAME, true, PLAYSCREEN_WINDOW_NONE},
      {PLAYSCREEN_OPTIONS, false, PLAYSCREEN_OPTIONS, false, PLAYSCREEN_WINDOW_NONE},
      {PLAYSCREEN_SAVE, false, PLAYSCREEN_SAVE, false, PLAYSCREEN_WINDOW_NONE},
      {PLAYSCREEN_BOOK, false, PLAYSCREEN_GAME, false, PLAYSCREEN_WINDOW_BOOK},
      {PLAYSCREEN_INVENTORY, false, PLAYSCREEN_GAME, false, PLAYSCREEN_WINDOW_INVENTORY},
      {PLAYSCREEN_TRADING, false, PLAYSCREEN_GAME, false, PLAYSCREEN_WINDOW_TRADING},
      {PLAYSCREEN_JOURNAL, false, PLAYSCREEN_GAME, false, PLAYSCREEN_WINDOW_JOURNAL},
      {PLAYSCREEN_REST, false, PLAYSCREEN_GAME, false, PLAYSCREEN_WINDOW_REST},
      {PLAYSCREEN_MAP, false, PLAYSCREEN_GAME, false, PLAYSCREEN_WINDOW_MAP},
      {PLAYSCREEN_GAME_OVER, false, PLAYSCREEN_GAME, false, PLAYSCREEN_WINDOW_NONE},
      {PLAYSCREEN_LOADING, false, PLAYSCREEN_GAME, false, PLAYSCREEN_WINDOW_NONE},
      {PLAYSCREEN_GAME, true, PLAYSCREEN_GAME, false, PLAYSCREEN_WINDOW_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.m_iFrom << (c.m_bBlocked ? " blocked" : ""));
    // Only this row needs the menu really open, so that its pause and input block are held when
    // Escape arrives.
    if (c.m_iFrom == PLAYSCREEN_EXIT_GAME) ShowExitGame();
    m_pScreen->m_iWindowState = c.m_iFrom;
    // Lowered for all rows, though only the loading row checks that Escape raises it again.
    m_pScreen->m_bHudVisible = false;
    if (c.m_bBlocked) SetInputBlock(true);
    int32_t closed[PLAYSCREEN_WINDOW_COUNT];
    std::copy(std::begin(m_pScreen->m_aiClosed), std::end(m_pScreen->m_aiClosed), closed);
    PlayScreenEscape();
    EXPECT_EQ(m_pScreen->m_iWindowState, c.m_iTo);
    EXPECT_EQ(Menu()->IsVisible(), c.m_bMenuShown);
    // The range starts at the book, so the menu's own closer is not checked here.
    for (int32_t window = PLAYSCREEN_WINDOW_BOOK; window < PLAYSCREEN_WINDOW_COUNT; ++window)
      EXPECT_EQ(m_pScreen->m_aiClosed[window] - closed[window], window == c.m_iClosed ? 1 : 0) << window;
    if (c.m_iFrom == PLAYSCREEN_LOADING) {
      EXPECT_TRUE(m_pScreen->m_bHudVisible) << "the HUD shows again";
    }
    // Matches the block taken above; left in place, it would count against whatever runs next.
    if (c.m_bBlocked) SetInputBlock(false);
    // Gives back the pause and block the menu took. After the row that opens it from play, a block
    // left behind would keep Escape from closing the book or the inventory in later rows.
    if (Menu()->IsVisible()) HideExitGame();
  }
}
