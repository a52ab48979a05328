// LandLighting.cpp -- the active landscape lighting configuration and the current lighting set.
#include "scene/LandLighting.h"

namespace {

LandLightingParams_t g_Active = {};

LandLightingCurrent_t DefaultSet() {
  LandLightingCurrent_t c;
  c.m_vDiffuse = D3DXVECTOR4(1.0f, 1.0f, 1.0f, 1.0f);
  c.m_vAmbient = D3DXVECTOR4(0.4f, 0.4f, 0.4f, 1.0f);
  c.m_vSpecular = D3DXVECTOR4(1.0f, 1.0f, 1.0f, 0.3f);
  c.m_fSpecularPower = 4.0f;
  c.m_fShadowTransp = 0.5f;
  c.m_fTrailBrightness = 1.0f;
  c.m_fGlow1 = 0.0f;
  c.m_fGlow2 = 0.0f;
  c.m_fCloudsIntensity = 0.5f;
  FogParamsInit(&c.m_Fog);
  c.m_vLightDirection = D3DXVECTOR4(0.5f, -0.8f, 0.33f, 0.0f);
  c.m_bGlow = 0;
  return c;
}

LandLightingCurrent_t g_Current = DefaultSet();

}  // namespace

void (*g_pfnWorldLightQuery)(D3DXVECTOR4*, D3DXVECTOR4*, D3DXVECTOR4*) = nullptr;
FogParams_t* (*g_pfnWorldFogQuery)(FogParams_t*) = nullptr;

const LandLightingParams_t* LandLightingGetParams() { return &g_Active; }

void LandLightingSetParams(const LandLightingParams_t* params, bool immediate) {
  if (params) g_Active = *params;
}

LandLightingCurrent_t* LandLightingGetCurrent() { return &g_Current; }

void LandLightingReset() { g_Current = DefaultSet(); }
