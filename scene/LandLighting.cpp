// LandLighting.cpp -- the active landscape lighting configuration.
#include "scene/LandLighting.h"

namespace {
LandLightingParams_t g_Active = {};
}  // namespace

const LandLightingParams_t* LandLightingGetParams() { return &g_Active; }

void LandLightingSetParams(const LandLightingParams_t* params, bool immediate) {
  if (params) g_Active = *params;
}
