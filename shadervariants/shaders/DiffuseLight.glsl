// DiffuseLight.glsl -- the lit colour of the diffuse family's pixel shaders: oD0, or with FX_SHADOW
// the sun's part (oD1) dimmed by the shadow test through the kind's shadow register (0, 1, 1 - s, s)
// with the rest of the light (oD0) added and the sum saturated. The shaders of the first two paths
// leave the dimming factor 2 f - 1 unclamped, those of "ps20" clamp it at 0.
//
// Switches: FX_SHADOW, and those of ShadowTest.glsl (FX_TARGET, FX_FILTER).
#ifndef FX_SHADOW
#define FX_SHADOW 0
#endif
#if FX_SHADOW
#include "ShadowTest.glsl"
#endif

vec3 DiffuseLight(vec4 shadow) {
#if FX_SHADOW
  float f = clamp(shadow.w * ShadowLit() + shadow.z, 0.0, 1.0);
#if FX_TARGET >= 2
  float dim = clamp(2.0 * f - 1.0, 0.0, 1.0);
#else
  float dim = 2.0 * f - 1.0;
#endif
  return clamp(oD1.rgb * dim + oD0.rgb, 0.0, 1.0);
#else
  return oD0.rgb;
#endif
}
