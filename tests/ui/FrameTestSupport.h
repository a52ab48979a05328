// FrameTestSupport.h -- a mouse and keyboard the frame tests set by hand, and frames that record
// the handlers the engine calls.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "input/InputDeviceKeyboard.h"
#include "input/InputDeviceMouse.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"

namespace test {

class FrameTestMouse : public InputDeviceMouse_c {
 public:
  FrameTestMouse() : InputDeviceMouse_c(nullptr) {}
  void At(int x, int y) {
    m_iCursorX = x;
    m_iCursorY = y;
  }
  // This frame's button events (1 left down, 2 right down, 9 left up, 10 right up).
  void Events(std::initializer_list<uint32_t> events) {
    int i = 0;
    for (uint32_t e : events) m_uButtonEvents[i++] = e;
    m_uButtonEvents[i] = 0;
  }
  void Wheel(float delta) {
    m_fPreviousWheel = m_fWheel;
    m_fWheel += delta;
  }
};

class FrameTestKeyboard : public InputDeviceKeyboard_c {
 public:
  FrameTestKeyboard() : InputDeviceKeyboard_c(nullptr) {}
  void Events(std::initializer_list<uint16_t> events) {
    int i = 0;
    for (uint16_t e : events) m_uRepeatKeyEvents[i++] = e;
    m_uRepeatKeyEvents[i] = 0;
  }
  // Presses (or repeats) of these keys in the repeating list (what edit fields read).
  void Presses(const std::vector<uint16_t>& keys) {
    size_t i = 0;
    for (uint16_t key : keys) m_uRepeatKeyEvents[i++] = static_cast<uint16_t>(key | 0x8000);
    m_uRepeatKeyEvents[i] = 0;
  }
  // The frame's key events without repeats (what lists read).
  void KeyEvents(std::initializer_list<uint16_t> events) {
    int i = 0;
    for (uint16_t e : events) m_uKeyEvents[i++] = e;
    m_uKeyEvents[i] = 0;
  }
  void Typed(const char* text) { std::snprintf(m_szTypedChars, sizeof(m_szTypedChars), "%s", text); }
  void Clear() {
    Events({});
    KeyEvents({});
    Typed("");
  }
};

// A frame that logs its handlers as "Command:name" and so on; answers as its fields say.
class RecordingFrame : public Frame_c {
 public:
  RecordingFrame() { Link(); }
  bool OnCommand(const char* name) override { return Log("Command", name, m_bTakeCommand); }
  bool OnRightCommand(const char* name) override { return Log("RightCommand", name, m_bTakeCommand); }
  bool OnDoubleClick(const char* name) override { return Log("DoubleClick", name, m_bTakeDoubleClick); }
  bool OnDragStart(const char* name) override { return Log("DragStart", name, m_bTakeDrag); }
  bool OnDrop(const char* dragged, const char* target) override {
    return Log("Drop", (std::string(dragged) + ">" + target).c_str(), m_bTakeDrop);
  }
  bool OnDropFallback(const char* dragged, const char* target) override {
    return Log("DropFallback", (std::string(dragged) + ">" + target).c_str(), m_bTakeFallback);
  }
  void OnDragCancel(const char* name) override { Log("DragCancel", name, false); }
  bool OnKey(uint8_t key, bool down, uint32_t modifiers) override {
    Log("Key", std::to_string(key).c_str(), false);
    return m_bTakeKeys;
  }
  void OnWheel(float delta) override { Log("Wheel", "", false); }
  void OnMouseLeave() override { Log("Leave", "", false); }
  bool GetTooltip(FrameTooltip_t* record) override {
    if (m_iTooltipId < 0) return false;
    record->m_iOwner = m_iTooltipId;
    record->m_dTime = 0.5;
    return true;
  }
  // Adds an object at the head with a rectangle in fractions.
  FrameObject_c* Add(const char* name, float x, float y, float w, float h, uint32_t flags = 0);

  bool Log(const char* what, const char* name, bool answer) {
    m_Log.push_back(std::string(what) + ":" + name);
    if (m_pfnAfter) m_pfnAfter(this, what);
    return answer;
  }

  std::vector<std::string> m_Log;
  bool m_bTakeCommand = true, m_bTakeDoubleClick = true, m_bTakeDrag = true;
  bool m_bTakeDrop = false, m_bTakeFallback = false, m_bTakeKeys = true;
  int m_iTooltipId = -1;
  void (*m_pfnAfter)(RecordingFrame* frame, const char* what) = nullptr;
};

// A screen of 1000 x 1000 pixels, the test mouse and keyboard, and no frames left at the end.
class FrameTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // One engine pass with the mouse at the pixel and these button events.
  void Pass(int x, int y, std::initializer_list<uint32_t> events = {}, double dt = 0.01);

  FrameTestMouse m_Mouse;
  FrameTestKeyboard m_Keyboard;
};

}  // namespace test
