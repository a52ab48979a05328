// vsScreen2D.vert -- coloured screen points of 16-bit positions (vertex format 16): clip x, y =
// position * c0.xy + c0.zw.
in vec4 v_POSITION0;
in vec4 v_COLOR0;
void main() {
  oPos = vec4(v_POSITION0.xy * c[0].xy + c[0].zw, 0.5, 1.0);
  oD0 = v_COLOR0;
}
