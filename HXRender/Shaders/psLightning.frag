// psLightning.frag -- the lightning flash, added to the frame: the frame's luminance (weights
// c0.rgb) mapped through two levels, (lum - k) / (1 - k) by c2 and (x - c) / (1 - 2c) by c3,
// times the flash colour c1, the flash texture (stage 1) and the strength c0.w.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
void main() {
  float luminance = dot(texture(s0, oT0.xy).rgb, c[0].rgb);
  float level = clamp(luminance * 4.0 * c[2].w + 4.0 * c[2].z, 0.0, 1.0);
  level = clamp(level * 4.0 * c[3].w + 4.0 * c[3].z, 0.0, 1.0);
  oC0 = vec4(level * c[0].w * c[1].rgb * texture(s1, oT1.xy).rgb, 1.0);
}
