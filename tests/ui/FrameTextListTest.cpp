// FrameTextListTest.cpp -- text lists and their scroller on the null device: line heights and
// scrolling, keys on their releases, type-ahead, the wheel, clicks, measured lines, and the
// scroller keeping buttons, slider and list in step.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/WidgetTestSupport.h"

namespace test {
namespace {
class FrameTextListTest : public WidgetTest {
 protected:
  // A list from (0.1, 0.1), 0.4 wide and 0.5 high, of four lines a page (0.125 each), hovered.
  FrameTextList_c* MakeList(std::initializer_list<const char*> lines, int visible = 4) {
    auto* list = Add(new FrameTextList_c(), "list", 0.1f, 0.1f, 0.4f, 0.5f);
    list->SetFont("block", 0.0f, 0.0f);
    std::snprintf(list->m_szMenuFont, sizeof(list->m_szMenuFont), "block");
    list->m_iVisibleLines = visible;
    for (const char* line : lines) list->AddLine(line, static_cast<int>(line[0]), 0);
    Pass(0, 0);  // the just-shown frame's skipped pass
    return list;
  }
  // A pass with the mouse over the list, so that it stays active.
  void Over(std::initializer_list<uint32_t> events = {}, int y = 150) { Pass(200, y, events); }
};

TEST_F(FrameTextListTest, FixedLineHeightsScrollByLinesAndFractions) {
  FrameTextList_c* list = MakeList({"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
  EXPECT_FLOAT_EQ(list->GetLineHeight(0), 0.125f);
  EXPECT_EQ(list->GetVisibleCount(), 4);
  EXPECT_STREQ(list->GetText(), "a0\na1\na2\na3");
  for (int i = 0; i < 3; ++i) list->ScrollDown();
  EXPECT_EQ(list->GetFirstVisible(), 3);
  EXPECT_FLOAT_EQ(list->GetScrollFraction(), 0.5f);
  for (int i = 0; i < 5; ++i) list->ScrollDown();
  EXPECT_EQ(list->GetFirstVisible(), 6);
  EXPECT_FLOAT_EQ(list->GetScrollFraction(), 1.0f);
  list->SetScrollFraction(0.5f);
  EXPECT_EQ(list->GetFirstVisible(), 3);
  EXPECT_FLOAT_EQ(list->GetLineTop(4), 0.125f);
  // Outside the lines.
  EXPECT_EQ(list->GetLineValue(10), -1);
  EXPECT_FLOAT_EQ(list->GetLineHeight(-1), 0.0f);
  EXPECT_FLOAT_EQ(list->GetLineTop(12), 0.0f);
  list->SetSelected(-5, true);
  EXPECT_EQ(list->GetSelected(), -1);
  EXPECT_EQ(list->GetSelectedValue(), -1);
  EXPECT_STREQ(list->GetSelectedText(), "");
  list->SetSelected(99, true);
  EXPECT_EQ(list->GetSelected(), 9);
  EXPECT_EQ(list->GetFirstVisible(), 6);
  EXPECT_EQ(list->GetSelectedValue(), 'a');
}

TEST_F(FrameTextListTest, KeysActOnReleasesAndAnEmptyListIgnoresThem) {
  FrameTextList_c* list = MakeList({"one", "two", "three", "four", "five", "six"});
  const struct {
    uint16_t event;
    int selected;
  } keys[] = {
      {0x80D0, -1},  // Down pressed (and held): nothing yet
      {0x00D0, 0},   // released
      {0x80D0, 0},  {0x00D0, 1}, {0x00CF, 5}, {0x00C8, 4}, {0x00C7, 0},
  };
  for (const auto& key : keys) {
    m_Keyboard.KeyEvents({key.event});
    Over();
    EXPECT_EQ(list->GetSelected(), key.selected) << std::hex << key.event;
  }
  list->m_uListFlags = FRAME_LIST_NO_KEYS;
  m_Keyboard.KeyEvents({0x00CF});
  Over();
  EXPECT_EQ(list->GetSelected(), 0);
  list->Clear();
  m_Keyboard.KeyEvents({0x00D0});
  m_Keyboard.Typed("o");
  int draws = 0, triangles = 0;
  Measure([&] { Over(); }, &draws, &triangles);
  EXPECT_EQ(list->GetSelected(), -1);
  EXPECT_EQ(draws, 0);
}

TEST_F(FrameTextListTest, TypeAheadSelectsByPrefixInEitherCase) {
  FrameTextList_c* list = MakeList({"Apple", "Abacus", "Banana", "abc"});
  const struct {
    const char* typed;
    uint16_t key;
    int selected;
    const char* typeAhead;
  } steps[] = {
      {"a", 0, 0, "a"},         {"B", 0, 1, "aB"}, {"", 0x0E, 1, "a"},  // Backspace
      {"", 0x39, 1, ""},                                                // Space
      {"z", 0, 1, ""},                                                  // matches nothing: dropped
      {"b\xC3\xA9", 0, 2, "b"},                                         // the two-byte code is skipped
  };
  for (const auto& step : steps) {
    m_Keyboard.Typed(step.typed);
    if (step.key) m_Keyboard.KeyEvents({step.key});
    Over();
    EXPECT_EQ(list->GetSelected(), step.selected) << step.typed;
    EXPECT_STREQ(list->GetTypeAhead(), step.typeAhead) << step.typed;
  }
  // Any selection but the type-ahead's own empties it.
  list->SetSelected(3, false);
  EXPECT_STREQ(list->GetTypeAhead(), "");
  EXPECT_FALSE(list->SelectByPrefix(""));
}

TEST_F(FrameTextListTest, TheWheelScrollsAndAClickBelowTheLastLineSelectsNone) {
  FrameTextList_c* list = MakeList({"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
  list->SetFirstVisible(6);
  m_Mouse.Wheel(240.0f);
  Over();
  EXPECT_EQ(list->GetFirstVisible(), 2);
  m_Mouse.Wheel(0.0f);
  Over({1}, 100 + 125 + 60);  // the second line shown
  EXPECT_EQ(list->GetSelected(), 3);
  list->Clear();
  list->AddLine("only", 1, 0);
  list->AddLine("two", 2, 0);
  Over({9});
  Over({1}, 100 + 3 * 125 + 10);  // the fourth slot, below the last line
  EXPECT_EQ(list->GetSelected(), -1);
}

TEST_F(FrameTextListTest, MeasuredLinesTakeTheirTextsHeight) {
  FrameTextList_c* list = MakeList({}, -1);
  list->m_fInterval = 0.01f;
  list->m_uListFlags = FRAME_LIST_LOOSE_END;
  list->AddLine("a", 0, 0);
  list->AddLine("b\nc", 0, 0);
  EXPECT_NEAR(list->GetLineHeight(0), 8.0f / 768 + 0.01f, 1e-6);
  EXPECT_NEAR(list->GetLineHeight(1), 16.0f / 768 + 0.01f, 1e-6);
  // Everything fits: with the loose end the list counts as scrolled to its end.
  EXPECT_FLOAT_EQ(list->GetScrollFraction(), 1.0f);
}

TEST_F(FrameTextListTest, TheScrollerKeepsButtonsSliderAndListInStep) {
  FrameTextList_c* list = MakeList({"a0", "a1", "a2"});
  auto* up = Add(new FrameButton_c(), "up", 0.6f, 0.1f, 0.05f, 0.05f);
  auto* down = Add(new FrameButton_c(), "down", 0.6f, 0.55f, 0.05f, 0.05f);
  auto* slider = Add(new FrameSlider_c(), "bar", 0.6f, 0.15f, 0.05f, 0.4f);
  FrameListScroller_t scroller;
  scroller.InitList();
  scroller.SetUpButtons(up, nullptr, nullptr);
  scroller.SetDownButtons(down, nullptr, nullptr);
  scroller.SetSliderAndList(slider, list);
  scroller.UpdateList();
  // Three lines fit: the controls hide.
  EXPECT_TRUE(up->HasFlag(FRAME_HIDDEN));
  EXPECT_TRUE(slider->HasFlag(FRAME_HIDDEN));
  for (const char* line : {"a3", "a4", "a5", "a6", "a7"}) list->AddLine(line, 0, 0);
  scroller.UpdateList();
  EXPECT_FALSE(down->HasFlag(FRAME_HIDDEN));
  // A command twice in one frame scrolls once.
  EXPECT_TRUE(scroller.OnListCommand("down"));
  EXPECT_TRUE(scroller.OnListCommand("down"));
  EXPECT_EQ(list->GetFirstVisible(), 1);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  EXPECT_FALSE(scroller.OnListCommand("other"));
  scroller.UpdateList();
  EXPECT_TRUE(scroller.OnListCommand("down"));
  EXPECT_EQ(list->GetFirstVisible(), 2);
  scroller.UpdateList();
  // The player moves the slider: the list follows.
  slider->SetValue(1.0f);
  scroller.UpdateList();
  EXPECT_EQ(list->GetFirstVisible(), 4);
  scroller.PageUp();
  EXPECT_EQ(list->GetFirstVisible(), 0);
  scroller.PageDown();
  EXPECT_EQ(list->GetFirstVisible(), 4);
  // A bare slider steps by 0.1; a scroller without its objects does nothing.
  FrameListScroller_t bare;
  bare.InitSlider();
  bare.SetUpButtons(up, nullptr, nullptr);
  bare.SetSlider(slider);
  slider->SetValue(0.5f);
  EXPECT_TRUE(bare.OnSliderCommand("up"));
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
  FrameListScroller_t none;
  none.InitList();
  none.UpdateList();
  none.PageDown();
  EXPECT_FALSE(none.OnListCommand("down"));
}
}  // namespace
}  // namespace test
