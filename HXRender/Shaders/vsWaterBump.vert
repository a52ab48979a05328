// vsWaterBump.vert -- the bump-wave quad (position and one coordinate pair): coordinate k is the
// phase of wave k, u * c[k].x + v * c[k].y + c[k].w, in cycles.
in vec4 v_POSITION0;
in vec4 v_TEXCOORD0;
void main() {
  oPos = vec4(v_POSITION0.xyz, 1.0);
  vec4 uv = vec4(v_TEXCOORD0.xy, 0.0, 1.0);
  oT0 = vec4(dot(uv, c[0].xyzw * vec4(1.0, 1.0, 0.0, 1.0)), 0.0, 0.0, 1.0);
  oT1 = vec4(dot(uv, c[1].xyzw * vec4(1.0, 1.0, 0.0, 1.0)), 0.0, 0.0, 1.0);
  oT2 = vec4(dot(uv, c[2].xyzw * vec4(1.0, 1.0, 0.0, 1.0)), 0.0, 0.0, 1.0);
  oT3 = vec4(dot(uv, c[3].xyzw * vec4(1.0, 1.0, 0.0, 1.0)), 0.0, 0.0, 1.0);
}
