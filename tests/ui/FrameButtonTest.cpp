// FrameButtonTest.cpp -- buttons, check boxes and sliders through the engine's input pass on the
// null device.
#include <gtest/gtest.h>

#include "tests/ui/WidgetTestSupport.h"

namespace test {
namespace {
using FrameButtonTest = WidgetTest;

TEST_F(FrameButtonTest, ButtonsDrawTheirRestingLookBeneathAndTakeOnlyLeftPresses) {
  auto* button = Add(new FrameButton_c(), "btn", 0.1f, 0.1f, 0.2f, 0.1f);
  EXPECT_TRUE(button->HasFlag(FRAME_FADING));
  button->m_uFlags = 0;  // as after "Frame_Object_Flags 0": no fading
  ASSERT_TRUE(button->SetTextureName("one.dds"));
  ASSERT_TRUE(button->GetOverPicture()->SetTextureName("two.dds"));
  button->ApplyProperties();
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(draws, 2);  // the over picture, then the button's own
  EXPECT_EQ(button->GetOverPicture()->m_fW, 0.2f);
  EXPECT_TRUE(button->OnClick(FRAME_MOUSE_LEFT_DOWN));
  EXPECT_FALSE(button->OnClick(FRAME_MOUSE_RIGHT_DOWN));
  EXPECT_FALSE(button->OnClick(FRAME_MOUSE_LEFT_UP));
}

TEST_F(FrameButtonTest, CheckBoxesToggleOnEnabledLeftPressesAndShowOneLook) {
  auto* box = Add(new FrameCheckBox_c(), "box", 0.1f, 0.1f, 0.1f, 0.1f);
  EXPECT_FALSE(box->HasFlag(FRAME_FADING));
  ASSERT_TRUE(box->SetTextureName("one.dds"));
  ASSERT_TRUE(box->GetOverPicture()->SetTextureName("two.dds"));
  const struct {
    int code;
    bool disabled, handled, checked;
  } cases[] = {
      {FRAME_MOUSE_RIGHT_DOWN, false, false, false},
      {FRAME_MOUSE_LEFT_DOWN, true, false, false},
      {FRAME_MOUSE_LEFT_DOWN, false, true, true},
      {FRAME_MOUSE_LEFT_DOWN, false, true, false},
  };
  for (const auto& c : cases) {
    box->SetEnabled(!c.disabled);
    EXPECT_EQ(box->OnClick(c.code), c.handled) << c.code << c.disabled;
    EXPECT_EQ(box->IsChecked(), c.checked) << c.code << c.disabled;
  }
  box->SetChecked(true);
  box->Activate(true, false);
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(draws, 1);  // the checked look only
  // Its own fade stands still while checked.
  EXPECT_EQ(box->GetState(), FRAME_STATE_ACTIVATING);
  EXPECT_FLOAT_EQ(box->GetFade().m_fValue, 0.0f);
}

class FrameSliderTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // From x 0.1 to 0.6 with margin 0.1: the thumb's centre runs from 0.15 to 0.55.
    m_pSlider = Add(new FrameSlider_c(), "slider", 0.1f, 0.1f, 0.5f, 0.1f);
    m_pSlider->m_fMargin = 0.1f;
    m_pSlider->m_fThumbW = 0.05f;
    m_pSlider->m_fThumbH = 0.1f;
    Pass(0, 0);  // a frame just shown skips its first input pass
  }
  float ThumbCentre() const {
    const FramePicture_c* thumb = m_pSlider->GetOverPicture();
    return thumb->m_fX0 + thumb->m_fW / 2;
  }
  FrameSlider_c* m_pSlider = nullptr;
};

TEST_F(FrameSliderTest, TheThumbRunsAlongTheTrackWithinItsMargins) {
  const struct {
    float value, stored, centre;
  } cases[] = {{0.0f, 0.0f, 0.15f},
               {0.5f, 0.5f, 0.35f},
               {1.0f, 1.0f, 0.55f},
               {7.0f, 1.0f, 0.55f},
               {-1.0f, 0.0f, 0.15f}};
  for (const auto& c : cases) {
    m_pSlider->SetValue(c.value);
    EXPECT_FLOAT_EQ(m_pSlider->GetValue(), c.stored) << c.value;
    Pass(0, 0);
    EXPECT_NEAR(ThumbCentre(), c.centre, 1.0f / 1024) << c.value;
  }
  // An empty range puts the thumb at the start.
  m_pSlider->m_fMinimum = m_pSlider->m_fMaximum = 2.0f;
  m_pSlider->SetValue(2.0f);
  Pass(0, 0);
  EXPECT_NEAR(ThumbCentre(), 0.15f, 1.0f / 1024);
}

TEST_F(FrameSliderTest, APressOnTheTrackJumpsAndAPressOnTheThumbKeepsTheGrab) {
  // The track away from the thumb: the thumb's centre goes to the pointer.
  Pass(400, 150, {1});
  EXPECT_TRUE(m_pSlider->m_bDragging);
  Pass(400, 150);
  EXPECT_NEAR(m_pSlider->GetValue(), 0.625f, 0.003f);
  // A release anywhere in the frame ends the drag; the value stays.
  Pass(900, 900, {9});
  EXPECT_FALSE(m_pSlider->m_bDragging);
  Pass(100, 150);
  EXPECT_NEAR(m_pSlider->GetValue(), 0.625f, 0.003f);
  // On the thumb, 0.01 right of its centre: moving 0.2 right moves the value by 0.5.
  m_pSlider->SetValue(0.0f);
  Pass(0, 0);
  Pass(160, 150, {1});
  Pass(360, 150);
  EXPECT_NEAR(m_pSlider->GetValue(), 0.5f, 0.003f);
  // Past the end the value stops at the maximum.
  Pass(990, 150);
  EXPECT_FLOAT_EQ(m_pSlider->GetValue(), 1.0f);
  Pass(990, 150, {9});
}

TEST_F(FrameSliderTest, DisabledSlidersZeroTracksAndVerticalSliders) {
  m_pSlider->SetEnabled(false);
  EXPECT_TRUE(m_pSlider->OnClick(FRAME_MOUSE_LEFT_DOWN));
  EXPECT_FALSE(m_pSlider->m_bDragging);
  m_pSlider->SetEnabled(true);
  // A track of no length: margin 0.5.
  m_pSlider->m_fMargin = 0.5f;
  Pass(400, 150, {1});
  Pass(500, 150);
  EXPECT_FLOAT_EQ(m_pSlider->GetValue(), 0.0f);
  Pass(500, 150, {9});
  // A vertical slider's value grows downward.
  m_pSlider->m_fMargin = 0.0f;
  m_pSlider->m_bVertical = true;
  m_pSlider->SetSize(0.1f, 0.5f);
  m_pSlider->SetPositionDirect(0.1f, 0.1f);
  Pass(150, 500, {1});
  Pass(150, 500);
  EXPECT_NEAR(m_pSlider->GetValue(), 0.8f, 0.003f);
  Pass(150, 500, {9});
}
}  // namespace
}  // namespace test
