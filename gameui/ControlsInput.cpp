// ControlsInput.cpp -- the controls' modifiers, raw keys, pause count, cursor and pointer.
#include "gameui/ControlsInput.h"

#include "characters/Party.h"
#include "gameui/GameControls.h"
#include "input/ModuleInput.h"
#include "input/ScreenPick.h"
#include "ui/UIMousePointer.h"

namespace {
// Reads the keyboard, mouse and pause count for the controls and sets the pointer's look. A source
// that is absent gives a neutral answer instead of failing: keys are up, the pause count is 0 and
// the cursor is at 0, 0.
bool RawDown(uint8_t code) { return g_pKeyboard && g_pKeyboard->IsKeyDown(code); }
}  // namespace

ControlsModifiers_t ControlsModifiers() {
  ControlsModifiers_t keys;
  keys.m_bShift = RawDown(0x2A) || RawDown(0x36);
  keys.m_bCtrl = RawDown(0x1D) || RawDown(0x9D);
  keys.m_bAlt = RawDown(0x38) || RawDown(0xB8);
  return keys;
}

bool ControlsRawKeyPressed(uint8_t code) { return g_pKeyboard && g_pKeyboard->WasKeyPressed(code); }

int32_t ControlsPauseCount() {
  return g_ControlsLinks.m_pfnPauseCount ? g_ControlsLinks.m_pfnPauseCount() : 0;
}

void ControlsCursor(float* x, float* y) {
  int32_t cx = 0, cy = 0;
  if (g_pMouse) g_pMouse->GetCursorPos(&cx, &cy);
  // A size not yet set becomes 1, which avoids a division by zero. On a width of 800, a cursor at
  // 400 gives 0.5.
  const float width = g_iPickScreenWidth > 0 ? static_cast<float>(g_iPickScreenWidth) : 1.0f;
  const float height = g_iPickScreenHeight > 0 ? static_cast<float>(g_iPickScreenHeight) : 1.0f;
  *x = static_cast<float>(cx) / width;
  *y = static_cast<float>(cy) / height;
}

bool PartyNearTradePartner(NPC_c* character) {
  // Without a hook nobody is refused.
  return !(g_PartyScreenHooks.m_pfnTradeRefuses && g_PartyScreenHooks.m_pfnTradeRefuses(character));
}

void ControlsSetPointer(int32_t action) {
  // The action is remembered even while there is no pointer object to show it.
  g_Controls.m_iPointer = action;
  if (g_pUIMousePointer) g_pUIMousePointer->SetCursor(action);
}
