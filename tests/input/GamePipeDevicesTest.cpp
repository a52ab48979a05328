// GamePipeDevicesTest.cpp -- frames applied to the pipe mouse and keyboard.
#include <gtest/gtest.h>

#include <vector>

#include "input/GamePipeDevices.h"

namespace {
// Drives the pipe mouse and keyboard without real devices, either by setting a frame's state
// directly between BeginFrame and EndFrame or by queuing messages that Update turns into one
// frame. The event lists read back end at a zero entry, and this helper copies the entries before
// it so they can be compared whole. An event carries 0x8000 for a press and no such bit for a
// release; mouse buttons are numbered from 12, so pressing button 1 gives 0x8000 | 13.
std::vector<uint16_t> Events(const uint16_t* list) {
  std::vector<uint16_t> events;
  for (; *list; ++list) events.push_back(*list);
  return events;
}
}  // namespace

TEST(GamePipeMouseTest, ButtonChangesBecomeTheFramesEvents) {
  GamePipeMouse_c mouse;
  mouse.BeginFrame();
  mouse.SetButtons(0b101);
  mouse.EndFrame();
  EXPECT_EQ(mouse.GetButtonMask(), 0b101u);
  EXPECT_EQ(Events(mouse.GetButtonEvents()), (std::vector<uint16_t>{0x8000 | 12, 0x8000 | 14}));

  mouse.BeginFrame();
  // SetButtons takes the whole mask, not the changes. From 0b101 to 0b110 button 0 is released
  // (12) and button 1 pressed (0x8000 | 13), while button 2 stays held and gives no event.
  mouse.SetButtons(0b110);
  mouse.EndFrame();
  EXPECT_EQ(Events(mouse.GetButtonEvents()), (std::vector<uint16_t>{12, 0x8000 | 13}));

  mouse.BeginFrame();
  mouse.SetButtons(0b110 | (1u << 9));  // only 8 buttons exist
  mouse.EndFrame();
  EXPECT_TRUE(Events(mouse.GetButtonEvents()).empty());
  EXPECT_EQ(mouse.GetButtonMask(), 0b110u);
}

TEST(GamePipeMouseTest, AxesAndCursor) {
  GamePipeMouse_c mouse;
  mouse.BeginFrame();
  mouse.SetCursorPos(320, 200);
  mouse.SetAxesXY(1.5f, -2.0f);
  mouse.SetAxisZ(120.0f);
  mouse.EndFrame();
  uint32_t x, y;
  float ax, ay;
  mouse.GetCursorPos(&x, &y);
  mouse.GetAxesXY(&ax, &ay);
  EXPECT_EQ(x, 320u);
  EXPECT_EQ(y, 200u);
  EXPECT_EQ(ax, 1.5f);
  EXPECT_EQ(ay, -2.0f);
  EXPECT_EQ(mouse.GetAxisZ(), 120.0f);
}

TEST(GamePipeMouseTest, QueuedMessagesMakeOneFrame) {
  GamePipeMouse_c mouse;
  mouse.QueueCursor(100, 50);
  mouse.QueueButton(1, true);
  // Wheel messages within one frame add up, 120 + 120 = 240, and the total starts again from 0 in
  // the next frame.
  mouse.QueueWheel(120);
  mouse.QueueWheel(120);
  mouse.Update();
  uint32_t x, y;
  float ax, ay;
  mouse.GetCursorPos(&x, &y);
  mouse.GetAxesXY(&ax, &ay);
  EXPECT_EQ(x, 100u);
  EXPECT_EQ(ax, 100.0f);
  EXPECT_EQ(ay, 50.0f);
  EXPECT_EQ(mouse.GetAxisZ(), 240.0f);
  EXPECT_EQ(Events(mouse.GetButtonEvents()), (std::vector<uint16_t>{0x8000 | 13}));
  mouse.QueueCursor(90, 50);
  mouse.QueueButton(42, true);  // no such button: ignored
  mouse.Update();
  mouse.GetAxesXY(&ax, &ay);
  // The axes are the cursor's movement since the last frame: 90 - 100 = -10 across and 50 - 50 = 0
  // down. The first frame counted from 0,0.
  EXPECT_EQ(ax, -10.0f);
  EXPECT_EQ(ay, 0.0f);
  EXPECT_EQ(mouse.GetAxisZ(), 0.0f);
  EXPECT_TRUE(Events(mouse.GetButtonEvents()).empty());
}

TEST(GamePipeKeyboardTest, PushedEventsSetStatesAndText) {
  GamePipeKeyboard_c keyboard;
  keyboard.BeginFrame();
  keyboard.PushKeyEvent(0x8000 | 0x1E);
  keyboard.PushKeyEvent(0x8000 | 0x39);
  keyboard.PushKeyEvent(0x1E);
  EXPECT_EQ(Events(keyboard.GetKeyEvents()), (std::vector<uint16_t>{0x801E, 0x8039, 0x001E}));
  EXPECT_FALSE(keyboard.IsKeyDown(0x1E));
  EXPECT_TRUE(keyboard.IsKeyDown(0x39));
  EXPECT_EQ(keyboard.GetKeyState(0x39), 0x80);
  // Text input lists the presses only, and keeps that of 0x1E although the key is up again by the
  // end of the frame.
  EXPECT_EQ(Events(keyboard.GetTextInput()), (std::vector<uint16_t>{0x801E, 0x8039}));
  keyboard.BeginFrame();
  EXPECT_TRUE(Events(keyboard.GetKeyEvents()).empty());
  EXPECT_TRUE(Events(keyboard.GetTextInput()).empty());
  // States outlive the frame.
  EXPECT_TRUE(keyboard.IsKeyDown(0x39));
}

TEST(GamePipeKeyboardTest, AFullFrameDropsFurtherEvents) {
  GamePipeKeyboard_c keyboard;
  keyboard.BeginFrame();
  for (int i = 0; i < 600; ++i) keyboard.PushKeyEvent(static_cast<uint16_t>(0x8000 | (1 + i % 100)));
  EXPECT_EQ(keyboard.GetKeyEventCount(), InputDeviceKeyboard_c::kMaxEvents);
  // The entry after the last event must still be zero, so a full list needs room for kMaxEvents +
  // 1 entries; otherwise a reader such as Events would run past its end.
  EXPECT_EQ(keyboard.GetKeyEvents()[InputDeviceKeyboard_c::kMaxEvents], 0);
  // Queued messages beyond a frame's room are dropped too.
  for (int i = 0; i < 600; ++i) keyboard.QueueKeyEvent(0x8001);
  keyboard.Update();
  EXPECT_EQ(keyboard.GetKeyEventCount(), InputDeviceKeyboard_c::kMaxEvents);
}
