// BackgroundFaderTest.cpp -- the background fader as a window of the frame list: built from its
// layout (or without one), moved on by the frame pass while shown, its rectangle's opacity the
// fader's value, hiding itself at 0; and the dialogue window that darkens the scene behind it
// while it is open.
#include <gtest/gtest.h>

#include <string>

#include "core/ConsoleCoreCommands.h"
#include "gameui/BackgroundFader.h"
#include "gameui/DialogWindow.h"
#include "gameui/Tooltip.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
const char* const kFaderLayout =
    "frame_begin\n"
    "frame_object_begin filled_rect\nframe_object_name filledrect\nframe_object_position 0 0 1 1\n"
    "frame_object_color 10 20 30 255\nframe_object_end\n"
    "frame_end\n";

class BackgroundFaderTest : public test::RenderMediaTest {
 protected:
  BackgroundFaderTest() : RenderMediaTest("background_fader", false) {}
  void FillMedia() override {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mqbackground_fader.ui", kFaderLayout));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mqdialog.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqdialog.ui")));
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    m_pFader = BackgroundFaderCreate();
  }
  void TearDown() override {
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    EXPECT_EQ(GetBackgroundFader(), nullptr);
    RenderMediaTest::TearDown();
  }
  // The position of the frame in the list from the top, or -1.
  static int Place(const Frame_c* frame) {
    int place = 0;
    for (FrameListNode_t* node = FramesGetListHead(); node; node = node->m_pNext, ++place)
      if (node->m_pFrame == frame) return place;
    return -1;
  }
  int RectOpacity() const { return static_cast<int>(m_pFader->m_pRect->GetOpacity()); }

  UIBackgroundFader_c* m_pFader = nullptr;
};

TEST_F(BackgroundFaderTest, TheFramePassMovesTheFaderWhichHidesItselfAtZero) {
  ASSERT_EQ(GetBackgroundFader(), m_pFader);
  ASSERT_NE(m_pFader->m_pRect, nullptr);
  EXPECT_STREQ(m_pFader->GetName(), "mqbackground_fader");
  EXPECT_EQ(m_pFader->m_pRect, m_pFader->FindWidget<FrameFilledRect_c>("filledrect"));
  EXPECT_FALSE(m_pFader->IsVisible());
  EXPECT_GE(Place(m_pFader), 0);

  m_pFader->FadeTo(255, 1.0);
  EXPECT_TRUE(m_pFader->IsVisible());
  struct Moment {
    double dt;
    int value;
    bool visible;
  };
  // Rate 255 a second: half a second gives 127, the rest of the time lands on the target.
  const Moment darkening[] = {{0.5, 127, true}, {0.5, 255, true}, {0.5, 255, true}};
  for (const Moment& moment : darkening) {
    FramesUpdate(moment.dt);
    EXPECT_EQ(m_pFader->GetOpacity(), moment.value);
    EXPECT_EQ(RectOpacity(), moment.value);
    EXPECT_EQ(m_pFader->IsVisible(), moment.visible);
  }
  m_pFader->FadeTo(0, 0.5);
  const Moment brightening[] = {{0.25, 128, true}, {0.25, 0, false}, {0.25, 0, false}};
  for (const Moment& moment : brightening) {
    FramesUpdate(moment.dt);
    EXPECT_EQ(m_pFader->GetOpacity(), moment.value);
    EXPECT_EQ(m_pFader->IsVisible(), moment.visible);
  }
  // A hidden fader is left alone by the pass; a target of 0 without time hides it at once.
  m_pFader->FadeTo(200, 0.0);
  EXPECT_TRUE(m_pFader->IsVisible());
  EXPECT_EQ(RectOpacity(), 200);
  m_pFader->FadeTo(0, 0.0);
  EXPECT_FALSE(m_pFader->IsVisible());
  EXPECT_EQ(m_pFader->GetOpacity(), 0);
}

TEST_F(BackgroundFaderTest, ADarkScreenTurnsTheItemTooltipsOffUntilTheFaderHides) {
  struct Moment {
    double dt;
    int value;
    bool tooltips;
  };
  // 255 a second: 0.78 s gives 198, 0.8 s 204.
  const Moment darkening[] = {{0.78, 198, true}, {0.02, 203, false}, {0.2, 255, false}};
  for (bool before : {true, false}) {
    UISetItemTooltips(before);
    m_pFader->FadeTo(255, 1.0);
    for (const Moment& moment : darkening) {
      FramesUpdate(moment.dt);
      EXPECT_NEAR(m_pFader->GetOpacity(), moment.value, 1) << before;
      EXPECT_EQ(UIItemTooltipsOn(), before && moment.tooltips) << moment.dt;
    }
    m_pFader->FadeTo(0, 0.0);
    EXPECT_FALSE(m_pFader->IsVisible());
    EXPECT_EQ(UIItemTooltipsOn(), before) << "given back as it was";
  }
  UISetItemTooltips(true);
}

// Media without the fader's layout.
class BackgroundFaderBareTest : public BackgroundFaderTest {
 protected:
  void FillMedia() override {}
};

TEST_F(BackgroundFaderBareTest, WithoutItsLayoutTheFaderDarkensTheWholeScreenInBlack) {
  ASSERT_NE(m_pFader->m_pRect, nullptr);
  EXPECT_EQ(m_pFader->m_pRect->GetColor() & 0x00FFFFFFu, 0u);
  EXPECT_EQ(m_pFader->m_pRect->m_fW, 1.0f);
  EXPECT_EQ(m_pFader->m_pRect->m_fH, 1.0f);
  // Made again, the old window goes.
  UIBackgroundFader_c* again = BackgroundFaderCreate();
  EXPECT_EQ(GetBackgroundFader(), again);
  EXPECT_EQ(Place(again), 0);
  m_pFader = again;
}

TEST_F(BackgroundFaderTest, AnOpenDialogueDarkensTheSceneBehindItAndItsCloseClearsTheFader) {
  UIDialog_c* dialog = UIDialogCreate();
  ASSERT_NE(dialog, nullptr);
  dialog->Show(true);
  EXPECT_TRUE(m_pFader->IsVisible());
  EXPECT_EQ(m_pFader->m_Fader.m_iTarget, 128);
  // From 0, half a second to 128 is 256 a second.
  EXPECT_EQ(m_pFader->m_Fader.m_iRate, 256);
  EXPECT_LT(Place(dialog), Place(m_pFader)) << "the dialogue is drawn over the fader";
  FramesUpdate(0.25);
  EXPECT_EQ(m_pFader->GetOpacity(), 64);
  FramesUpdate(0.25);
  EXPECT_EQ(m_pFader->GetOpacity(), 128);
  FramesUpdate(0.25);
  EXPECT_TRUE(m_pFader->IsVisible()) << "the fader stays at half while the dialogue is open";
  dialog->Show(false);
  EXPECT_FALSE(m_pFader->IsVisible());
  EXPECT_EQ(m_pFader->GetOpacity(), 0);
  EXPECT_EQ(m_pFader->m_Fader.m_iTarget, 0);
}
}  // namespace
