// ControlsState.cpp -- the controls' one state, its reset and the end of a frame's pick.
#include "gameui/GameControls.h"

#include "gameui/ControlsInput.h"

ControlsState_t g_Controls;
uint8_t g_bControlsExtraBlock = 0;

// Clears the picked flags along with the pointers, so the next query has to pick afresh.
void ControlsClearPickCache() {
  g_Controls.m_bPicked = 0;
  g_Controls.m_pPicked = nullptr;
  g_Controls.m_vGround = D3DXVECTOR4(0, 0, 0, 0);
  for (int i = 0; i < kPickedKinds; ++i) {
    g_Controls.m_abTyped[i] = 0;
    g_Controls.m_apTyped[i] = nullptr;
  }
}

// Everything returns to its defaults, but unless a game was loaded the two hover settings survive,
// which is why they are copied before the assignment.
void ControlsReset(bool loaded) {
  const uint8_t highlight = g_Controls.m_bHoverHighlight;
  const uint8_t info = g_Controls.m_bHoverInfo;
  g_Controls = ControlsState_t();
  ControlsCameraInfoForget();
  if (!loaded) {
    g_Controls.m_bHoverHighlight = highlight;
    g_Controls.m_bHoverInfo = info;
  }
}
