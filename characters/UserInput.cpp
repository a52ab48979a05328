// UserInput.cpp -- the current user-input object over the keyboard and mouse devices.
#include "characters/UserInput.h"

#include "input/ModuleInput.h"
#include "input/ScreenPick.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraView.h"

namespace {
// Answers input questions from the global mouse and keyboard devices through one owned,
// replaceable object. Button and key questions pass the block count and a null test of the device
// first; the pick ray skips the block test.
AIUserInput_c* g_pUserInput = nullptr;
// Just the terminator, so callers can walk the list without a null test.
const uint32_t kNoButtonEvents[1] = {0};
}  // namespace

const uint32_t* AIUserInput_c::NoButtonEvents() { return kNoButtonEvents; }

uint32_t AIUserInput_c::GetButtonMask() { return IsBlocked() || !g_pMouse ? 0u : g_pMouse->GetButtonMask(); }

const uint32_t* AIUserInput_c::GetButtonEvents() {
  return IsBlocked() || !g_pMouse ? kNoButtonEvents : g_pMouse->GetButtonEvents();
}

bool AIUserInput_c::GetPickRay(ScreenPickRay_t* ray) {
  const CameraView_t* camera = CameraComputeView();
  if (!camera) return false;
  int32_t x = 0, y = 0;
  if (g_pMouse) g_pMouse->GetCursorPos(&x, &y);
  ScreenPickRay(ray, x, y, &camera->m_Projection, &camera->m_View);
  return true;
}

bool AIUserInput_c::HasButtonEvent(uint32_t code) {
  return !IsBlocked() && g_pMouse && g_pMouse->HasButtonEvent(code);
}

bool AIUserInput_c::IsKeyDown(int32_t key) {
  return !IsBlocked() && g_pKeyboard && g_pKeyboard->IsKeyDown(key);
}

bool AIUserInput_c::WasKeyPressed(int32_t key) {
  return !IsBlocked() && g_pKeyboard && g_pKeyboard->WasKeyPressed(key);
}

bool AIUserInput_c::WasKeyReleased(int32_t key) {
  // An up event is the bare key code (bit 15 clear).
  return !IsBlocked() && g_pKeyboard && (key & 0xFF) != 0 &&
         g_pKeyboard->HasKeyEvent(static_cast<uint16_t>(key & 0xFF));
}

int32_t AIUserInput_c::Block(bool on) {
  const int32_t step = on ? 1 : -1;
  // Blocks nest: after two Block(true) and one Block(false) the count is 1 and input stays
  // blocked.
  m_iBlockCount += step;
  return step;
}

AIUserInput_c* GetUserInput() { return g_pUserInput; }

void SetUserInput(AIUserInput_c* input) {
  // Without this return, setting the current object again would delete it and keep a dangling
  // pointer.
  if (input == g_pUserInput) return;
  // The count must be copied before the old object is deleted.
  if (input && g_pUserInput) input->SetBlockCount(g_pUserInput->GetBlockCount());
  delete g_pUserInput;
  g_pUserInput = input;
}

void DeleteUserInput() {
  delete g_pUserInput;
  g_pUserInput = nullptr;
}

bool GetPickRay(ScreenPickRay_t* ray) { return g_pUserInput && g_pUserInput->GetPickRay(ray); }
