// InputBlock.cpp -- the user-input block counters.
#include "gameui/InputBlock.h"

#include "HXParticles/Particles.h"

namespace {
int32_t g_iCount = 0;
int32_t g_iSecondCount = 0;
bool g_bBlocked = false;
}  // namespace

void SetInputBlock(bool raise, bool second) {
  if (raise) {
    ++g_iCount;
    if (second) ++g_iSecondCount;
    ParticleEnableUpdate(false);
    g_bBlocked = true;
    return;
  }
  if (second && g_iSecondCount > 0) --g_iSecondCount;
  if (g_iCount <= 0) return;
  --g_iCount;
  ParticleEnableUpdate(true);
  g_bBlocked = false;
}

int32_t InputBlockCount() { return g_iCount; }
int32_t InputBlockSecondCount() { return g_iSecondCount; }
bool InputBlocked() { return g_bBlocked; }

void InputBlockReset() {
  g_iCount = 0;
  g_iSecondCount = 0;
  g_bBlocked = false;
}
