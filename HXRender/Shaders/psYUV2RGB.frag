// psYUV2RGB.frag -- a video frame's planes (Y stage 0, Cb stage 1, Cr stage 2) to colour.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
layout(binding = 2) uniform sampler2D s2;
void main() {
  float y = 1.164 * (texture(s0, oT0.xy).r - 0.0625);
  float u = texture(s1, oT0.xy).r - 0.5;
  float v = texture(s2, oT0.xy).r - 0.5;
  oC0 = vec4(y + 1.596 * v, y - 0.391 * u - 0.813 * v, y + 2.018 * u, 1.0);
}
