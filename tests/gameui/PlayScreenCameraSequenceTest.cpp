// PlayScreenCameraSequenceTest.cpp -- camera sequences hold the play screen hidden: each start
// closes the open window and hides the screen, and the screen comes back only when the last of two
// sequences running at once has ended.
#include <gtest/gtest.h>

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

}  // namespace
