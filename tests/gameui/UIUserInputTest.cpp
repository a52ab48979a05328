// UIUserInputTest.cpp -- the play screen's user-input object: its frame cache of the mouse, the
// clicks the interface's frames keep from the game, and the block count that the input block moves.
#include <gtest/gtest.h>

#include "HXParticles/Particles.h"
#include "gameui/InputBlock.h"
#include "gameui/UIUserInput.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FrameObject.h"

namespace {
class TestMouse_c : public InputDeviceMouse_c {
 public:
  TestMouse_c() : InputDeviceMouse_c(nullptr) {}
  void Frame(int x, int y, uint32_t buttons, std::initializer_list<uint32_t> events) {
    m_iCursorX = x;
    m_iCursorY = y;
    for (int b = 0; b < kButtons; ++b) m_State.rgbButtons[b] = (buttons >> b) & 1 ? 0x80 : 0;
    int i = 0;
    for (uint32_t e : events) m_uButtonEvents[i++] = e;
    m_uButtonEvents[i] = 0;
  }
  void Wheel(float delta) {
    m_fPreviousWheel = m_fWheel;
    m_fWheel += delta;
  }
};

// A frame whose one button takes every click.
class ButtonFrame_c : public Frame_c {
 public:
  ButtonFrame_c() {
    Link();
    auto* button = new FrameObject_c();
    button->SetName("button");
    button->SetPositionDirect(0.0f, 0.0f);
    button->SetSize(0.5f, 0.5f);
    AddObject(button, false);
    Show(true, true);
  }
  bool OnCommand(const char*) override { return true; }
};

class UIUserInputTest : public testing::Test {
 protected:
  void SetUp() override {
    FramesSetScreenSize(1000, 1000);
    FramesClearMouseCapture();
    g_pMouse = &m_Mouse;
    CreateUserInput();
    InputBlockReset();
  }
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FramesClearMouseCapture();
    g_pMouse = nullptr;
    InputBlockReset();
    DeleteUserInput();
    ParticleEnableUpdate(true);
  }
  // One frame: the mouse's state, the interface's pass, then the object's cache.
  void Frame(int x, int y, uint32_t buttons, std::initializer_list<uint32_t> events) {
    m_Mouse.Frame(x, y, buttons, events);
    FramesUpdate(0.01);
    GetUserInput()->Update();
  }
  TestMouse_c m_Mouse;
};
}  // namespace

TEST_F(UIUserInputTest, APressOverAFrameIsTheInterfacesUntilItIsLetGo) {
  new ButtonFrame_c();
  AIUserInput_c* input = GetUserInput();
  struct Step_t {
    int x;
    uint32_t buttons;
    std::initializer_list<uint32_t> events;
    uint32_t mask;          // what the game reads
    bool gameSeesTheEvent;  // of the frame's first event
  } const kSteps[] = {
      {700, 0, {}, 0, false},   // away from the frame: nothing held
      {700, 2, {2}, 2, true},   // a press on the ground is the game's
      {700, 0, {10}, 0, true},  // and so is its release
      {100, 0, {}, 0, false},   // over the button
      {100, 1, {1}, 0, false},  // a press on it: the mask keeps its last value
      {700, 1, {}, 0, false},   // held while moving off the frame
      {700, 0, {9}, 0, true},   // the release ends the hold in its own pass
      {700, 1, {1}, 1, true},   // the next press on the ground is the game's again
  };
  int step = 0;
  for (const Step_t& s : kSteps) {
    Frame(s.x, s.x, s.buttons, s.events);
    EXPECT_EQ(input->GetButtonMask(), s.mask) << step;
    const uint32_t first = s.events.size() ? *s.events.begin() : 0;
    EXPECT_EQ(input->GetButtonEvents()[0], s.gameSeesTheEvent ? first : 0u) << step;
    if (first) {
      EXPECT_EQ(input->HasButtonEvent(first), s.gameSeesTheEvent) << step;
    }
    ++step;
  }
}

TEST_F(UIUserInputTest, TheWheelTurnedOverAFrameKeepsNoClickFromTheGame) {
  (new ButtonFrame_c())->FindObject("button", true)->SetFlag(FRAME_OPAQUE, true);
  AIUserInput_c* input = GetUserInput();
  Frame(100, 100, 0, {});
  m_Mouse.Wheel(1.0f);
  Frame(100, 100, 1, {10});  // a right release with the wheel over the frame, the left held
  ASSERT_TRUE(FramesMouseOverUI()) << "the wheel went to the frames";
  ASSERT_FALSE(FramesMousePressCaptured());
  EXPECT_EQ(input->GetButtonEvents()[0], 10u);
  EXPECT_TRUE(input->HasButtonEvent(10));
  EXPECT_EQ(input->GetButtonMask(), 1u);
}

TEST_F(UIUserInputTest, TheInputBlockHoldsTheMouseBackInPairsAndSurvivesANewObject) {
  AIUserInput_c* input = GetUserInput();
  Frame(700, 700, 1, {1});
  EXPECT_EQ(input->GetButtonMask(), 1u);
  SetInputBlock(true);  // a pause
  SetInputBlock(true);  // a cut scene during it
  EXPECT_EQ(input->GetBlockCount(), 2);
  Frame(700, 700, 1, {});
  EXPECT_EQ(input->GetButtonMask(), 0u);
  SetInputBlock(false);  // the pause ends
  Frame(700, 700, 0, {9});
  EXPECT_EQ(input->GetButtonEvents()[0], 0u) << "still blocked by the cut scene";
  EXPECT_FALSE(input->HasButtonEvent(9));

  // The tables reload and bring a new object: it keeps the cut scene's block.
  CreateUserInput();
  input = GetUserInput();
  EXPECT_EQ(input->GetBlockCount(), 1);
  SetInputBlock(false);
  EXPECT_EQ(input->GetBlockCount(), 0);
  Frame(700, 700, 1, {1});
  EXPECT_EQ(input->GetButtonMask(), 1u);
  EXPECT_TRUE(input->HasButtonEvent(1));
  // A lowering with the counter at 0 leaves the object's count alone.
  SetInputBlock(false);
  EXPECT_EQ(input->GetBlockCount(), 0);
}
