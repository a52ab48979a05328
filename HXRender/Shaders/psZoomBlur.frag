// psZoomBlur.frag -- one layer of the zoom blur: the front copy with its levels stretched from
// b / 4 .. a to 0 .. 1 (c0.z = b / 4 * c0.w, c0.w = 1 / (8 (a - b / 4))), at the layer's opacity.
layout(binding = 0) uniform sampler2D s0;
void main() {
  vec4 t0 = texture(s0, oT0.xy);
  oC0 = vec4(clamp((t0.rgb * c[0].w - c[0].z) * 8.0, 0.0, 1.0) * oD0.rgb, oD0.a);
}
