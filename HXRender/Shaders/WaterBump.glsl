// WaterBump.glsl -- the sum of four bump waves: the lookup texture (stages 0-3) at each wave's
// phase, 2 t - 1 times the wave's weights c0-c3, scaled and biased by c4.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
layout(binding = 2) uniform sampler2D s2;
layout(binding = 3) uniform sampler2D s3;
void main() {
  vec4 sum = (texture(s0, oT0.xy) * 2.0 - 1.0) * c[0] + (texture(s1, oT1.xy) * 2.0 - 1.0) * c[1] +
             (texture(s2, oT2.xy) * 2.0 - 1.0) * c[2] + (texture(s3, oT3.xy) * 2.0 - 1.0) * c[3];
  oC0 = clamp(sum * c[4] + c[4], 0.0, 1.0);
}
