// psLightning.frag -- the frame lit by the lightning flash (the pass draws it over the frame with
// blending off): the frame's luminance (weights c0.rgb) mapped through two levels,
// (lum - k) / (1 - k) by c2 and (x - c) / (1 - 2c) by c3, times the flash colour c1, the flash
// texture (stage 1) and the strength c0.w, added to the frame.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
void main() {
  vec3 frame = texture(s0, oT0.xy).rgb;
  float luminance = dot(frame, c[0].rgb);
  float level = clamp(luminance * 4.0 * c[2].w + 4.0 * c[2].z, 0.0, 1.0);
  level = clamp(level * 4.0 * c[3].w + 4.0 * c[3].z, 0.0, 1.0);
  oC0 = vec4(clamp(frame + level * c[0].w * c[1].rgb * texture(s1, oT1.xy).rgb, 0.0, 1.0), 1.0);
}
