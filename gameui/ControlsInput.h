// ControlsInput.h -- what the game controls' files share: the keyboard's modifiers, raw keys, the
// game's pause count, the cursor in screen fractions, and the steps that live in their own files.
// Private to gameui/'s controls. Main thread only.
#pragma once
#include <cstdint>

class NPC_c;

struct ControlsModifiers_t {
  bool m_bShift = false;
  bool m_bAlt = false;
  bool m_bCtrl = false;
  bool Any() const { return m_bShift || m_bAlt || m_bCtrl; }
};

// Either key of each pair, read raw.
ControlsModifiers_t ControlsModifiers();
// This frame's raw key events hold a press of the DirectInput code.
bool ControlsRawKeyPressed(uint8_t code);
int32_t ControlsPauseCount();
// The cursor as fractions of the pick screen (0..1 each).
void ControlsCursor(float* x, float* y);
// True when the character may take part while the play screen trades.
bool PartyNearTradePartner(NPC_c* character);

void ControlsCameraRestore();
// Sends "NET_MSG_CAMERA_INFO" (the view times the projection, and the projection's height term)
// when the player camera exists and the view's position, direction or height term changed since
// the last send.
void ControlsCameraInfoUpdate();
// The next update sends, whatever was sent before.
void ControlsCameraInfoForget();
// The quick save's first half: the waiting frame shows with QuickSaveExecute as its action.
void ControlsQuickSave();
void ControlsSetPointer(int32_t action);
