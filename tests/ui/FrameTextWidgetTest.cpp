// FrameTextWidgetTest.cpp -- simple texts, menu texts and triggers on the null device with block
// fonts: the text's length, tech names, font sections shared between texts, trigger cycles and
// the font warning.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/WidgetTestSupport.h"
#include "ui/FontText.h"

namespace test {
namespace {
using FrameTextWidgetTest = WidgetTest;

FrameText_c* Text(const char* font, const char* text) {
  auto* object = new FrameText_c();
  object->SetFont(font, 0.0f, 0.0f);
  object->SetText(text);
  return object;
}

// The rows share one text object and depend on their order: a lookup that fails leaves what the
// row before set, while a name without both dollars is taken as the text itself.
TEST_F(FrameTextWidgetTest, TextsKeep1023CharactersAndTechNamesNeedBothDollars) {
  FrameText_c text;
  text.SetText(std::string(2000, 'x').c_str());
  EXPECT_EQ(std::string(text.GetText()).size(), 1023u);
  const struct {
    const char* frame;
    const char* name;
    bool found;
    const char* text;
  } cases[] = {
      {"options", "$title$", true, "Options"},
      {"options", "title$", false, "title$"},
      {"options", "$nothing$", false, "title$"},  // not in the table: the text stays
      {"lone", "$", true, "Lone"},                // the empty tech name
      {"options", "$", false, "Lone"},
      {"options", "plain", false, "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text.SetTextTechName(c.frame, c.name), c.found) << c.name;
    EXPECT_STREQ(text.GetText(), c.text) << c.name;
  }
}

// Neighbours of one font share a section. The text in "other" parts "four" from the first two, so
// four texts make three runs: one and two, three, four. Each letter is two triangles, 30 in all.
TEST_F(FrameTextWidgetTest, SimpleTextsOfOneFontShareOneSection) {
  Add(Text("block", "one"), "a", 0.0f, 0.0f, 0.5f, 0.1f);
  Add(Text("block", "two"), "b", 0.0f, 0.1f, 0.5f, 0.1f);
  Add(Text("other", "three"), "c", 0.0f, 0.2f, 0.5f, 0.1f);
  Add(Text("block", "four"), "d", 0.0f, 0.3f, 0.5f, 0.1f);
  int before = Count(D3D9CALL_BeginScene), draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(Count(D3D9CALL_BeginScene) - before, 3);
  EXPECT_EQ(draws, 3);
  EXPECT_EQ(triangles, 2 * (3 + 3 + 5 + 4));
  // The last section is closed by the end of the pass, leaving no font current.
  EXPECT_EQ(FontGetCurrent(), nullptr);
}

// Enabled, the text draws once in each of its two fonts. Disabled, one draw is left, with two
// triangles for each of the two letters.
TEST_F(FrameTextWidgetTest, ADisabledMenuTextDrawsOnlyItsMenuLook) {
  auto* menu = Add(new FrameMenuText_c(), "menu", 0.0f, 0.0f, 0.5f, 0.1f);
  menu->SetFont("block", 0.0f, 0.0f);
  std::snprintf(menu->m_szMenuFont, sizeof(menu->m_szMenuFont), "other");
  menu->SetText("ab");
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(draws, 2);
  menu->SetEnabled(false);
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(triangles, 4);
}

// The limit is the highest state a click reaches before going back to 0, and -1 leaves all three
// states open. With limit 1 the clicks give 1, 0, 1, 0; with limit 0 the state stays 0.
TEST_F(FrameTextWidgetTest, TriggersCycleThroughTheirStatesWithinTheLimit) {
  const struct {
    int limit;
    std::vector<int> states;
  } cases[] = {{-1, {1, 2, 0, 1}}, {1, {1, 0, 1, 0}}, {0, {0, 0}}};
  for (const auto& c : cases) {
    FrameTextTrigger_c trigger;
    trigger.SetHeaderTechName("options", "Sound: ");
    for (const char* state : {"off", "low", "high"}) trigger.AddStateTechName("options", state);
    trigger.m_iStateLimit = c.limit;
    EXPECT_STREQ(trigger.GetText(), "Sound: off");
    for (int expected : c.states) {
      EXPECT_TRUE(trigger.OnClick(FRAME_MOUSE_LEFT_DOWN));
      EXPECT_EQ(trigger.GetState(), expected) << c.limit;
    }
    EXPECT_FALSE(trigger.OnClick(FRAME_MOUSE_RIGHT_DOWN));
    // A state past the end is clamped to the limit, or without one to the last index, 2.
    trigger.SetState(7);
    EXPECT_EQ(trigger.GetState(), c.limit >= 0 ? c.limit : 2);
  }
  // Without states a click is taken and changes nothing; SetState leaves 0.
  FrameTextTrigger_c empty;
  EXPECT_TRUE(empty.OnClick(FRAME_MOUSE_LEFT_DOWN));
  empty.SetState(-3);
  EXPECT_EQ(empty.GetState(), 0);
  // The first state shows at once, because the current state is already 0.
  empty.AddState("first");
  EXPECT_EQ(empty.GetState(), 0);
  EXPECT_STREQ(empty.GetText(), "first");
  // The composition stops at 127 characters; a tech name the table lacks adds no state.
  EXPECT_TRUE(empty.SetHeaderTechName("options", "$title$"));
  EXPECT_FALSE(empty.AddStateTechName("options", "$missing$"));
  EXPECT_EQ(empty.GetStateCount(), 1);
  empty.AddState(std::string(200, 's').c_str());
  empty.SetState(1);
  empty.ComposeText();
  // The header's 7 characters leave room for 120 of the 200 in the state.
  EXPECT_EQ(std::string(empty.GetText()), "Options" + std::string(120, 's'));
}

TEST_F(FrameTextWidgetTest, AFontThatCannotOpenIsReported) {
  FrameText_c* text = Add(Text("missing", "hello"), "label", 0.0f, 0.0f, 0.5f, 0.1f);
  // Emptied after the object is added, so that only the report from LoadResources is counted.
  Warnings().clear();
  text->LoadResources();
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0],
            "Frame warning: can't open font 'missing'!\nFrame  = '[unknown]'\nObject = 'label'\nText   = "
            "'hello'\n");
  // A text whose font did not open stays in the frame and is passed over when drawing.
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(draws, 0);
}
}  // namespace
}  // namespace test
