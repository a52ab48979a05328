// MeshStatic.glsl -- world-space mesh vertices with a float position (vertex formats 9 and 10),
// lit by the sun; with VERTEX_COLOR the vertex colour multiplies the light.
#include "Globals.glsl"
in vec4 v_POSITION0;
in vec4 v_NORMAL0;
in vec4 v_TEXCOORD0;
#ifdef VERTEX_COLOR
in vec4 v_COLOR0;
#endif
void main() {
  oPos = ViewProject(vec4(v_POSITION0.xyz, 1.0));
  vec4 light = vec4(c[10].rgb * SunFactor(v_NORMAL0.xyz * 2.0 - 1.0), 1.0);
#ifdef VERTEX_COLOR
  light *= v_COLOR0;
#endif
  oD0 = light;
  oT0 = vec4(v_TEXCOORD0.xy * c[11].w, 0.0, 1.0);
}
