// VideoOptions.cpp -- the shadow-map size and the video mode from the settings.
#include "gameui/VideoOptions.h"

#include "HXRender/rmode_display.h"
#include "HXRender/rscreen.h"
#include "core/ModuleQrnConfig.h"

void ApplyShadowMapSize() { ScreenSetShadowMapSize(g_EngineSettings.m_iRShadowmapSize); }

bool ApplyVideoMode() {
  RenderVideoModeArray_t modes;
  RenderEnumVideoModes(&modes);
  const int index = g_EngineSettings.m_iRScreenResolution;
  const bool windowed = !g_EngineSettings.m_bRFullscreen;
  // An index out of the list keeps the current size.
  if (index < 0 || index >= modes.Count()) return RenderChangeVideoMode(0, 0, windowed);
  return RenderChangeVideoMode(modes[index].m_iWidth, modes[index].m_iHeight, windowed);
}
