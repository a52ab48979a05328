// rmode_settings.cpp -- the safe-mode defaults of the render settings.
#include "HXRender/rmode_settings.h"

#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_textures.h"

// Hands the preset mode to RenderSetPresetMode, then overwrites a fixed group of fields in
// g_EngineSettings and the low-memory switch; settings that are not named here keep whatever
// values they had.
void RenderApplySafeModeDefaults() {
  RenderPresetMode_t preset = {1024, 768, 0};
  RenderSetPresetMode(preset);
  EngineSettings_t& s = g_EngineSettings;
  s.m_iRScreenResolution = 0;
  s.m_iRShadowmapSize = 0;
  s.m_bRShadowmap = 0;
  s.m_bRShadowmap4sample = 0;
  s.m_bRShadowmapLandscape = 0;
  s.m_fRGamma = 1.0f;
  s.m_iRPicmip = 2;
  s.m_bRClouds = 0;
  std::strcpy(s.m_szRPath, "ps11");
  s.m_iRFsaa = 0;
  s.m_iRWater = 0;
  g_bRenderLowMem = 0;
}
