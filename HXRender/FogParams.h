// FogParams.h -- the fog record that every landscape lighting set carries.
#pragma once
#include <cmath>
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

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

// The fog's shader constants by mode (e end, s start, f end factor): mode 0 gives (0, 1, 1, 0);
// mode 4 ((f - 1) / e^2, 1, f, s); mode 5 (-(2f + 1) / (sqrt e - sqrt s), sqrt e (2f + 1) /
// (sqrt e - sqrt s), 0, 0); any other mode ((f - 1) / (e^2 - s^2), (e^2 - f s^2) / (e^2 - s^2), f,
// 0), so that x d^2 + y is 1 at s and f at e. A range that would divide by zero gives no fog;
// one that would give a constant that is not finite gives the constants of mode 0.
inline void FogParamsGetShaderConstantsTo(const FogParams_t* fog, float* out) {
  const float e = fog->m_fEnd;
  const float s = fog->m_fStart;
  const float f = fog->m_fEndFactor;
  out[0] = 0.0f;
  out[1] = 1.0f;
  out[2] = 1.0f;
  out[3] = 0.0f;
  if (fog->m_uMode == 0) return;
  if (fog->m_uMode == 4) {
    out[2] = f;
    out[3] = s;
    if (e != 0.0f) out[0] = (f - 1.0f) / (e * e);
  } else if (fog->m_uMode == 5) {
    const float span = std::sqrt(e) - std::sqrt(s);
    out[2] = 0.0f;
    if (span != 0.0f && std::isfinite(span)) {
      out[0] = -(2.0f * f + 1.0f) / span;
      out[1] = std::sqrt(e) * (2.0f * f + 1.0f) / span;
    }
  } else {
    const float span = e * e - s * s;
    out[2] = f;
    if (span != 0.0f) {
      out[0] = (f - 1.0f) / span;
      out[1] = (e * e - f * s * s) / span;
    }
  }
  // A range too small or too large for the curve (an end of 1e-20 squares to next to nothing, an
  // end of 1e39 from a script is already infinite), or a value that is not a number, gives no
  // fog: the shader gets finite constants whatever the record holds.
  for (int i = 0; i < 4; ++i) {
    if (std::isfinite(out[i])) continue;
    out[0] = 0.0f;
    out[1] = 1.0f;
    out[2] = 1.0f;
    out[3] = 0.0f;
    return;
  }
}

// The same four constants as a vector (x, y, z, w).
inline D3DXVECTOR4 FogParamsGetShaderConstants(const FogParams_t* fog) {
  D3DXVECTOR4 constants;
  FogParamsGetShaderConstantsTo(fog, &constants.x);
  return constants;
}
