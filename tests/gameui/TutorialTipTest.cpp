// TutorialTipTest.cpp -- the tutorial tip: its text by name, the buttons of its letters, its time,
// the pause of a modal tip taken once and released once, the next tip of a series, and the scripts'
// "tip_close".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXParticles/Particles.h"
#include "characters/CharacterLinks.h"
#include "core/FileTable.h"
#include "gameui/GamePause.h"
#include "gameui/InputBlock.h"
#include "gameui/TutorialTip.h"
#include "gameui/UITables.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextWidgets.h"

namespace {

// Supplies the layout the tip is built from. The tip reaches its text, its continue objects and
// its close button through these object names, so a renamed object here would no longer match what
// the tests read through m_pText, m_apContinue and m_pClose.
const char* const kLayout =
    "frame_begin\n"
    "frame_object_begin simple_text\nframe_object_name text\nframe_object_position 0 0 1 0.1\nframe_object_end\n"
    "frame_object_begin simple_text\nframe_object_name btn_tip_continue\nframe_object_position 0 0 1 0.1\n"
    "frame_object_end\n"
    "frame_object_begin button\nframe_object_name btn_tip_continue_bg\nframe_object_position 0 0 1 0.1\n"
    "frame_object_end\n"
    "frame_object_begin simple_text\nframe_object_name btn_tip_continue_hl\nframe_object_position 0 0 1 0.1\n"
    "frame_object_end\n"
    "frame_object_begin button\nframe_object_name btn_tip_close\nframe_object_position 0 0 1 0.1\n"
    "frame_object_end\n"
    "frame_end\n";
// tip_1 and tip_2 form a series that ends because there is no tip_3. The name "lone" has no
// number, so nothing can follow it.
const char kTips[] = "@head,tooltip\ntip_1,First\ntip_2,Second\nlone,Alone\n";

// Global because the event hook is a plain function pointer: the lambda put there cannot capture
// the fixture. SetUp empties it for each test.
std::vector<std::string> g_Events;

class TutorialTipTest : public testing::Test {
 protected:
  // The layout and the tip texts must be in place before TutorialTipCreate, and the old event hook
  // is saved before it is replaced so that TearDown can put it back.
  void SetUp() override {
    g_Events.clear();
    GamePauseReset();
    InputBlockReset();
    m_SavedRaise = g_CharacterLinks.m_pfnClientRaiseEvent;
    g_CharacterLinks.m_pfnClientRaiseEvent = [](const char* name, const LuaFuncArgs_c* arguments) {
      g_Events.push_back(name);
    };
    FileSystemClear();
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia("tutorial_tip", {{"mqtutorialtip.ui", kLayout}}));
    // The size leaves out the terminating null of the array, so the table gets only its text.
    ASSERT_TRUE(UITooltipTableLoadMemory(kTips, sizeof(kTips) - 1));
    TutorialTipCreate();
    ASSERT_NE(GetTutorialTip(), nullptr);
  }
  // The loop takes the head of the frame list until none is left, so it ends only because a
  // deleted frame leaves that list.
  void TearDown() override {
    g_CharacterLinks.m_pfnClientRaiseEvent = m_SavedRaise;
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    UITooltipTableClear();
    FileSystemClear();
    GamePauseReset();
    InputBlockReset();
    ParticleEnableUpdate(true);
  }
  UITextTip* Tip() { return GetTutorialTip(); }

  void (*m_SavedRaise)(const char*, const LuaFuncArgs_c*) = nullptr;
};

// The letters "cm" ask for a continue button and a modal tip, hence one pause and one input block.
TEST_F(TutorialTipTest, AModalTipWithContinuePausesOnceAndWalksItsSeries) {
  Tip()->Show("cm", "tip_1", 0.0);
  EXPECT_TRUE(Tip()->IsVisible());
  EXPECT_STREQ(Tip()->m_pText->GetText(), "First");
  EXPECT_FALSE(Tip()->m_apContinue[0]->HasFlag(FRAME_HIDDEN));
  EXPECT_TRUE(Tip()->m_pClose->HasFlag(FRAME_HIDDEN));
  EXPECT_EQ(GamePauseCount(), 1);
  EXPECT_EQ(InputBlockCount(), 1);
  Tip()->Show("cm", "tip_1", 0.0);
  EXPECT_EQ(GamePauseCount(), 1) << "a tip already shown takes no second pause";
  Tip()->Update(100.0);
  EXPECT_TRUE(Tip()->IsVisible()) << "time 0 stays until closed";
  EXPECT_TRUE(Tip()->OnCommand("btn_tip_continue"));
  // Continue counts the name on from tip_1 to tip_2 and shows that row in the same window, still
  // under the first pause.
  EXPECT_STREQ(Tip()->m_pText->GetText(), "Second");
  EXPECT_STREQ(Tip()->m_szName.Get(), "tip_2");
  Tip()->OnCommand("btn_tip_continue");  // no tip_3
  EXPECT_FALSE(Tip()->IsVisible());
  EXPECT_EQ(GamePauseCount(), 0) << "exactly one pause released";
  EXPECT_EQ(InputBlockCount(), 0);
  // Two tips were shown but one event was raised: going on to tip_2 is no close.
  EXPECT_EQ(g_Events, (std::vector<std::string>{"tip_close"}));
  Tip()->Hide();
  EXPECT_EQ(g_Events.size(), 1u) << "a hidden tip hides no more";
}

// "x" gives the close button and "q" adds nothing. Of the 1.0 given, the first Update leaves 0.4,
// and the second uses that up and hides the tip.
TEST_F(TutorialTipTest, ATimedTipWithACloseButtonEndsOnItsTime) {
  Tip()->Show("xq", "missing", 1.0);
  EXPECT_STREQ(Tip()->m_pText->GetText(), "") << "a name without a row shows no text";
  EXPECT_FALSE(Tip()->m_pClose->HasFlag(FRAME_HIDDEN));
  EXPECT_TRUE(Tip()->m_apContinue[1]->HasFlag(FRAME_HIDDEN));
  EXPECT_EQ(GamePauseCount(), 0) << "not modal";
  EXPECT_TRUE(Tip()->OnCommand("btn_tip_continue")) << "handled without its button";
  EXPECT_TRUE(Tip()->IsVisible());
  Tip()->Update(0.6);
  EXPECT_TRUE(Tip()->IsVisible());
  Tip()->Update(0.6);
  EXPECT_FALSE(Tip()->IsVisible());
  EXPECT_EQ(Tip()->m_dTime, 0.0);
  EXPECT_FALSE(Tip()->OnCommand("btn_other"));
  Tip()->Show("x", "lone", 0.0);
  EXPECT_TRUE(Tip()->OnCommand("btn_tip_close"));
  EXPECT_FALSE(Tip()->IsVisible());
}

// The number after the last underscore goes up by one, with carry: "a_b_9" gives "a_b_10". Without
// digits there, the result is empty. Letters may come in any order, and an unknown one such as "z"
// is skipped.
TEST(TutorialTipNames, TheNextNameCountsOnAndTheLettersGiveTheFlags) {
  const struct {
    const char* name;
    const char* next;
  } names[] = {{"tip_3", "tip_4"}, {"a_b_9", "a_b_10"}, {"tip", ""}, {"tip_", ""}, {"tip_x", ""}, {nullptr, ""}};
  for (const auto& n : names) EXPECT_EQ(std::string(NextTipName(n.name).Get()), n.next) << (n.name ? n.name : "null");
  EXPECT_EQ(TipFlagsOfLetters("cmx"), TIP_CLOSE_BUTTON | TIP_CONTINUE_BUTTON | TIP_MODAL);
  EXPECT_EQ(TipFlagsOfLetters("zc"), static_cast<uint32_t>(TIP_CONTINUE_BUTTON));
  EXPECT_EQ(TipFlagsOfLetters(nullptr), 0u);
}

}  // namespace
