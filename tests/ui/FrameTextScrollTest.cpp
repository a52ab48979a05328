// FrameTextScrollTest.cpp -- the scrolling text on the null device with a block font: its offset
// runs with the frame's time and wraps one limit later, and it draws after a simple text of its
// font as well as after another scrolling text.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/WidgetTestSupport.h"
#include "ui/FontText.h"

namespace test {
namespace {
using FrameTextScrollTest = WidgetTest;

FrameTextScroll_c* Scroll(const char* text) {
  auto* scroll = new FrameTextScroll_c();
  scroll->SetFont("block", 0.0f, 0.0f);
  scroll->SetText(text);
  return scroll;
}

TEST_F(FrameTextScrollTest, TheTextLeavesThroughTheTopAndComesBackFromBelow) {
  // 20 lines of 8 pixels on 768: shorter than the object, so the limit is its height.
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line\n";
  FrameTextScroll_c* scroll = Add(Scroll(text.c_str()), "credits", 0.1f, 0.1f, 0.5f, 0.4f);
  scroll->m_fSpeedY = -0.1f;
  const struct {
    float offset;
    bool finished;
  } steps[] = {{-0.15f, false}, {-0.3f, false}, {0.4f, true}, {0.25f, true}};
  for (const auto& step : steps) {
    Pass(0, 0, {}, 1.5);
    EXPECT_NEAR(scroll->m_fScrollY, step.offset, 1e-5);
    EXPECT_EQ(scroll->IsFinished(), step.finished);
  }
  scroll->ResetScroll();
  EXPECT_FALSE(scroll->IsFinished());
  EXPECT_FLOAT_EQ(scroll->m_fScrollY, 0.0f);
  // The long text keeps 4047 characters of its own.
  scroll->SetText(std::string(5000, 'x').c_str());
  EXPECT_EQ(std::string(scroll->GetText()).size(), 4047u);
}

TEST_F(FrameTextScrollTest, AScrollingTextDrawsAfterASimpleTextOfItsFontAndAfterAnother) {
  auto* simple = Add(new FrameText_c(), "simple", 0.0f, 0.0f, 0.5f, 0.1f);
  simple->SetFont("block", 0.0f, 0.0f);
  simple->SetText("ab");
  Add(Scroll("cde"), "first", 0.0f, 0.2f, 0.5f, 0.1f);
  Add(Scroll("fghi"), "second", 0.0f, 0.4f, 0.5f, 0.1f);
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(triangles, 2 * (2 + 3 + 4));
  EXPECT_EQ(FontGetCurrent(), nullptr);
}
}  // namespace
}  // namespace test
