// VideoOptions.cpp -- the shadow-map size and the video mode from the settings.
#include "gameui/VideoOptions.h"

#include "HXRender/rmode_display.h"
#include "HXRender/rscreen.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"

int ShadowMapTexels(int setting) {
  switch (setting) {
    case 0:
      return 512;
    case 1:
      return 1024;
    case 2:
      return 2048;
    default:
      FatalError("Invalid shadow map");
  }
}

void ApplyShadowMapSize() { ScreenSetShadowMapSize(ShadowMapTexels(g_EngineSettings.m_iRShadowmapSize)); }

bool ApplyVideoMode() {
  RenderVideoModeArray_t modes;
  RenderEnumVideoModes(&modes);
  int& index = g_EngineSettings.m_iRScreenResolution;
  const bool windowed = !g_EngineSettings.m_bRFullscreen;
  // An index beyond the list takes the last mode and is written back.
  if (modes.Count() > 0 && index >= modes.Count()) index = modes.Count() - 1;
  // A negative index, or no modes at all, keeps the size the game runs at: the list's indices
  // would read outside it.
  if (index < 0 || modes.Count() == 0) return RenderChangeVideoMode(0, 0, windowed);
  return RenderChangeVideoMode(modes[index].m_iWidth, modes[index].m_iHeight, windowed);
}
