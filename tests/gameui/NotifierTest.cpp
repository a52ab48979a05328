// NotifierTest.cpp -- the screen's notes: timed notes in arrival order before the ones that stay,
// a note that stays replacing those of its kind, the removals, each timed note shown for its own
// time once it is first, and the 33rd note; and the notes' window on the game's layout: the first
// note in a box between 0.3 and 0.5 wide centred at its home height, hidden with the last note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/ConsoleCoreCommands.h"
#include "gameui/NotifyerWindow.h"
#include "gameui/PlayScreen.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/FontMedia.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/ModuleFont.h"

namespace {

std::vector<std::string> Texts(const UINotifyer_c& notes) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < notes.m_Messages.Count(); ++i) texts.push_back(notes.m_Messages[i].m_szText.Get());
  return texts;
}

TEST(Notifier, TimedNotesComeFirstAndANoteThatStaysReplacesItsKind) {
  UINotifyer_c notes;
  notes.Add("a", 2, 2.0f);
  notes.Add("b", 2, 4.0f);
  notes.Add("stays", 1, kNotifyerNoEnd);
  notes.Add("c", 2, 6.0f);
  EXPECT_EQ(Texts(notes), (std::vector<std::string>{"a", "b", "c", "stays"}));
  notes.Add("stays again", 1, kNotifyerNoEnd);
  notes.Add("other kind", 0, kNotifyerNoEnd);
  EXPECT_EQ(Texts(notes), (std::vector<std::string>{"a", "b", "c", "stays again", "other kind"}));
  // Each timed note is shown for its own time once it is first (a 2 s, b 4 s, c 6 s), one after
  // another: the notes waiting keep their time.
  const struct {
    double now;
    const char* first;
  } timeline[] = {{0.0, "a"},  {1.9, "a"},  {2.0, "b"},  {5.5, "b"},
                  {6.5, "c"},  {11.5, "c"}, {12.6, "stays again"}, {100.0, "stays again"}};
  for (const auto& t : timeline) {
    notes.Update(t.now);
    ASSERT_GT(notes.m_Messages.Count(), 0);
    EXPECT_STREQ(notes.m_Messages[0].m_szText.Get(), t.first) << t.now;
  }
  notes.RemoveNotes(true, 0);
  EXPECT_EQ(Texts(notes), (std::vector<std::string>{"stays again"}));
  notes.Add("x", 0, kNotifyerNoEnd);
  notes.Add("note", 2, kNotifyerNoEnd);
  EXPECT_EQ(Texts(notes), (std::vector<std::string>{"note"})) << "a note of kind 2 that stays replaces them all";
  notes.Add("y", 1, kNotifyerNoEnd);
  notes.RemoveNotes(true, 2);
  EXPECT_TRUE(notes.m_Messages.Count() == 0 && !notes.m_bVisible);
  notes.Add("t", 0, 5.0f);
  notes.RemoveNotes(false, 0);
  EXPECT_FALSE(notes.m_bVisible);
}

std::vector<std::string> g_Warnings;
void OnWarning(const char* text) { g_Warnings.push_back(text); }

TEST(Notifier, ABusyScreenDropsItsOldestTimedNoteOrTheNewOne) {
  UINotifyer_c notes;
  for (int i = 0; i < 32; ++i) notes.Add(("t" + std::to_string(i)).c_str(), 2, 10.0f + i);
  notes.Add("new", 2, 99.0f);
  ASSERT_EQ(notes.m_Messages.Count(), 32);
  EXPECT_STREQ(notes.m_Messages[0].m_szText.Get(), "t1");
  EXPECT_STREQ(notes.m_Messages[31].m_szText.Get(), "new");

  // Notes that stay, each of its own kind.
  notes.Clear();
  for (int i = 0; i < 32; ++i) notes.Add(("p" + std::to_string(i)).c_str(), 10 + i, kNotifyerNoEnd);
  g_Warnings.clear();
  g_WarningCallbacks.Add(OnWarning);
  notes.Add("lost", 2, 5.0f);
  g_WarningCallbacks.Unregister(OnWarning);
  EXPECT_EQ(notes.m_Messages.Count(), 32);
  EXPECT_EQ(Texts(notes).front(), "p0");
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_NE(g_Warnings[0].find("[lost]"), std::string::npos);

  notes.Clear();
  const std::string longText(2000, 'n');
  notes.Add(longText.c_str(), 2, 1.0f);
  EXPECT_EQ(std::string(notes.m_Messages[0].m_szText.Get()).size(), 1023u);
}

class NotifierWindowTest : public test::RenderMediaTest {
 protected:
  NotifierWindowTest() : RenderMediaTest("notifier_window", false) {}
  void FillMedia() override {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mqnotify.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqnotify.ui")));
    // The layout's font, in blocks.
    FontMediaSpec_t font = FontMediaBlockSpec(128);
    font.sName = "courier_new";
    ASSERT_TRUE(FontMediaWrite(font, m_sMedia));
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ASSERT_TRUE(GetModuleFont()->Init());
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    NotifyerWindowCreate();
    m_pWindow = GetNotifyerWindow();
    ASSERT_NE(m_pWindow, nullptr);
  }
  void TearDown() override {
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    EXPECT_EQ(GetNotifyerWindow(), nullptr);
    GetModuleFont()->Shutdown();
    RenderMediaTest::TearDown();
  }
  // The box's left edge and width.
  float Left() const { return m_pWindow->m_apCorners[0]->m_fX0; }
  float Top() const { return m_pWindow->m_apCorners[0]->m_fY0; }
  float Width() const { return m_pWindow->m_fInnerWidth; }

  UINotifyerWindow_c* m_pWindow = nullptr;
};

TEST_F(NotifierWindowTest, TheFirstNoteShowsInABoxCentredAtItsHomeUntilTheLastNoteGoes) {
  EXPECT_FALSE(m_pWindow->IsVisible());
  const float homeY = m_pWindow->m_Home.y;
  UINotifyer_c notes;
  notes.Update(0.0);
  notes.Add("Saved", 2, 2.0f);
  ASSERT_TRUE(m_pWindow->IsVisible());
  EXPECT_STREQ(m_pWindow->GetText(), "Saved");
  EXPECT_NEAR(Left() + Width() / 2, 0.5f, 1e-4f);
  EXPECT_NEAR(Top(), homeY, 1e-4f);
  EXPECT_GE(Width(), 0.3f) << "a short note keeps the box's least width";
  const float shortWidth = Width();
  // A long note waits behind the first; its box is at most 0.5 wide plus the edges.
  const std::string longText(300, 'w');
  notes.Add(longText.c_str(), 2, 3.0f);
  EXPECT_STREQ(m_pWindow->GetText(), "Saved");
  notes.Update(2.5);
  EXPECT_STREQ(m_pWindow->GetText(), longText.c_str());
  EXPECT_GT(Width(), shortWidth);
  EXPECT_LE(Width(), 0.5f + 0.015f + m_pWindow->m_apEdges[0]->m_fW + m_pWindow->m_apEdges[1]->m_fW + 1e-4f);
  EXPECT_NEAR(Left() + Width() / 2, 0.5f, 1e-4f);
  EXPECT_NEAR(Top(), homeY, 1e-4f);
  notes.Update(5.0);
  EXPECT_TRUE(m_pWindow->IsVisible()) << "the second note has its own three seconds";
  notes.Update(5.6);
  EXPECT_FALSE(m_pWindow->IsVisible());
  // A note that stays holds the box until it is withdrawn; clearing hides it at once.
  notes.Add("Paused", 1, kNotifyerNoEnd);
  notes.Update(100.0);
  EXPECT_TRUE(m_pWindow->IsVisible());
  notes.Clear();
  EXPECT_FALSE(m_pWindow->IsVisible());
}

}  // namespace
