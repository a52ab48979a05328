// FogParams.h -- the fog record that every landscape lighting set carries.
#pragma once
#include <cstdint>

// Six 32-bit fields, in this order.
struct FogParams_t {
  uint32_t m_uMode;    // 0 off; 4 and 5 special curves; any other value the start-end curve
  uint32_t m_uColour;  // fog colour, ARGB
  float m_fStart;      // distance where the fog begins
  float m_fEnd;        // distance where the fog reaches its end factor
  float m_fEndFactor;  // fog factor at the end distance (1 no fog, 0 all fog colour)
  float m_fExtra;      // in mode 4, the distance to which the far plane is pulled in
};

// The defaults: mode 0, colour white (0x00FFFFFF), start 999, end 1000, end factor 0, extra 50.
inline void FogParamsReset(FogParams_t* fog) {
  fog->m_uMode = 0;
  fog->m_uColour = 0x00FFFFFFu;
  fog->m_fStart = 999.0f;
  fog->m_fEnd = 1000.0f;
  fog->m_fEndFactor = 0.0f;
  fog->m_fExtra = 50.0f;
}

inline FogParams_t* FogParamsInit(FogParams_t* fog) {
  FogParamsReset(fog);
  return fog;
}
