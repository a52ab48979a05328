// LitSpecular.frag -- the pixel shaders of the specular kinds' lit pass: the sun's term (oD1), dimmed
// in shadow, plus the rest of the light (oD0.rgb) times the diffuse map (stage 3), plus the
// highlight (oD0.a) times the specular map (stage 1) and the highlight colour, itself dimmed by half
// as much; the alpha is the diffuse map's times the draw opacity. With FX_ENV the environment cube
// map (stage 2) times the environment colour is added last, unclamped and never shadowed.
//
// Registers: c0 = (0, 1, 1 - s, s) and c1 = (highlight colour, opacity), or with FX_ENV c0 the
// environment colour, c1 = (0, 1, 1 - s, s) and c2 = (highlight colour, opacity). The dimming
// factor 2 f - 1 is left unclamped on every path. Switches: FX_SHADOW, FX_ENV and those of
// ShadowTest.glsl.
#ifndef FX_SHADOW
#define FX_SHADOW 0
#endif
#ifndef FX_ENV
#define FX_ENV 0
#endif
#if FX_ENV
#define FX_SHADOW_REG 1
#define FX_SPECULAR_REG 2
layout(binding = 2) uniform samplerCube s2;
#else
#define FX_SHADOW_REG 0
#define FX_SPECULAR_REG 1
#endif
layout(binding = 1) uniform sampler2D s1;
layout(binding = 3) uniform sampler2D s3;
#if FX_SHADOW
#include "ShadowTest.glsl"
#endif

void main() {
  vec4 specular = texture(s1, oT1.xy);
  vec4 diffuse = texture(s3, oT3.xy);
  vec4 k = c[FX_SPECULAR_REG];
#if FX_SHADOW
  vec4 s = c[FX_SHADOW_REG];
  float f = clamp(s.w * ShadowLit() + s.z, 0.0, 1.0);
  vec3 light = clamp(oD1.rgb * (2.0 * f - 1.0) + oD0.rgb, 0.0, 1.0);
#else
  float f = 1.0;
  vec3 light = clamp(oD1.rgb + oD0.rgb, 0.0, 1.0);
#endif
  vec3 highlight = clamp(k.rgb * specular.rgb * f * oD0.a, 0.0, 1.0);
  vec3 colour = clamp(light * diffuse.rgb + highlight, 0.0, 1.0);
#if FX_ENV
  colour += texture(s2, oT2.xyz).rgb * c[0].rgb;
#endif
  oC0 = vec4(colour, clamp(k.a * diffuse.a, 0.0, 1.0));
}
