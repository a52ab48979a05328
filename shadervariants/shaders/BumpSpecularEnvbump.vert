// BumpSpecularEnvbump.vert -- the second pass of the bumpspecularenvbump kind: the combined map's
// coordinates (oT0) from tgMixed (V row c23, U row c24); the rows of the matrix that turns the
// combined map's normal (axes B, -T and N) into world space in oT1-oT3.xyz, the direction to the
// eye in their w; the reflection's colour c25 faded by the fog value in oD0 (height fog alone for
// fog field 0; the pass writes no fog of its own).
//
// Switches: FX_DEFORM and FX_FOG of MeshVertex.glsl (positions are always packed).
#define FX_NORMAL
#define FX_TANGENT
#define FX_HEIGHT_FOG
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  oT0.xy = MeshTexGen(23);
  vec3 e = normalize(c[11].xyz - g_vWorld.xyz);
  oT1 = vec4(g_vBinormal.x, -g_vTangent.x, g_vNormal.x, e.x);
  oT2 = vec4(g_vBinormal.y, -g_vTangent.y, g_vNormal.y, e.y);
  oT3 = vec4(g_vBinormal.z, -g_vTangent.z, g_vNormal.z, e.z);
  oD0 = min(MeshFog(g_vWorld), 1.0) * c[25];
}
