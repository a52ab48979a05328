// InputBlock.cpp -- the user-input block counters.
#include "gameui/InputBlock.h"

#include "HXParticles/Particles.h"
#include "characters/UserInput.h"

namespace {
int32_t g_iCount = 0;
int32_t g_iSecondCount = 0;

void BlockInput(bool on) {
  if (AIUserInput_c* input = GetUserInput()) input->Block(on);
}
}  // namespace

void SetInputBlock(bool raise, bool second) {
  if (raise) {
    ++g_iCount;
    if (second) ++g_iSecondCount;
    ParticleEnableUpdate(false);
    BlockInput(true);
    return;
  }
  if (second && g_iSecondCount > 0) --g_iSecondCount;
  if (g_iCount <= 0) return;
  --g_iCount;
  ParticleEnableUpdate(true);
  BlockInput(false);
}

int32_t InputBlockCount() { return g_iCount; }
int32_t InputBlockSecondCount() { return g_iSecondCount; }

bool InputBlocked() {
  const AIUserInput_c* input = GetUserInput();
  return input && input->IsBlocked();
}

void InputBlockReset() {
  g_iCount = 0;
  g_iSecondCount = 0;
  if (AIUserInput_c* input = GetUserInput()) input->SetBlockCount(0);
}
