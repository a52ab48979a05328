// CreditsTest.cpp -- the credits text joined from its table and cut where it no longer fits, the
// missing table, and the ways out of the window, each of which enters the menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileTable.h"
#include "gameui/Credits.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextScroll.h"

namespace {

// The smallest layout the window can be tried on: the scrolling text and the way back, under the
// names the tests use.
const char* const kLayout =
    "frame_begin\n"
    "frame_object_begin scroll_text\nframe_object_name credits_text\nframe_object_position 0 0 1 1\n"
    "frame_object_end\n"
    "frame_object_begin simple_text\nframe_object_name credits_back\nframe_object_position 0 0.9 1 1\n"
    "frame_object_end\n"
    "frame_end\n";

// One log for music, menus and warnings, so their order can be compared too. It is global because
// the hooks capture nothing.
std::vector<std::string> g_Heard;

class CreditsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Heard.clear();
    m_SavedLinks = g_UICreditsLinks;
    // std::to_string writes six decimals, so a fade of 0.4 becomes "0.400000" and its first three
    // characters "0.4" go into the log.
    g_UICreditsLinks.m_pfnPlayMusic = [](const char* name, double fade) {
      g_Heard.push_back(std::string("music ") + name + " " + std::to_string(fade).substr(0, 3));
    };
    g_UICreditsLinks.m_pfnEnterMenuMode = [](bool show) { g_Heard.push_back(show ? "menus shown" : "menus"); };
    g_WarningCallbacks.Add(OnWarning);
  }
  // The hooks go before the frames, so nothing a frame calls while it is deleted reaches the log.
  // The loop reads the head afresh each time and ends only because a deleted frame leaves the
  // list.
  void TearDown() override {
    g_WarningCallbacks.Unregister(OnWarning);
    g_UICreditsLinks = m_SavedLinks;
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FileSystemClear();
  }
  static void OnWarning(const char* text) { g_Heard.push_back(std::string("warning ") + text); }
  // Clearing first lets one test change tables several times. An empty table leaves ui_credits.csv
  // out but keeps the layout, so the window can still be built.
  void Media(const std::string& table) {
    FileSystemClear();
    std::vector<std::pair<std::string, std::string>> files = {{"mq_credits.ui", kLayout}};
    if (!table.empty()) files.push_back({"ui_credits.csv", table});
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia("credits", files));
  }
  // The 4048 characters include the terminating zero, so at most 4047 of the text remain.
  static std::string Text(const char* table) {
    String_T<4048> text;
    EXPECT_TRUE(ReadCreditsText(table, &text));
    return text.Get();
  }

  UICreditsLinks_s m_SavedLinks = {};
};

TEST_F(CreditsTest, RowsAreJoinedAsTheyStandWhileTheyFit) {
  const std::string longRow(5000, 'x');
  ASSERT_NO_FATAL_FAILURE(Media("@head;text\n1;A\n2;B\n3;\"C\nD\"\n"));
  EXPECT_EQ(Text("ui_credits.csv"), "ABC\nD") << "a break only where a row holds one";
  ASSERT_NO_FATAL_FAILURE(Media("@head;text\n1;" + longRow + "\n2;\n3;more\n4;x\n"));
  EXPECT_EQ(Text("ui_credits.csv"), std::string(4047, 'x')) << "the first row cut, every later one left out";
  ASSERT_NO_FATAL_FAILURE(Media("@head;text\n1;" + std::string(4046, 'y') + "\n2;z\n3;w\n"));
  EXPECT_EQ(Text("ui_credits.csv").size(), 4047u) << "4046 + 1 still fits; nothing after it does";

  ASSERT_NO_FATAL_FAILURE(Media("@head;text\n1;Made here\n"));
  CreditsWindowCreate();
  ASSERT_NE(GetCreditsWindow(), nullptr);
  EXPECT_STREQ(GetCreditsWindow()->m_pText->GetText(), "Made here");
}

TEST_F(CreditsTest, AMissingTableWarnsAndKeepsTheLayoutsText) {
  ASSERT_NO_FATAL_FAILURE(Media(""));
  CreditsWindowCreate();
  ASSERT_NE(GetCreditsWindow(), nullptr);
  EXPECT_STREQ(GetCreditsWindow()->m_pText->GetText(), "") << "the layout's text stays";
  EXPECT_EQ(g_Heard, (std::vector<std::string>{"warning Unable to open [credits.csv] !"}));
}

TEST_F(CreditsTest, EveryWayOutEntersTheMenus) {
  ASSERT_NO_FATAL_FAILURE(Media("@head;text\n1;A\n"));
  CreditsWindowCreate();
  UICredits_c* credits = GetCreditsWindow();
  ASSERT_NE(credits, nullptr);
  // Set by hand, so that the check after Show can only pass if Show itself starts the scroll
  // again.
  credits->m_pText->m_bFinished = true;
  credits->Show(true, true);
  EXPECT_FALSE(credits->m_pText->IsFinished()) << "each showing starts the scroll again";
  // The whole log is compared: showing the window starts the music and does not yet enter the
  // menus.
  EXPECT_EQ(g_Heard, (std::vector<std::string>{"music ui_credits 0.4"}));

  // Key 1 closes when it goes down, even with a modifier, but not when it comes up; 156 and 30
  // leave the window open.
  const struct {
    uint8_t key;
    bool down;
    uint32_t modifiers;
    bool closes;
  } keys[] = {{1, true, 1, true},    {1, false, 0, false}, {28, true, 0, true}, {57, true, 0, true},
              {156, true, 0, false}, {30, true, 0, false}};
  for (const auto& k : keys) {
    g_Heard.clear();
    credits->Show(true, true);
    // OnKey answers false for a key that closes the window and true for one that leaves it open.
    EXPECT_EQ(credits->OnKey(k.key, k.down, k.modifiers), !k.closes) << int(k.key);
    EXPECT_EQ(credits->IsVisible(), !k.closes) << int(k.key);
    // Reading the last entry needs a log that is not empty: Show has to write its music entry
    // after the clear, even for a window still open from the key before.
    EXPECT_EQ(g_Heard.back() == "menus shown", k.closes) << int(k.key);
  }

  credits->Show(true, true);
  // The whole name must match; a longer one that merely begins with it is not taken.
  EXPECT_FALSE(credits->OnRightCommand("credits_backx"));
  EXPECT_TRUE(credits->OnRightCommand("credits_back"));
  EXPECT_FALSE(credits->IsVisible());
  credits->Show(true, true);
  credits->Update(0.1);
  EXPECT_TRUE(credits->IsVisible());
  credits->m_pText->m_bFinished = true;
  // Cleared after Show, so the music entry is gone and the end of the scroll must account for the
  // only entry left.
  g_Heard.clear();
  credits->Update(0.1);
  EXPECT_FALSE(credits->IsVisible()) << "the end of the scroll";
  EXPECT_EQ(g_Heard, (std::vector<std::string>{"menus shown"}));
}

}  // namespace
