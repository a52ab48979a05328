// DiffuseEnvbump.vert -- the diffuseenvbump kind's vertex shaders: the combined map's coordinates
// through tgMixed (V row c23, U row with its offsets c25) to oT0, the rows of the matrix that turns
// the combined map's tangent-space normal (axes B, -T, N) into world space to oT1-oT3 with the
// direction to the camera in their w, the environment colour (c24) in oD0 and the diffuse colour
// with the opacity (c26) in oD1.
//
// The rows are left unscaled, as the pixel shader's reflection expects them. Switches: FX_DEFORM,
// FX_PACKED and FX_FOG of MeshVertex.glsl.
#define FX_NORMAL
#define FX_TANGENT
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  oT0.xy = vec2(dot(v_TEXCOORD0.xy, c[25].xy) + c[25].z, dot(v_TEXCOORD0.xy, c[23].xy) + c[25].w);
  vec3 B = g_vBinormal, T = g_vTangent, N = g_vNormal;
  vec3 e = normalize(c[11].xyz - g_vWorld.xyz);
  oT1 = vec4(B.x, -T.x, N.x, e.x);
  oT2 = vec4(B.y, -T.y, N.y, e.y);
  oT3 = vec4(B.z, -T.z, N.z, e.z);
  oFog = MeshFog(g_vWorld);
  oD0 = c[24];
  oD1 = c[26];
}
