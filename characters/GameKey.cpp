// GameKey.cpp -- the mouse and keyboard bindings of game actions.
#include "characters/GameKey.h"

#include <cstdio>
#include <cstring>

#include "characters/GameKeyInput.h"
#include "input/InputKeyNames.h"

namespace {
// Answers whether a bound button or key is held, pressed or released by passing its code to the
// GameKeyInput functions, and writes names for display and for the bindings file. Mouse bindings
// turn their code into a mask bit or an event number first; keyboard bindings pass it on
// unchanged.
void CopyName(char* buffer, size_t size, const char* text) {
  if (!buffer || size == 0) return;
  std::snprintf(buffer, size, "%s", text);
}
}  // namespace

bool GameKeyMouse_c::IsDown(bool throughInput) const {
  // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
  return m_uCode < 32 && (GameKeyInputButtonMask(throughInput) & (1u << m_uCode)) != 0;
}

bool GameKeyMouse_c::WasPressed(bool throughInput) const {
  // Press events are numbered from 1 and releases from 9, so the right button (code 1) presses as
  // 2 and releases as 10. Codes must stay within 0..7 or the two ranges overlap.
  return GameKeyInputHasButtonEvent(throughInput, m_uCode + 1);
}

bool GameKeyMouse_c::WasReleased(bool throughInput) const {
  return GameKeyInputHasButtonEvent(throughInput, m_uCode + 9);
}

void GameKeyMouse_c::GetDisplayName(char* buffer, size_t size) const {
  static const char* const kNames[] = {"left mouse button", "right mouse button", "middle mouse button"};
  if (m_uCode < 3) {
    CopyName(buffer, size, kNames[m_uCode]);
    return;
  }
  // Counted from one for the player: code 3 reads "mouse button 4".
  if (buffer && size) std::snprintf(buffer, size, "mouse button %u", m_uCode + 1);
}

void GameKeyMouse_c::GetFileNames(char* device, char* button) const {
  CopyName(device, kFileNameSize, "mouse");
  if (button) std::snprintf(button, kFileNameSize, "%i", static_cast<int>(m_uCode + 1));
}

bool GameKeyKeyboard_c::IsDown(bool throughInput) const { return GameKeyInputKeyDown(throughInput, m_uCode); }

bool GameKeyKeyboard_c::WasPressed(bool throughInput) const {
  return GameKeyInputKeyPressed(throughInput, m_uCode);
}

bool GameKeyKeyboard_c::WasReleased(bool throughInput) const {
  return GameKeyInputKeyReleased(throughInput, m_uCode);
}

void GameKeyKeyboard_c::GetDisplayName(char* buffer, size_t size) const {
  CopyName(buffer, size, InputKeyDisplayName(static_cast<int>(m_uCode)));
}

void GameKeyKeyboard_c::GetFileNames(char* device, char* button) const {
  CopyName(device, kFileNameSize, "keyboard");
  CopyName(button, kFileNameSize, InputKeyName(static_cast<int>(m_uCode)));
}
