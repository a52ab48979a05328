// psColorCorrection.frag -- the colour-corrected frame (the pass draws it over the frame with
// blending off): the frame lifted by itself tinted with the colour c0.rgb, its contrast raised by
// the factor c0.w.
layout(binding = 0) uniform sampler2D s0;
void main() {
  vec3 frame = texture(s0, oT0.xy).rgb;
  oC0 = vec4(clamp(frame + frame * c[0].rgb + frame * frame * c[0].w, 0.0, 1.0), 1.0);
}
