// Water_local.h -- the water renderer's module variables, shared by the water's own files.
#pragma once
#include <cstdint>

#include "HXWorld/Water.h"

class RenderTextureObject_c;

struct WaterRenderer_t {
  WaterSettings_t m_Active;
  RenderTextureObject_c* m_apFoamTextures[WaterSettings_t::kFoamLayers] = {};
  RenderTextureObject_c* m_pEnvTexture = nullptr;
  RenderTextureObject_c* m_pBumpTexture = nullptr;
  RenderTextureObject_c* m_pBumpTarget = nullptr;
  uint8_t m_bHeightChanged = 0;
};

extern WaterRenderer_t g_Water;
