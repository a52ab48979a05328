// psColorCorrection.frag -- the colour correction, added to the frame: the frame tinted by the
// colour c0.rgb, with its contrast raised by the factor c0.w.
layout(binding = 0) uniform sampler2D s0;
void main() {
  vec3 frame = texture(s0, oT0.xy).rgb;
  oC0 = vec4(clamp(frame * c[0].rgb + frame * frame * c[0].w, 0.0, 1.0), 1.0);
}
