// ShadowTest.glsl -- the shadow test of the shaded kinds' pixel shaders: ShadowLit() is 1 where the
// point is lit and 0 in shadow, as the shadow map of the shading path stores depth.
//
// Switches: FX_TARGET 0 a hardware depth texture read with a projected lookup (the comparison is
// the lookup's result), 1 depth coded as green + red / 8 compared with FX_SHADOW_DEPTH.x, 2 depth
// in the red channel of a float target, one tap or (FX_FILTER) four taps blended bilinearly with
// the pixel registers c19 = (1/n, 0, 1/n, 0) and c20.x = n of an n x n map. FX_SHADOW_STAGE is the
// map's stage (0, 3 or 7; default 0), FX_SHADOW_COORD its coordinates (default oT0),
// FX_SHADOW_DEPTH the depth to compare on target 1 (default oT4).
#ifndef FX_SHADOW_STAGE
#define FX_SHADOW_STAGE 0
#endif
#ifndef FX_SHADOW_COORD
#define FX_SHADOW_COORD oT0
#endif
#ifndef FX_SHADOW_DEPTH
#define FX_SHADOW_DEPTH oT4
#endif
#ifndef FX_FILTER
#define FX_FILTER 0
#endif

#if FX_TARGET == 0
#if FX_SHADOW_STAGE == 0
layout(binding = 0) uniform sampler2DShadow s0;
#define FX_SHADOW_MAP s0
#elif FX_SHADOW_STAGE == 3
layout(binding = 3) uniform sampler2DShadow s3;
#define FX_SHADOW_MAP s3
#endif
float ShadowLit() { return textureProj(FX_SHADOW_MAP, FX_SHADOW_COORD); }
#else
#if FX_SHADOW_STAGE == 0
layout(binding = 0) uniform sampler2D s0;
#define FX_SHADOW_MAP s0
#elif FX_SHADOW_STAGE == 3
layout(binding = 3) uniform sampler2D s3;
#define FX_SHADOW_MAP s3
#elif FX_SHADOW_STAGE == 7
layout(binding = 7) uniform sampler2D s7;
#define FX_SHADOW_MAP s7
#endif
#if FX_TARGET == 1
float ShadowLit() {
  vec4 r = textureProj(FX_SHADOW_MAP, FX_SHADOW_COORD);
  float depth = r.y + r.x / 8.0;
  return FX_SHADOW_DEPTH.x - depth >= 0.0 ? 0.0 : 1.0;
}
#else
// A texel exactly at the stored depth counts as lit.
float ShadowTap(vec2 uv, float z) { return z <= texture(FX_SHADOW_MAP, uv).x ? 1.0 : 0.0; }
float ShadowLit() {
  vec2 uv = FX_SHADOW_COORD.xy / FX_SHADOW_COORD.w;
  float z = FX_SHADOW_COORD.z;
#if FX_FILTER
  vec2 f = fract(uv * c[20].x);
  float a = ShadowTap(uv, z);
  float b = ShadowTap(uv + vec2(c[19].x, 0.0), z);
  float d = ShadowTap(uv + vec2(0.0, c[19].z), z);
  float e = ShadowTap(uv + vec2(c[19].x, c[19].z), z);
  return mix(mix(a, b, f.x), mix(d, e, f.x), f.y);
#else
  return ShadowTap(uv, z);
#endif
}
#endif
#endif
