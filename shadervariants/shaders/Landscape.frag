// Landscape.frag -- the landscape kind's pixel shaders.
//
// FX_TARGET 0 "default" (ps_1_1) and 1 "ps14" (ps_1_4, the shadowed variants only): FX_PASS 0 blends
// the pass's three layers (stages 0-2) by the weights oD0.a, oD1.b and oD1.r and lights them with
// sat(sun x c2 + oD0), the sun factor oD1.a dimmed in shadow by c1 = (0, 1, 1 - fShadowTransp,
// fShadowTransp); FX_PASS 2 is the clouds map (stage 0) times oD0, dark in shadow. The shadow map
// lies on stage 3. FX_TARGET 2 "ps20" and 3 "ps20x" (ps_2_0) blend all six layers (stages 0-5) by the
// weights in oT0.z .. oT5.z, test the shadow map on stage 7 (four taps with FX_FILTER) and lay the
// clouds (stage 6) over by FX_CLOUDS (1 adds light, 2 darkens); "ps20x" lights per pixel with the
// layers' normal maps (stages 8-13) and adds a highlight.
#ifndef FX_SHADOW
#define FX_SHADOW 0
#endif
#ifndef FX_CLOUDS
#define FX_CLOUDS 0
#endif
#ifndef FX_PASS
#define FX_PASS 0
#endif

#if FX_TARGET <= 1
#define FX_SHADOW_STAGE 3
#define FX_SHADOW_COORD oT3
#define FX_SHADOW_DEPTH oT4.zzzz
#else
#define FX_SHADOW_STAGE 7
#define FX_SHADOW_COORD oT7
#endif
#if FX_SHADOW
#include "ShadowTest.glsl"
#endif

layout(binding = 0) uniform sampler2D s0;
#if FX_TARGET <= 1
#if FX_PASS < 2
layout(binding = 1) uniform sampler2D s1;
layout(binding = 2) uniform sampler2D s2;
#endif
#else
layout(binding = 1) uniform sampler2D s1;
layout(binding = 2) uniform sampler2D s2;
layout(binding = 3) uniform sampler2D s3;
layout(binding = 4) uniform sampler2D s4;
layout(binding = 5) uniform sampler2D s5;
layout(binding = 6) uniform sampler2D s6;
#endif
#if FX_TARGET == 3
layout(binding = 8) uniform sampler2D s8;
layout(binding = 9) uniform sampler2D s9;
layout(binding = 10) uniform sampler2D s10;
layout(binding = 11) uniform sampler2D s11;
layout(binding = 12) uniform sampler2D s12;
layout(binding = 13) uniform sampler2D s13;
#endif

float Lit() {
#if FX_SHADOW
  return ShadowLit();
#else
  return 1.0;
#endif
}

void main() {
#if FX_TARGET <= 1
#if FX_PASS < 2
  vec3 layers = texture(s0, oT0.xy).rgb * oD0.a + texture(s1, oT1.xy).rgb * oD1.b + texture(s2, oT2.xy).rgb * oD1.r;
  float sun = oD1.a;
#if FX_SHADOW
  sun = clamp(clamp(Lit() * c[1].w + c[1].z, 0.0, 1.0) * sun, 0.0, 1.0);
#endif
  oC0 = vec4(layers * clamp(sun * c[2].rgb + oD0.rgb, 0.0, 1.0), 1.0);
#else
  oC0 = texture(s0, oT0.xy) * oD0 * Lit();
#endif
#else
  vec4 layers = texture(s0, oT0.xy) * oT0.z + texture(s1, oT1.xy) * oT1.z + texture(s2, oT2.xy) * oT2.z +
                texture(s3, oT3.xy) * oT3.z + texture(s4, oT4.xy) * oT4.z + texture(s5, oT5.xy) * oT5.z;
  float lit = Lit();
#if FX_TARGET == 2
  // c0 = (fShadowTransp, 1 - fShadowTransp, fCloudsIntensity, 0).
  vec4 light = clamp((lit * c[0].x + c[0].y) * oD0 + oD1, 0.0, 1.0);
  vec3 color = clamp(layers.rgb * light.rgb, 0.0, 1.0);
#if FX_CLOUDS
  vec3 clouds = texture(s6, oT6.xy).rgb * c[0].z * oD0.rgb * lit;
#endif
#else
  // c0 cSpecular, c1 (fShadowTransp, 1 - fShadowTransp, 1 - cSpecular.w, cSpecular.w),
  // c2 (0, 1, 2, fSpecularPower), c3 (sun colour, fCloudsIntensity).
  vec4 g = texture(s8, oT0.xy) * oT0.z + texture(s9, oT1.xy) * oT1.z + texture(s10, oT2.xy) * oT2.z +
           texture(s11, oT3.xy) * oT3.z + texture(s12, oT4.xy) * oT4.z + texture(s13, oT5.xy) * oT5.z;
  vec3 normal = 2.0 * g.rgb - 1.0;
  vec3 toSun = normalize(2.0 * oD0.rgb - 1.0);
  float d = dot(normal, toSun);
  vec3 toEye = normalize(vec3(oT0.w, oT1.w, oT2.w));
  vec3 reflected = 2.0 * d * normal - toSun;
  vec3 highlight = pow(clamp(dot(reflected, toEye), 0.0, 1.0), c[2].w) * g.a * c[0].rgb;
  vec3 diffuse = clamp(d * c[3].rgb, 0.0, 1.0);
  vec3 shadowed = diffuse;
#if FX_SHADOW
  shadowed *= lit * c[1].x + c[1].y;
  highlight *= lit * c[1].z + c[1].w;
#endif
  vec3 color = clamp(layers.rgb * clamp(shadowed + oD1.rgb, 0.0, 1.0) + highlight, 0.0, 1.0);
#if FX_CLOUDS
  vec3 clouds = texture(s6, oT6.xy).rgb * c[3].w * diffuse * lit;
#endif
#endif
#if FX_CLOUDS == 1
  color = clamp(color + clouds, 0.0, 1.0);
#elif FX_CLOUDS == 2
  color = clamp(color * (1.0 - clouds), 0.0, 1.0);
#endif
  oC0 = vec4(color, 1.0);
#endif
}
