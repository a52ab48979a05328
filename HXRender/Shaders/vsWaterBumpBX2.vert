// vsWaterBumpBX2.vert -- the bump-map conversion quad: position and coordinate pass through.
in vec4 v_POSITION0;
in vec4 v_TEXCOORD0;
void main() {
  oPos = vec4(v_POSITION0.xyz, 1.0);
  oT0 = vec4(v_TEXCOORD0.xy, 0.0, 1.0);
}
