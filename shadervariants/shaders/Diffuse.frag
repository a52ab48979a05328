// Diffuse.frag -- the diffuse kind's pixel shaders: the lit colour times the diffuse map (stage 3),
// the map's alpha times the draw opacity (c1.w); with FX_SHADOW the sun's part (oD1) is dimmed by
// the shadow test through c0 = (0, 1, 1 - s, s) before the rest of the light (oD0) is added. The
// shaders of the first two paths leave the dimming factor unclamped, those of "ps20" clamp it at 0.
#ifndef FX_SHADOW
#define FX_SHADOW 0
#endif
layout(binding = 3) uniform sampler2D s3;
#if FX_SHADOW
#include "ShadowTest.glsl"
#endif

void main() {
  vec4 t = texture(s3, oT3.xy);
#if FX_SHADOW
  float f = clamp(c[0].w * ShadowLit() + c[0].z, 0.0, 1.0);
#if FX_TARGET >= 2
  float dim = clamp(2.0 * f - 1.0, 0.0, 1.0);
#else
  float dim = 2.0 * f - 1.0;
#endif
  vec3 light = clamp(oD1.rgb * dim + oD0.rgb, 0.0, 1.0);
  oC0 = vec4(clamp(light * t.rgb, 0.0, 1.0), clamp(c[1].w * t.a, 0.0, 1.0));
#else
  oC0 = vec4(clamp(oD0.rgb * t.rgb, 0.0, 1.0), t.a * c[1].w);
#endif
}
