// RenderOptions.cpp -- applying the render options.
#include "HXWorld/RenderOptions.h"

#include "HXRender/rmode_gamma.h"
#include "HXRender/rscreen.h"
#include "core/ModuleQrnConfig.h"

// Passes the gamma and shadow-map settings on to the device, clearing and resetting only the
// shadow-map bit so that the other buffer flags keep their state.
void RenderApplyOptions() {
  const EngineSettings_t& s = g_EngineSettings;
  RenderSetGammaRamp(false, s.m_fRGamma, s.m_fRGammar, s.m_fRGammag, s.m_fRGammab);
  uint32_t flags = ScreenGetBufferFlags() & ~SCREEN_FLAG_SHADOW_MAPS;
  if (s.m_bRShadowmap) flags |= SCREEN_FLAG_SHADOW_MAPS;
  ScreenSetBuffers(flags);
}
