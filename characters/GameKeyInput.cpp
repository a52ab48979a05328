// GameKeyInput.cpp -- the bindings' reads of the mouse and keyboard, raw or through input.
#include "characters/GameKeyInput.h"

#include "characters/UserInput.h"
#include "input/ModuleInput.h"

// Sends each question either to the user-input object or straight to the global device, and
// answers zero or false when that source does not exist. The source is looked up anew on every
// call, so nothing is cached between calls.
uint32_t GameKeyInputButtonMask(bool throughInput) {
  if (throughInput) return GetUserInput() ? GetUserInput()->GetButtonMask() : 0;
  return g_pMouse ? g_pMouse->GetButtonMask() : 0;
}

bool GameKeyInputHasButtonEvent(bool throughInput, uint32_t event) {
  if (throughInput) return GetUserInput() && GetUserInput()->HasButtonEvent(event);
  return g_pMouse && g_pMouse->HasButtonEvent(event);
}

bool GameKeyInputKeyDown(bool throughInput, uint32_t code) {
  // Codes past the 256 keys are refused here, before either source sees them.
  if (code >= 256) return false;
  if (throughInput) return GetUserInput() && GetUserInput()->IsKeyDown(static_cast<int32_t>(code));
  return g_pKeyboard && g_pKeyboard->IsKeyDown(static_cast<int>(code));
}

bool GameKeyInputKeyPressed(bool throughInput, uint32_t code) {
  if (code >= 256) return false;
  if (throughInput) return GetUserInput() && GetUserInput()->WasKeyPressed(static_cast<int32_t>(code));
  return g_pKeyboard && g_pKeyboard->WasKeyPressed(static_cast<int>(code));
}

bool GameKeyInputKeyReleased(bool throughInput, uint32_t code) {
  // Code 0 never counts as released, though the held and pressed tests let it through.
  if (code == 0 || code >= 256) return false;
  if (throughInput) return GetUserInput() && GetUserInput()->WasKeyReleased(static_cast<int32_t>(code));
  // In the raw event list the bare code stands for the key going up; the range test above makes
  // the narrowing cast lossless.
  return g_pKeyboard && g_pKeyboard->HasKeyEvent(static_cast<uint16_t>(code));
}
