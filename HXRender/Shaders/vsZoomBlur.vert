// vsZoomBlur.vert -- the layers of the zoom blur (vertex format 14, positions in clip space): each
// layer's coordinates are pushed along the vector c0.xy by c0.z, the more the fainter the layer.
in vec4 v_POSITION0;
in vec4 v_COLOR0;
in vec4 v_TEXCOORD0;
void main() {
  oPos = vec4(v_POSITION0.xyz, 1.0);
  oD0 = v_COLOR0;
  oT0 = vec4(v_TEXCOORD0.xy + c[0].xy * (c[0].z * (1.0 - v_COLOR0.a)), 0.0, 1.0);
}
