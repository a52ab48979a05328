// InputMsgMouseTest.cpp -- the message mouse: button events, the extra buttons, the capture, the
// cursor's clamp and edges, the position, motion and wheel.
#include <vector>

#include "core/WinEntry.h"
#include "input/InputMsgDevices.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32Window.h"
#include "tests/input/InputTestSupport.h"

using test::ButtonEvents;

namespace {
// Feeds window messages to the mouse and checks what one polled frame of g_pMouse then reports.
// The helpers of InputTest send a message and pump it at once; Frame() then polls the devices and
// hands back the button events gathered since the poll before. An event is the button plus 1 for a
// press and plus 9 for a release, so button 0 gives 1 and 9, while the mask holds bit 1 << button
// as long as it is down. The area is 640 x 480, so the cursor runs over 0..639 and 0..479.
class InputMsgMouseTest : public test::InputTest {
 protected:
  static std::vector<uint32_t> Frame() {
    InputPollDevices();
    return ButtonEvents(g_pMouse->GetButtonEvents());
  }
};
}  // namespace

TEST_F(InputMsgMouseTest, APressAndReleaseInOneFrameGiveBothEventsInOrder) {
  MouseButton(0, true, 20, 30);
  MouseButton(0, false, 20, 30);
  // Both fall between two polls, so the mask never shows this click; the event list alone tells of
  // it.
  EXPECT_EQ(Frame(), (std::vector<uint32_t>{1, 9}));
  EXPECT_EQ(g_pMouse->GetButtonMask(), 0u);
  EXPECT_TRUE(g_pMouse->HasButtonEvent(9));
  EXPECT_FALSE(g_pMouse->HasButtonEvent(2));
  // Held over frames: the event in the frame it happened, the mask while it is down.
  MouseButton(1, true, 20, 30);
  EXPECT_EQ(Frame(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(g_pMouse->GetButtonMask(), 2u);
  // A poll without new messages empties the list but leaves the mask, so a held button gives its
  // event once.
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(g_pMouse->GetButtonMask(), 2u);
  MouseButton(2, true, 20, 30);
  MouseButton(1, false, 20, 30);
  // The order is that of arrival: the press of button 2 (2 + 1), then the release of button 1 (1 +
  // 9). The mask keeps 1 << 2 = 4.
  EXPECT_EQ(Frame(), (std::vector<uint32_t>{3, 10}));
  EXPECT_EQ(g_pMouse->GetButtonMask(), 4u);
  g_pMouse->ClearButtonEvents();
  EXPECT_TRUE(ButtonEvents(g_pMouse->GetButtonEvents()).empty());
}

TEST_F(InputMsgMouseTest, TheExtraButtonsAreThreeAndFourWhateverElseIsHeld) {
  MouseButton(0, true, 5, 5);
  Key(VK_LSHIFT, true);
  // Takes the left press out of the list, so that the lists below hold the extra buttons' events
  // alone.
  Frame();
  MouseButton(3, true, 5, 5);
  EXPECT_EQ(Frame(), (std::vector<uint32_t>{4}));
  // Bit 0 for the left button still held and bit 3 for the extra one.
  EXPECT_EQ(g_pMouse->GetButtonMask(), 0b1001u);
  MouseButton(3, false, 5, 5);
  EXPECT_EQ(Frame(), (std::vector<uint32_t>{12}));
  MouseButton(4, true, 5, 5);
  MouseButton(4, false, 5, 5);
  EXPECT_EQ(Frame(), (std::vector<uint32_t>{5, 13}));
  EXPECT_EQ(g_pMouse->GetButtonCount(), 5);
}

TEST_F(InputMsgMouseTest, AButtonHeldCapturesThePointerUntilTheLastButtonIsUp) {
  for (bool capture : {true, false}) {
    InputSetMouseCapture(capture);
    MouseButton(0, true, 10, 10);
    EXPECT_EQ(GetCapture(), capture ? g_hWnd : nullptr) << capture;
    MouseButton(1, true, 10, 10);
    MouseButton(0, false, 10, 10);
    // The capture belongs to the buttons together: giving it up at the first release would lose
    // the other button's release outside the window.
    EXPECT_EQ(GetCapture(), capture ? g_hWnd : nullptr) << "right is still down";
    MouseButton(1, false, 10, 10);
    EXPECT_EQ(GetCapture(), nullptr) << capture;
    // The one poll of the round: the events are the same with and without capture, and the list is
    // empty again for the second round.
    EXPECT_EQ(Frame(), (std::vector<uint32_t>{1, 2, 9, 10})) << capture;
  }
}

TEST_F(InputMsgMouseTest, OutsideTheWindowTheCursorIsClampedButThePositionIsNot) {
  MouseButton(0, true, 10, 50);
  MouseMove(-30, 50);
  Frame();
  int32_t x, y;
  g_pMouse->GetCursorPos(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 50);
  // The edge follows the clamped cursor, so x = -30 counts as the left edge.
  EXPECT_TRUE(g_pMouse->IsAtEdge(InputDeviceMouse_c::EDGE_LEFT));
  float fx, fy;
  g_pMouse->GetPosition(&fx, &fy);
  EXPECT_EQ(fx, -30.0f);
  EXPECT_EQ(fy, 50.0f);
  EXPECT_EQ(g_pMouse->GetButtonMask(), 1u);

  // An edge is the outermost pixel only: x = 638 is not at the right edge, 639 is. A point may
  // touch two edges: (900, -7) clamps to (639, 0), which is right and top.
  struct Case {
    int x, y;
    int32_t cursorX, cursorY;
    bool top, bottom, left, right;
  } const cases[] = {
      {320, 240, 320, 240, false, false, false, false}, {1, 1, 1, 1, false, false, false, false},
      {0, 100, 0, 100, false, false, true, false},      {100, 0, 100, 0, true, false, false, false},
      {638, 478, 638, 478, false, false, false, false}, {639, 100, 639, 100, false, false, false, true},
      {100, 479, 100, 479, false, true, false, false},  {900, -7, 639, 0, true, false, false, true},
      {-1, 5000, 0, 479, false, true, true, false},
  };
  for (const Case& c : cases) {
    MouseMove(c.x, c.y);
    Frame();
    g_pMouse->GetCursorPos(&x, &y);
    EXPECT_EQ(x, c.cursorX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.cursorY) << c.x << "," << c.y;
    EXPECT_EQ(g_pMouse->IsAtEdge(InputDeviceMouse_c::EDGE_TOP), c.top) << c.x << "," << c.y;
    EXPECT_EQ(g_pMouse->IsAtEdge(InputDeviceMouse_c::EDGE_BOTTOM), c.bottom) << c.x << "," << c.y;
    EXPECT_EQ(g_pMouse->IsAtEdge(InputDeviceMouse_c::EDGE_LEFT), c.left) << c.x << "," << c.y;
    EXPECT_EQ(g_pMouse->IsAtEdge(InputDeviceMouse_c::EDGE_RIGHT), c.right) << c.x << "," << c.y;
    g_pMouse->GetPosition(&fx, &fy);
    EXPECT_EQ(fx, static_cast<float>(c.x));
  }
}

TEST_F(InputMsgMouseTest, MotionAndTheWheelAreTheFramesChange) {
  MouseMove(100, 100);
  // Sets the place that the next frame's motion is measured from: 130 - 100 = 30 and 90 - 100 =
  // -10.
  Frame();
  MouseMove(130, 90);
  Frame();
  float dx, dy;
  g_pMouse->GetMotion(&dx, &dy);
  EXPECT_EQ(dx, 30.0f);
  EXPECT_EQ(dy, -10.0f);
  Frame();
  g_pMouse->GetMotion(&dx, &dy);
  EXPECT_EQ(dx, 0.0f);
  EXPECT_EQ(dy, 0.0f);

  Wheel(120, 5, 5);
  Wheel(120, 5, 5);
  Frame();
  // GetWheel is a running total over the frames and GetWheelDelta the change of the last one: two
  // notches in a frame give 240 for both, then one back gives 120 and -120.
  EXPECT_EQ(g_pMouse->GetWheel(), 240.0f);
  EXPECT_EQ(g_pMouse->GetWheelDelta(), 240.0f);
  Wheel(-120, 5, 5);
  Frame();
  EXPECT_EQ(g_pMouse->GetWheel(), 120.0f);
  EXPECT_EQ(g_pMouse->GetWheelDelta(), -120.0f);
  // The wheel counts while the mouse is disabled, and so do no buttons.
  g_pMouse->Disable();
  Wheel(-360, 5, 5);
  MouseButton(0, true, 5, 5);
  Frame();
  // The total stands still while disabled. The first poll after Enable brings the turn in, 120 -
  // 360 = -240, but not the button press.
  EXPECT_EQ(g_pMouse->GetWheel(), 120.0f);
  g_pMouse->Enable();
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(g_pMouse->GetWheel(), -240.0f);
  EXPECT_EQ(g_pMouse->GetWheelDelta(), -360.0f);
}

TEST_F(InputMsgMouseTest, AFrameHoldsAtMost1024EventsButTheWheelStillCounts) {
  for (int i = 0; i < 600; ++i) {
    // 600 presses and releases make 1200 events for one frame, 176 more than the list holds.
    Win32HeadlessMouseButton(g_hWnd, 2, true, 1, 1);
    Win32HeadlessMouseButton(g_hWnd, 2, false, 1, 1);
  }
  Win32HeadlessMouseWheel(g_hWnd, 120, 1, 1);
  Pump();
  std::vector<uint32_t> events = Frame();
  ASSERT_EQ(events.size(), 1024u);
  EXPECT_EQ(g_pMouse->GetButtonEvents()[1024], 0u) << "the place past the list";
  // Presses stand at even places and releases at odd ones, so the full list still ends on a whole
  // pair.
  EXPECT_EQ(events[1022], 3u);
  EXPECT_EQ(events[1023], 11u);
  EXPECT_EQ(g_pMouse->GetWheel(), 120.0f);
}

TEST_F(InputMsgMouseTest, ActivationClearsTheButtons) {
  MouseButton(0, true, 5, 5);
  Frame();
  EXPECT_EQ(g_pMouse->GetButtonMask(), 1u);
  // This press is pumped but not polled: losing the activation must drop it as well as the held
  // button, and the mask falls to 0 before the next poll.
  MouseButton(1, true, 5, 5);
  Win32HeadlessActivateOtherProgram();
  EXPECT_EQ(g_pMouse->GetButtonMask(), 0u);
  EXPECT_TRUE(Frame().empty());
}
