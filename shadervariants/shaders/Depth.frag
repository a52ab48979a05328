// Depth.frag -- the depth kind's pixel shaders, c0 = (0, 0, 0, alpha cut / 255). FX_TARGET 0: c0.
// 2: the interpolated distance in red, green and blue and c0.w in alpha; with FX_OPTION the pixel is
// discarded where the texture's alpha (stage 0) lies below the alpha cut, and the distance is oT1.
#ifndef FX_OPTION
#define FX_OPTION 0
#endif
#if FX_TARGET >= 2 && FX_OPTION
layout(binding = 0) uniform sampler2D s0;
#endif

void main() {
#if FX_TARGET < 2
  oC0 = c[0];
#elif FX_OPTION
  if (texture(s0, oT0.xy).a - c[0].w < 0.0) discard;
  oC0 = vec4(oT1.rgb, c[0].w);
#else
  oC0 = vec4(oT0.rgb, c[0].w);
#endif
}
