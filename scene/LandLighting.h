// LandLighting.h -- the landscape lighting configuration in use: 1 KB of values whose first the
// game clock sets to the hour of the day.
//
// One active configuration for the process; a map's lighting makes its own active. Main thread
// only.
#pragma once
#include <cstdint>

struct LandLightingParams_t {
  float m_afValues[256];  // [0]: the hour of the day
};

// The active configuration.
const LandLightingParams_t* LandLightingGetParams();
// Makes the configuration active; immediate: the lighting takes it now rather than blending to it.
void LandLightingSetParams(const LandLightingParams_t* params, bool immediate);
