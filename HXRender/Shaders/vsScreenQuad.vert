// vsScreenQuad.vert -- positions already in clip space and one coordinate pair (vertex format 15).
in vec4 v_POSITION0;
in vec4 v_TEXCOORD0;
void main() {
  oPos = vec4(v_POSITION0.xyz, 1.0);
  oT0 = vec4(v_TEXCOORD0.xy, 0.0, 1.0);
}
