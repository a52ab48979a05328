// PlayScreenWindowPauseTest.cpp -- the journal, the map and the rest window over the play screen:
// each opens with its own pause and input block and its close gives both back, also when the close
// falls in an automatic pause's hold (the release is owed and runs when the hold ends); a refused
// opening takes nothing, and a window opened twice pauses once.
#include <gtest/gtest.h>

#include <string>

#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "gameui/GameMap.h"
#include "gameui/GamePause.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "gameui/RestWindow.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {
class PlayScreenWindowPauseTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    const std::string media = test::ScratchDir() + "/window_pause";
    for (const char* layout : {"map_dialog.ui", "mqrest.ui"})
      ASSERT_TRUE(test::WriteFile(media + "/" + layout,
                                  test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/" + layout)));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    InputBlockReset();
    GamePauseReset();
    MapWindowCreate();
    RestWindowCreate();
    ASSERT_NE(GetMapWindow(), nullptr);
    ASSERT_NE(GetRestWindow(), nullptr);
    m_pScreen = PlayScreenCreate();
    m_pScreen->m_iWindowState = PLAYSCREEN_GAME;
  }
  void TearDown() override {
    PlayScreenDestroy();
    GamePauseReset();
    InputBlockReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  // The window closed as the play screen's return to play closes it.
  void Close(int32_t window) {
    m_pScreen->HideWindow(window);
    m_pScreen->m_iWindowState = PLAYSCREEN_GAME;
  }

  UIPlayScreen_c* m_pScreen = nullptr;
};

const struct {
  const char* m_pName;
  bool (*m_pfnShow)();
  int32_t m_iState, m_iWindow;
} kWindows[] = {
    {"journal", PlayScreenShowJournal, PLAYSCREEN_JOURNAL, PLAYSCREEN_WINDOW_JOURNAL},
    {"map", PlayScreenShowMap, PLAYSCREEN_MAP, PLAYSCREEN_WINDOW_MAP},
    {"rest", PlayScreenShowRest, PLAYSCREEN_REST, PLAYSCREEN_WINDOW_REST},
};
}  // namespace

TEST_F(PlayScreenWindowPauseTest, EachWindowPausesWhileOpenAndItsCloseGivesThePauseAndTheBlockBack) {
  for (const auto& w : kWindows) {
    SCOPED_TRACE(w.m_pName);
    ASSERT_TRUE(w.m_pfnShow());
    EXPECT_EQ(m_pScreen->m_iWindowState, w.m_iState);
    EXPECT_EQ(GamePauseCount(), 1);
    EXPECT_EQ(InputBlockCount(), 1);
    // Over its own state a second opening is refused and takes nothing more.
    EXPECT_FALSE(w.m_pfnShow());
    m_pScreen->PauseForWindow(w.m_iWindow, "again");
    EXPECT_EQ(GamePauseCount(), 1);
    Close(w.m_iWindow);
    EXPECT_EQ(GamePauseCount(), 0) << "the pause goes with the window";
    EXPECT_EQ(InputBlockCount(), 0);
    // A second close gives nothing back that was not taken.
    GamePauseToggle("another owner", true);
    Close(w.m_iWindow);
    EXPECT_EQ(GamePauseCount(), 1);
    GamePauseToggle("another owner", false);
    ASSERT_EQ(GamePauseCount(), 0);
    ASSERT_EQ(InputBlockCount(), 0);
  }
}

TEST_F(PlayScreenWindowPauseTest, AWindowClosedDuringTheHoldOfAnAutomaticPauseReleasesWhenTheHoldEnds) {
  for (const auto& w : kWindows) {
    SCOPED_TRACE(w.m_pName);
    ASSERT_TRUE(w.m_pfnShow());
    GamePauseStartHold(0.5);
    Close(w.m_iWindow);
    EXPECT_EQ(GamePauseCount(), 1) << "refused during the hold";
    EXPECT_EQ(GamePauseOwedReleases(), 1);
    GamePauseUpdate(0.6);
    EXPECT_EQ(GamePauseCount(), 0) << "no closed window leaves the game paused";
    EXPECT_EQ(InputBlockCount(), 0);
    EXPECT_EQ(GamePauseOwedReleases(), 0);
  }
}

TEST_F(PlayScreenWindowPauseTest, AnOpeningRefusedOutsidePlayTakesNoPause) {
  for (const int32_t state : {PLAYSCREEN_INVENTORY, PLAYSCREEN_LOADING, PLAYSCREEN_EXIT_GAME})
    for (const auto& w : kWindows) {
      SCOPED_TRACE(w.m_pName);
      m_pScreen->m_iWindowState = state;
      EXPECT_FALSE(w.m_pfnShow()) << state;
      EXPECT_EQ(m_pScreen->m_iWindowState, state);
      EXPECT_EQ(GamePauseCount(), 0);
      EXPECT_EQ(InputBlockCount(), 0);
    }
}

TEST_F(PlayScreenWindowPauseTest, ThePauseButtonTogglesOnlyInPlayWithoutABlockAndAlwaysTakesTheClick) {
  const struct {
    int32_t m_iState;
    bool m_bBlocked;
    int32_t m_iPauses;  // the count after one press
  } cases[] = {
      {PLAYSCREEN_GAME, false, 1},     {PLAYSCREEN_GAME, true, 0},    {PLAYSCREEN_INVENTORY, false, 0},
      {PLAYSCREEN_EXIT_GAME, false, 0}, {PLAYSCREEN_LOADING, false, 0}, {PLAYSCREEN_MAP, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.m_iState << (c.m_bBlocked ? " blocked" : ""));
    m_pScreen->m_iWindowState = c.m_iState;
    if (c.m_bBlocked) SetInputBlock(true);
    EXPECT_TRUE(PlayScreenPauseButton("UIPlayScreen_c::OnClick"));
    EXPECT_EQ(GamePauseCount(), c.m_iPauses);
    EXPECT_EQ(m_pScreen->m_bPauseTextShown, c.m_iPauses == 1);
    EXPECT_TRUE(PlayScreenPauseButton("UIPlayScreen_c::OnClick"));
    EXPECT_EQ(GamePauseCount(), 0) << "the second press lets the game run";
    if (c.m_bBlocked) SetInputBlock(false);
  }
  // During an automatic pause's hold the button does not release it.
  m_pScreen->m_iWindowState = PLAYSCREEN_GAME;
  ASSERT_TRUE(PlayScreenPauseButton("UIPlayScreen_c::OnClick"));
  GamePauseStartHold(0.5);
  EXPECT_TRUE(PlayScreenPauseButton("UIPlayScreen_c::OnClick"));
  EXPECT_EQ(GamePauseCount(), 1);
  GamePauseUpdate(0.6);
  EXPECT_EQ(GamePauseCount(), 1) << "the button's refused release is not owed";
  EXPECT_TRUE(PlayScreenPauseButton("UIPlayScreen_c::OnClick"));
  EXPECT_EQ(GamePauseCount(), 0);
}
