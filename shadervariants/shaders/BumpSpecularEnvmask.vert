// BumpSpecularEnvmask.vert -- the second pass of the bumpspecularenvmask kind: the view direction
// reflected about the vertex normal (oT0) for the environment cube map, the mask's coordinates
// (oT1) from tgMixed (V row c23, U row c24), and the reflection's colour c25 faded by the fog
// value in oD0 (the pass writes no fog of its own).
//
// Switches: FX_DEFORM, FX_PACKED and FX_FOG of MeshVertex.glsl.
#define FX_NORMAL
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  vec3 v = normalize(c[11].xyz - g_vWorld.xyz);
  oT0.xyz = 2.0 * dot(g_vNormal, v) * g_vNormal - v;
  oT1.xy = MeshTexGen(23);
  oD0 = min(MeshFog(g_vWorld), 1.0) * c[25];
}
