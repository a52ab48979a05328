// LandLighting.h -- the landscape lighting configuration in use: 1 KB of values whose first the
// game clock sets to the hour of the day; and the current lighting set that the world view, the
// particles and the decals read.
//
// One active configuration for the process; a map's lighting makes its own active. The lighting
// update that blends the level's lighting keys into the current set is still to come: until it
// does, the current set keeps the values of LandLightingReset (a white sun from above and to the
// side, a grey ambient, no fog, no glow) unless a caller writes it. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/FogParams.h"
#include "platform/d3dx/D3DXMath.h"

struct LandLightingParams_t {
  float m_afValues[256];  // [0]: the hour of the day
};

// The active configuration.
const LandLightingParams_t* LandLightingGetParams();
// Makes the configuration active; immediate: the lighting takes it now rather than blending to it.
void LandLightingSetParams(const LandLightingParams_t* params, bool immediate);

struct LandLightingCurrent_t {
  D3DXVECTOR4 m_vDiffuse;  // the sun's colour
  D3DXVECTOR4 m_vAmbient;
  D3DXVECTOR4 m_vSpecular;
  float m_fSpecularPower;
  float m_fShadowTransp;     // how much light the shadows let through, 0..1
  float m_fTrailBrightness;  // the distortion trails' brightness, 0..1
  float m_fGlow1;            // the glow source's two values
  float m_fGlow2;
  float m_fCloudsIntensity;
  FogParams_t m_Fog;
  D3DXVECTOR4 m_vLightDirection;  // the direction the sunlight travels
  uint8_t m_bGlow;                // the glow source is on
};

LandLightingCurrent_t* LandLightingGetCurrent();
// The current set back to its defaults.
void LandLightingReset();

// The queries that light and fog particles and decals like the landscape: null until the world
// module starts, so callers test the pointer. The light query gives the current set's diffuse
// colour, ambient colour and light direction; the fog query copies its fog record into out and
// returns it.
extern void (*g_pfnWorldLightQuery)(D3DXVECTOR4* diffuse, D3DXVECTOR4* ambient, D3DXVECTOR4* direction);
extern FogParams_t* (*g_pfnWorldFogQuery)(FogParams_t* out);
