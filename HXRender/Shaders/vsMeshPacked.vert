// vsMeshPacked.vert -- packed meshes (vertex format 0): the position scaled by c8.z, placed by the
// object matrix c15-c18, lit by the sun through the object's normal matrix c19-c21.
#include "Globals.glsl"
in vec4 v_POSITION0;
in vec4 v_NORMAL0;
in vec4 v_TEXCOORD0;
void main() {
  vec4 world = ObjectToWorld(vec4(v_POSITION0.xyz * c[8].z, 1.0));
  oPos = ViewProject(world);
  vec4 n = vec4(v_NORMAL0.xyz * 2.0 - 1.0, 0.0);
  vec3 normal = vec3(dot(c[19], n), dot(c[20], n), dot(c[21], n));
  oD0 = vec4(c[10].rgb * SunFactor(normal), 1.0);
  oT0 = vec4(v_TEXCOORD0.xy * c[11].w, 0.0, 1.0);
}
