// GameKeyInput.cpp -- the bindings' reads of the mouse and keyboard, raw or through input.
#include "characters/GameKeyInput.h"

#include "input/ModuleInput.h"

uint32_t GameKeyInputButtonMask(bool) { return g_pMouse ? g_pMouse->GetButtonMask() : 0; }

bool GameKeyInputHasButtonEvent(bool, uint32_t event) { return g_pMouse && g_pMouse->HasButtonEvent(event); }

bool GameKeyInputKeyDown(bool, uint32_t code) {
  return code < 256 && g_pKeyboard && g_pKeyboard->IsKeyDown(code);
}

bool GameKeyInputKeyPressed(bool, uint32_t code) {
  return code < 256 && g_pKeyboard && g_pKeyboard->WasKeyPressed(static_cast<int>(code));
}

bool GameKeyInputKeyReleased(bool, uint32_t code) {
  return code != 0 && code < 256 && g_pKeyboard && g_pKeyboard->HasKeyEvent(static_cast<uint16_t>(code));
}
