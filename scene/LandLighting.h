// LandLighting.h -- the landscape lighting: the active configuration (a game clock, a sky clock,
// switches and four lighting sets), the lighting update that blends the two sets the day-time
// table names for the hour into the current set each frame, and the current set that the world
// view, the particles and the decals read.
//
// One active configuration for the process; level scripts set it with "landscape_lighting" and
// "landscape_lighting_key". Before the first update the current set holds the values of
// LandLightingReset (a white sun from above and to the side, a grey ambient, no fog, no glow).
// Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/FogParams.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/LandLightingSet.h"

class LandLighting_c {
 public:
  // The defaults below; also installs the hour of the active configuration as the day-time
  // provider of the lights.
  LandLighting_c();

  float m_fHour = 0.0f;           // the game clock, 0 <= hour < 24
  float m_fTimeSpeed = 0.02666f;  // hours per second of frame time
  float m_fSkyClock = 0.0f;       // a second clock, advanced like the hour
  uint8_t m_bFixedSky = 0;        // the sun stands at the fixed sky hour, and there is no night
  float m_fFixedSkyHour = 0.0f;
  float m_fSkyClockScale = 1.0f;  // the sky clock runs while its magnitude exceeds 0.001
  // 0 no fog, 2 the fog record by the sun's quadrant, 4 the fog start pushed out by 1024 and
  // the density scaled in place of the range.
  int32_t m_iMode = 0;
  float m_fSunPathDepth = 0.5f;  // divisor of the sine term of the sun path
  float m_fSunPathWidth = 1.3f;  // divisor of the cosine term
  LandLightingSet_t m_aSets[4];
  uint8_t m_bSwitch = 0;  // the glow source is on
};

// The active configuration.
const LandLighting_c* LandLightingGetParams();
// Copies the configuration into the active one; with takeHour its hour becomes the hour and the
// sky clock, otherwise the active clocks are kept.
void LandLightingSetParams(const LandLighting_c* params, bool takeHour);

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
  // What the update blended, with the mode it published and the night brightness
  // ((r_npc_brighten x night + 1) / 255, also the scene colour scale of the meshes).
  LandLightingSet_t m_Set;
  int32_t m_iMode;
  float m_fNightBrightness;
};

LandLightingCurrent_t* LandLightingGetCurrent();
// The current set, the indoor fade and the tint back to their defaults.
void LandLightingReset();

// Recomputes the current set for the frame time (the world view's lighting hook).
void LandLightingUpdate(double frameTime);
// Fades the indoor factor to 1.0 (indoors) or 0.0 over 0.5 seconds.
void LightingSetIndoor(bool indoors);
float LightingGetIndoorFactor();
// A timed motion of the colour tint toward (r, g, b) over the seconds (0: at once); a running
// motion toward the same target that ends no later is kept.
void LandLightingSetTint(float r, float g, float b, double seconds);
// The tint as it stands and where it heads.
D3DXVECTOR3 LandLightingGetTint();
D3DXVECTOR3 LandLightingGetTintTarget();

// The level commands "landscape_lighting" (seven arguments into the active configuration) and
// "landscape_lighting_key" (a lighting set from 30 numbers into one of the four sets).
void LandLightingRegisterCommands();

// The queries that light and fog particles and decals like the landscape: null until the world
// module starts, so callers test the pointer. The light query gives the current set's diffuse
// colour, ambient colour and light direction; the fog query copies its fog record into out and
// returns it.
extern void (*g_pfnWorldLightQuery)(D3DXVECTOR4* diffuse, D3DXVECTOR4* ambient, D3DXVECTOR4* direction);
extern FogParams_t* (*g_pfnWorldFogQuery)(FogParams_t* out);
