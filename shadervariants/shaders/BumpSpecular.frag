// BumpSpecular.frag -- the first pass of the bump-mapped kinds: the sun lights each pixel through
// the tangent-space normal of the combined map (stage 1, normal in rgb, highlight mask in alpha)
// with a Blinn highlight of the fourth power (the half vector normalised by the cube map of stage
// 2); the per-vertex light (oD0) is added to the sun's diffuse term, the sum times the diffuse map
// (stage 3). Every product is clamped to 0..1 as it is formed. c1 the sun's diffuse colour (the
// draw opacity in w), c2 the highlight colour; with FX_SHADOW the factor f of the shadow test
// through c0 = (0, 1, 1 - k, k) scales the sun's term by 2f - 1 and the highlight by f squared.
#ifndef FX_SHADOW
#define FX_SHADOW 0
#endif
layout(binding = 1) uniform sampler2D s1;
layout(binding = 2) uniform samplerCube s2;
layout(binding = 3) uniform sampler2D s3;
#if FX_SHADOW
#include "ShadowTest.glsl"
#endif

float Unit(float x) { return clamp(x, 0.0, 1.0); }
vec3 Unit(vec3 x) { return clamp(x, 0.0, 1.0); }

void main() {
  vec4 mixed = texture(s1, oT1.xy);
  vec3 n = 2.0 * mixed.rgb - 1.0;
  vec3 h = 2.0 * texture(s2, oT2.xyz).rgb - 1.0;
  vec3 l = 2.0 * oD1.rgb - 1.0;
  vec4 map = texture(s3, oT3.xy);
  float d = Unit(dot(n, l));
  float e = Unit(dot(n, h));
  float s = Unit(e * e);
#if FX_SHADOW
  float f = Unit(c[0].w * ShadowLit() + c[0].z);
  d = Unit(d * (2.0 * f - 1.0));
  s = Unit(s * f);
#endif
  s = Unit(Unit(s * s) * mixed.a);
  vec3 diffuse = Unit(Unit(Unit(d * c[1].rgb) + oD0.rgb) * map.rgb);
  oC0 = vec4(Unit(Unit(s * c[2].rgb) + diffuse), Unit(c[1].w * map.a));
}
