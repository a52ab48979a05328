// NotifierTest.cpp -- the screen's notes: timed notes in arrival order before the ones that stay,
// a note that stays replacing those of its kind, the removals, the end of a timed note, and the
// 33rd note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "gameui/PlayScreen.h"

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
  // Each timed note is shown until its end, one after another.
  const struct {
    double now;
    const char* first;
  } timeline[] = {{1.9, "a"}, {2.0, "b"}, {3.0, "b"}, {4.5, "c"}, {6.0, "stays again"}, {100.0, "stays again"}};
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

}  // namespace
