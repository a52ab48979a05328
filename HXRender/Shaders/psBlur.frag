// psBlur.frag -- four taps (stages 0-3, each at its own coordinates) weighted by c0-c3: the box
// blur of one texture, or the sum of the four glow levels.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
layout(binding = 2) uniform sampler2D s2;
layout(binding = 3) uniform sampler2D s3;
void main() {
  oC0 = texture(s0, oT0.xy) * c[0] + texture(s1, oT1.xy) * c[1] + texture(s2, oT2.xy) * c[2] +
        texture(s3, oT3.xy) * c[3];
}
