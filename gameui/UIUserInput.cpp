// UIUserInput.cpp -- the play screen's user-input object and its per-frame cache of the mouse.
#include "gameui/UIUserInput.h"

#include "input/ModuleInput.h"
#include "ui/FrameEngine.h"

// Gives the game a per-frame copy of the mouse that Update fills, and withholds button events,
// both cached and queried, while the interface's frames hold the press.
bool UIUserInput_c::HasButtonEvent(uint32_t code) {
  if (FramesMousePressCaptured()) return false;
  return AIUserInput_c::HasButtonEvent(code);
}

void UIUserInput_c::Update() {
  if (FramesMousePressCaptured()) {
    m_auButtonEvents[0] = 0;
    return;
  }
  const bool open = !IsBlocked() && g_pMouse;
  const uint32_t* events = open ? g_pMouse->GetButtonEvents() : NoButtonEvents();
  int count = 0;
  // At most 1024 events are copied, which leaves the array's extra last slot for the terminating
  // 0.
  for (; count < kMaxEvents && events[count]; ++count) m_auButtonEvents[count] = events[count];
  m_auButtonEvents[count] = 0;
  m_uButtonMask = open ? g_pMouse->GetButtonMask() : 0u;
}

void CreateUserInput() { SetUserInput(new UIUserInput_c()); }
