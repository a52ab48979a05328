// GameUIStandInsTest.cpp -- the input block's counters, the notifier's hiding, the common message
// box's answer and the play screen's closing of its open window.
#include <gtest/gtest.h>

#include "HXParticles/Particles.h"
#include "characters/UserInput.h"
#include "gameui/InputBlock.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/ServerMessage.h"
#include "tests/gameui/KeyTextsSupport.h"

// There is no fixture here, so the test creates the user input, resets the counters and sets the
// particles itself, and undoes this at the end.
TEST(InputBlock, EachRaiseIsLoweredOnceAndALoweringAtZeroDoesNothing) {
  SetUserInput(new AIUserInput_c());
  InputBlockReset();
  ParticleEnableUpdate(true);
  SetInputBlock(true);
  // A call for the characters raises the common counter too, so the two raises give 2 in all and 1
  // for the characters.
  SetInputBlock(true, true);
  EXPECT_EQ(InputBlockCount(), 2);
  EXPECT_EQ(InputBlockCharacterCount(), 1);
  EXPECT_TRUE(InputBlocked());
  EXPECT_FALSE(ParticleUpdateEnabled());
  SetInputBlock(false);
  SetInputBlock(false, true);
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_EQ(InputBlockCharacterCount(), 0);
  EXPECT_FALSE(InputBlocked());
  EXPECT_TRUE(ParticleUpdateEnabled());
  // Switched off by hand, so that a lowering which wrongly acted at 0 would be seen switching them
  // on.
  ParticleEnableUpdate(false);
  SetInputBlock(false);  // at 0: particles stay as they are
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_FALSE(ParticleUpdateEnabled());
  EXPECT_EQ(GetUserInput()->GetBlockCount(), 0) << "the object's count never goes below the counter";
  ParticleEnableUpdate(true);
  DeleteUserInput();
}

TEST(CommonMessageBox, TheAnswerHidesTheBoxAndReachesItsFunctionOnce) {
  // Static, so that the lambda can count without a capture. The answer is used as the index, so
  // only 0 and 1 fit.
  static int32_t answers[2];
  answers[0] = answers[1] = 0;
  test::KeyTexts_c texts({"msg_from_server", "note_account_load"});
  ASSERT_TRUE(texts.Loaded());
  UIMessageBoxOk_c* box = GetCommonMessageBox();
  box->Reset();
  box->Show("Server", "net_disconnect", [](int32_t answer) { ++answers[answer]; });
  EXPECT_TRUE(box->IsVisible());
  box->Answer(1);
  box->Answer(1);  // hidden: no second call
  EXPECT_EQ(answers[1], 1);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_TRUE(ShowServerMessageBox(8));
  // A code that shows no box returns false and leaves the title and text of the one before.
  EXPECT_FALSE(ShowServerMessageBox(5));
  EXPECT_STREQ(box->m_szTitle, "msg_from_server");
  EXPECT_STREQ(box->m_szText, "note_account_load");
  // Show and code 8 make two; code 5 adds none.
  EXPECT_EQ(box->m_iShown, 2);
  box->Reset();
}

TEST(PlayScreen, TheNotifierHidesWithItsLastMessageAndTheOpenWindowClosesByItsCloser) {
  UIPlayScreen_c* screen = PlayScreenCreate();
  ASSERT_EQ(GetPlayScreen(), screen);
  // The second argument is the message's kind and the third its end time; kNotifyerNoEnd makes it
  // permanent.
  screen->ShowScreenMessage("saving", 0, kNotifyerNoEnd);
  screen->ShowScreenMessage("done", 2, 3.0f);
  // Timed messages come before the permanent ones; a permanent one replaces its kind's.
  EXPECT_LT(screen->m_Notifyer.m_Messages[0].m_fEndTime, kNotifyerNoEnd);
  EXPECT_EQ(screen->m_Notifyer.m_Messages[1].m_fEndTime, kNotifyerNoEnd);
  screen->ShowScreenMessage("saved", 0, kNotifyerNoEnd);
  // "saved" has kind 0 like "saving" and takes its place, so the count stays at 2.
  ASSERT_EQ(screen->m_Notifyer.m_Messages.Count(), 2);
  EXPECT_STREQ(screen->m_Notifyer.m_Messages[1].m_szText.Get(), "saved");
  // Remove takes a position, not a kind. The first call removes "done", "saved" moves up to 0, and
  // the notifier hides only when that one goes too.
  screen->m_Notifyer.Remove(0);
  EXPECT_TRUE(screen->m_Notifyer.m_bVisible);
  screen->m_Notifyer.Remove(0);
  screen->m_Notifyer.Remove(0);  // none left: nothing
  EXPECT_FALSE(screen->m_Notifyer.m_bVisible);
  // The open window is set directly. The first call closes it and the second finds none open, so
  // its closer is counted once.
  screen->m_iOpenWindow = PLAYSCREEN_WINDOW_JOURNAL;
  screen->HideOpenWindow();
  screen->HideOpenWindow();
  EXPECT_EQ(screen->m_aiClosed[PLAYSCREEN_WINDOW_JOURNAL], 1);
  EXPECT_TRUE(screen->m_bHudVisible);
  PlayScreenDestroy();
  EXPECT_EQ(GetPlayScreen(), nullptr);
}
