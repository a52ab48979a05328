// PlayScreenCameraSequenceTest.cpp -- camera sequences hold the play screen hidden: each start
// closes the open window and hides the screen, and the screen comes back only when the last of two
// sequences running at once has ended.
#include <gtest/gtest.h>

#include "gameui/JournalWindow.h"
#include "gameui/PlayScreen.h"

namespace {

TEST(PlayScreenCameraSequenceTest, TheScreenComesBackOnlyWhenBothSequencesHaveEnded) {
  UIPlayScreen_c* screen = PlayScreenCreate();
  screen->m_bVisible = true;
  screen->m_iOpenWindow = PLAYSCREEN_WINDOW_JOURNAL;
  PlayScreenCameraSequenceBegin();
  EXPECT_EQ(screen->m_iOpenWindow, PLAYSCREEN_WINDOW_NONE);
  EXPECT_EQ(screen->m_aiClosed[PLAYSCREEN_WINDOW_JOURNAL], 1) << "closed by its own closer";
  EXPECT_FALSE(screen->m_bVisible);
  PlayScreenCameraSequenceBegin();
  EXPECT_EQ(PlayScreenCameraSequenceDepth(), 2);
  PlayScreenCameraSequenceEnd();
  EXPECT_FALSE(screen->m_bVisible) << "the second sequence still runs";
  PlayScreenCameraSequenceEnd();
  EXPECT_TRUE(screen->m_bVisible);
  // An end without a running sequence changes nothing.
  PlayScreenCameraSequenceEnd();
  EXPECT_EQ(PlayScreenCameraSequenceDepth(), 0);
  PlayScreenDestroy();
}

int g_iPanelCloses = 0;

// The game's panels close the window of the screen's state and send the screen home: only the
// first of two sequences running at once asks them, and every one counts.
TEST(PlayScreenCameraSequenceTest, OnlyTheFirstSequenceClosesTheStatesWindowByThePanelsCloser) {
  void (*saved)() = g_pfnPlayScreenClosePanel;
  g_iPanelCloses = 0;
  g_pfnPlayScreenClosePanel = [] {
    ++g_iPanelCloses;
    GetPlayScreen()->m_iWindowState = PLAYSCREEN_GAME;
  };
  UIPlayScreen_c* screen = PlayScreenCreate();
  screen->m_bVisible = true;
  screen->m_iWindowState = PLAYSCREEN_MAP;
  PlayScreenCameraSequenceBegin();
  EXPECT_EQ(g_iPanelCloses, 1);
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_GAME);
  screen->m_iWindowState = PLAYSCREEN_JOURNAL;
  screen->CloseOpenWindow();
  EXPECT_EQ(g_iPanelCloses, 1) << "a sequence already runs";
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_JOURNAL);
  EXPECT_EQ(PlayScreenCameraSequenceDepth(), 2);
  EXPECT_FALSE(screen->m_bVisible);
  PlayScreenCameraSequenceEnd();
  PlayScreenCameraSequenceEnd();
  EXPECT_TRUE(screen->m_bVisible);
  PlayScreenDestroy();
  g_pfnPlayScreenClosePanel = saved;
}

}  // namespace
