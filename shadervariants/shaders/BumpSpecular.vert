// BumpSpecular.vert -- the first pass of the bump-mapped kinds: the sun direction (oD1, packed as
// 0.5 x L + 0.5) and the half vector (oT2, normalised by the cube map) turned into tangent space
// on the axes B, -T and N; the combined map's coordinates (oT1) from tgMixed (V row c24, U row
// c26), the diffuse map's (oT3) from tgDiffuse (V row c23, U row c25); the unshadowed light in oD0:
// c28 (ambient and self-illumination) plus the point lights times c27.
//
// Switches: those of MeshVertex.glsl and FX_SHADOW.
#define FX_NORMAL
#define FX_TANGENT
#include "MeshVertex.glsl"

// The coordinates of a generator whose V row is at register v and U row (offsets in z, w) at u.
vec2 BumpTexGen(int v, int u) {
  return vec2(dot(v_TEXCOORD0.xyz, c[u].xyz) + c[u].z, dot(v_TEXCOORD0.xyz, c[v].xyz) + c[u].w);
}

// A world vector on the tangent-space axes.
vec3 TangentSpace(vec3 v) { return vec3(dot(g_vBinormal, v), -dot(g_vTangent, v), dot(g_vNormal, v)); }

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  oT1.xy = BumpTexGen(24, 26);
  oT3.xy = BumpTexGen(23, 25);
  vec3 e = c[11].xyz - g_vWorld.xyz;
  vec3 h = e * inversesqrt(dot(e, e)) - c[9].xyz;
  oT2.xyz = TangentSpace(h);
  vec3 l = TangentSpace(-c[9].xyz);
  oD1 = vec4(l, l.z) * c[9].w + c[9].w;
  oD0.xyz = c[28].xyz;
#if FX_LIGHTS > 0
  oD0.xyz += MeshPointLights(g_vWorld, g_vNormal) * c[27].xyz;
#endif
  oFog = MeshFog(g_vWorld);
#if FX_SHADOW
  MeshShadowCoords(g_vWorld);
#endif
}
