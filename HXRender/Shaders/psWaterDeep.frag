// psWaterDeep.frag -- deep water: the colour c0, its opacity growing with how far the scene's
// depth (stage 0, at the projective oT0) lies behind the surface's depth (oT1.x), by c1.x.
layout(binding = 0) uniform sampler2D s0;
void main() {
  float gap = texture(s0, oT0.xy / oT0.w).r - oT1.x;
  oC0 = vec4(c[0].rgb, clamp(gap * c[1].x, 0.0, 1.0) * c[0].a);
}
