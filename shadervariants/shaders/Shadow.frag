// Shadow.frag -- the shadow kind's pixel shaders. FX_TARGET 0: the constant (0.25, 0.25, 1, 1), with
// FX_OPTION the alpha of the texture (stage 0) for the alpha test; the depth buffer is the map. 1:
// the depth-encoding texture (stage 1) at the depth oT1.x, the texture's alpha. 2: the depth oT0,
// with FX_OPTION discarded where the texture's alpha lies below c0.w (alpha cut / 255), the depth
// then in oT1.
#ifndef FX_OPTION
#define FX_OPTION 0
#endif
#if FX_TARGET == 1 || FX_OPTION
layout(binding = 0) uniform sampler2D s0;
#endif
#if FX_TARGET == 1
layout(binding = 1) uniform sampler2D s1;
#endif

void main() {
#if FX_TARGET == 0
  const vec4 kColor = vec4(0.25, 0.25, 1.0, 1.0);
#if FX_OPTION
  oC0 = vec4(kColor.rgb, texture(s0, oT0.xy).a);
#else
  oC0 = kColor;
#endif
#elif FX_TARGET == 1
  oC0 = vec4(texture(s1, oT1.xy).rgb, texture(s0, oT0.xy).a);
#elif FX_OPTION
  if (texture(s0, oT0.xy).a - c[0].w < 0.0) discard;
  oC0 = oT1;
#else
  oC0 = oT0;
#endif
}
