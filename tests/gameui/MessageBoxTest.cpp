// MessageBoxTest.cpp -- the shared message boxes built from their layouts: the texts they show,
// the modal box that takes the other windows' input until it is answered, the answer function
// called once by either button, the kinds of ShowMessageBox, the notice of ShowInfoBox, and the
// registered listener cleared by its answer and by its own end.
#include <gtest/gtest.h>

#include <string>

#include "core/ConsoleCoreCommands.h"
#include "gameui/MessageBox.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextWidgets.h"

namespace {
// Exercises the two shared message boxes over a bare layout that has a title and a message text
// but no buttons, so presses are made by calling OnCommand with the button's name. Showing a box
// hands it the texts and an answer function; the answer hides it and arrives in s_Answers or at
// the registered listener. The boxes and the registered listener outlive a single call, so the
// fixture builds the boxes before each test and clears both afterwards. A second plain window is
// there to show what a modal box does to the others.
const char* const kBoxLayout =
    "frame_begin\n"
    "frame_object_begin simple_text\nframe_object_name title\nframe_object_position 0 0 1 0.1\n"
    "frame_object_end\n"
    "frame_object_begin simple_text\nframe_object_name messagetext\nframe_object_position 0 0.1 1 0.2\n"
    "frame_object_end\n"
    "frame_end\n";

class MessageBoxTest : public test::RenderMediaTest {
 protected:
  MessageBoxTest() : RenderMediaTest("message_box", false) {}
  void FillMedia() override {
    // Both boxes get the same layout text, each under its own file name.
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mqmessagebox_yesno.ui", kBoxLayout));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mqmessagebox_yes.ui", kBoxLayout));
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    // Builds the boxes from their layouts, so the commands that read layouts have to be registered
    // by now.
    MessageBoxesCreate();
    m_pOther = Frame_c::CreateEmpty(true);
    m_pOther->Show(true, false);
    s_Answers.clear();
  }
  // The listener is dropped first, then the frames are deleted from the head of the list, the
  // boxes among them.
  void TearDown() override {
    MessageBoxRegisterListener(nullptr);
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    RenderMediaTest::TearDown();
  }
  // The answer function is a plain pointer that carries no object, so the answers go to a static
  // vector.
  static void Record(int32_t answer) { s_Answers.push_back(answer); }

  Frame_c* m_pOther = nullptr;
  static std::vector<int32_t> s_Answers;
};
std::vector<int32_t> MessageBoxTest::s_Answers;

// Adds one letter per answer, so comparing with "y" checks both which answer came and that it came
// once.
class Listener_c : public MessageBoxListener_i {
 public:
  void OnAnswerYes() override { m_sHeard += 'y'; }
  void OnAnswerNo() override { m_sHeard += 'n'; }
  std::string m_sHeard;
};
}  // namespace

TEST_F(MessageBoxTest, AModalBoxTakesTheOtherWindowsInputUntilItIsAnsweredEitherWay) {
  struct Case {
    const char* button;
    int32_t answer;
  } cases[] = {{"btn_ok", 1}, {"btn_cancel", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    s_Answers.clear();
    ShowMessageBox("Leave", "Leave the game?", Record, MESSAGEBOX_YES_NO);
    UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
    ASSERT_TRUE(box->IsVisible());
    EXPECT_EQ(FramesGetListHead()->m_pFrame, box) << "shown in front";
    EXPECT_STREQ(box->m_pTitle->GetText(), "Leave");
    EXPECT_STREQ(box->m_pText->GetText(), "Leave the game?");
    // Zero under the mask means that both flags are off, not just one.
    EXPECT_EQ(m_pOther->GetFlags() & (FRAME_ACTIVE | FRAME_TAKES_INPUT), 0u);
    EXPECT_TRUE(box->OnCommand(c.button));
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(m_pOther->GetFlags() & (FRAME_ACTIVE | FRAME_TAKES_INPUT), FRAME_ACTIVE | FRAME_TAKES_INPUT);
    // The second press is still accepted as a known command, but the vector below holds a single
    // answer.
    EXPECT_TRUE(box->OnCommand(c.button)) << "a hidden box answers no more";
    EXPECT_EQ(s_Answers, std::vector<int32_t>{c.answer});
  }
  // An unknown button name is refused.
  EXPECT_FALSE(GetYesNoMessageBox()->OnCommand("btn_other"));
}

TEST_F(MessageBoxTest, ABoxWithoutAnAnswerOnlyHidesAndAModelessOneLeavesTheOthersAlone) {
  UIMessageBoxOk_c* box = GetCommonMessageBox();
  // Set before Show, which is when the other windows would lose their input. It holds for this one
  // showing.
  box->m_bModal = false;
  box->Show("Note", "Saved", nullptr);
  EXPECT_NE(m_pOther->GetFlags() & FRAME_ACTIVE, 0u);
  EXPECT_TRUE(box->OnCommand("btn_cancel"));
  EXPECT_FALSE(box->IsVisible());
  EXPECT_TRUE(box->m_bModal) << "modal again for its next use";
}

TEST_F(MessageBoxTest, ShowMessageBoxPicksTheBoxByKindAndTheInfoBoxShowsItsKeysTexts) {
  // Neither 2 nor -1 is a known kind, so no box opens. The single answer checked below also shows
  // that Record was not called for them.
  ShowMessageBox("t", "x", Record, 2);
  ShowMessageBox("t", "x", Record, -1);
  EXPECT_FALSE(GetYesNoMessageBox()->IsVisible());
  EXPECT_FALSE(GetCommonMessageBox()->IsVisible());
  ShowMessageBox("Server", "Lost", Record, MESSAGEBOX_OK);
  EXPECT_TRUE(GetCommonMessageBox()->IsVisible());
  EXPECT_FALSE(GetYesNoMessageBox()->IsVisible());
  GetCommonMessageBox()->Answer(1);
  EXPECT_EQ(s_Answers, std::vector<int32_t>{1});

  // The information box shows the texts of its keys.
  test::KeyTexts_c texts({"save_game_title", "saveload_game_no_sel_text"});
  ASSERT_TRUE(texts.Loaded());
  // Each text equals its key here, so the texts shown tell which keys were looked up.
  ShowInfoBox("save_game_title", "saveload_game_no_sel_text");
  UIMessageBoxOk_c* box = GetCommonMessageBox();
  EXPECT_TRUE(box->IsVisible());
  EXPECT_STREQ(box->m_szTitle, "save_game_title");
  EXPECT_STREQ(box->m_pText->GetText(), "saveload_game_no_sel_text");
  EXPECT_EQ(box->m_pfnAnswer, nullptr);
}

TEST_F(MessageBoxTest, TheListenerHearsOneAnswerAndGoesOffTheListWhenItEnds) {
  Listener_c first, second;
  MessageBoxRegisterListener(&first);
  MessageBoxRegisterListener(&second);  // a second question replaces the first
  ShowMessageBox("q", "?", MessageBoxAnswerToListener, MESSAGEBOX_YES_NO);
  GetYesNoMessageBox()->Answer(1);
  EXPECT_EQ(second.m_sHeard, "y");
  EXPECT_EQ(first.m_sHeard, "");
  EXPECT_EQ(MessageBoxRegisteredListener(), nullptr);
  MessageBoxAnswerToListener(0);  // nobody is registered any more
  EXPECT_EQ(second.m_sHeard, "y");

  {
    // Ends with its block while its question is still open, so it has to take itself off the
    // registration.
    Listener_c leaving;
    MessageBoxRegisterListener(&leaving);
    ShowMessageBox("q", "?", MessageBoxAnswerToListener, MESSAGEBOX_YES_NO);
  }
  EXPECT_EQ(MessageBoxRegisteredListener(), nullptr);
  GetYesNoMessageBox()->Answer(0);  // reaches no destroyed listener (ASan)
  MessageBoxRegisterListener(&first);
  ShowMessageBox("q", "?", MessageBoxAnswerToListener, MESSAGEBOX_YES_NO);
  GetYesNoMessageBox()->Answer(0);
  EXPECT_EQ(first.m_sHeard, "n");
}

TEST_F(MessageBoxTest, DeletedWithTheOtherWindowsTheBoxesComeBackOnTheirNextUse) {
  UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
  ASSERT_STREQ(box->GetName(), "mqmessagebox_yesno");
  ASSERT_NE(box->m_pText, nullptr);
  // Deleting a box as the frame list's clearing would. The next request must build a new one and
  // not hand out the old pointer.
  delete box;
  UIMessageBoxYesNo_c* again = GetYesNoMessageBox();
  ASSERT_NE(again, nullptr);
  again->Show("t", "x", nullptr);
  EXPECT_TRUE(again->IsVisible());
  // Reset also takes a shown box off the screen.
  again->Reset();
  EXPECT_FALSE(again->IsVisible());
}
