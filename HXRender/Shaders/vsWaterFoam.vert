// vsWaterFoam.vert -- shore foam (vertex format 16): tile-relative positions placed by c6-c9, the
// view-projection in c0-c3, the camera in c4, the fog in c5 and the scroll in c10.x. The colour's
// red and green bytes carry the texture coordinate, its blue byte the opacity.
in vec4 v_POSITION0;
in vec4 v_COLOR0;
void main() {
  vec4 q = vec4(v_POSITION0.x, v_POSITION0.y, 0.0, 1.0);
  vec4 world = vec4(dot(q, c[6]), dot(q, c[7]), dot(q, c[8]), dot(q, c[9]));
  vec3 e = c[4].xyz - world.xyz;
  float f = min(dot(e, e) * c[5].x + c[5].y, 1.0);
  oPos = vec4(dot(c[0], world), dot(c[1], world), dot(c[2], world), dot(c[3], world));
  oT0 = vec4(v_COLOR0.r * 7.96875, v_COLOR0.g * 7.96875 + c[10].x, 0.0, 1.0);
  oD0 = vec4(v_COLOR0.b * f);
}
