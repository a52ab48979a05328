// psBloom.frag -- the glow source: the scene's bright parts, t0 * t0 * c0 + t0 * c1 (c0 and c1 the
// lighting set's two glow values), at the opacity c0.a.
layout(binding = 0) uniform sampler2D s0;
void main() {
  vec4 t0 = texture(s0, oT0.xy);
  oC0 = vec4(clamp(t0.rgb * t0.rgb * c[0].rgb + t0.rgb * c[1].rgb, 0.0, 1.0), c[0].a);
}
