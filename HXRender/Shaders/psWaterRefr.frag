// psWaterRefr.frag -- the refraction: the screen copy (stage 1) at its projective coordinates,
// moved by stage 1's bump-environment matrix times the bump sample (stage 0).
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
void main() {
  vec2 bump = texture(s0, oT0.xy).rg;
  vec4 m = d3d.bumpEnv[1];
  vec2 offset = vec2(m.x * bump.x + m.z * bump.y, m.y * bump.x + m.w * bump.y);
  oC0 = texture(s1, oT1.xy / oT1.w + offset);
}
