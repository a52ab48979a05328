// Diffuse.vert -- the vertex shaders of the diffuse family (diffuse, diffusedetail, diffuseenv,
// diffuseenvmask): the sun, the point lights and the ambient term of the diffuse colour registers,
// the diffuse map's coordinates through its generator (V row c23, U row c24) and, with FX_SHADOW,
// the sun's part apart in oD1 beside the shadow-map coordinates.
//
// c25 the point lights' weight, c26 the ambient term, c27 the sun's term (colours times the draw
// colour). Switches: those of MeshVertex.glsl, FX_SHADOW, FX_COORDS1 the same coordinates also to
// oT1 (the detail or mask map on stage 1), FX_REFLECT the view ray reflected about the normal, in
// world space, to oT2 (the environment cube map on stage 2).
#define FX_NORMAL
#include "MeshVertex.glsl"
#ifndef FX_COORDS1
#define FX_COORDS1 0
#endif
#ifndef FX_REFLECT
#define FX_REFLECT 0
#endif

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  oT3.xy = MeshTexGen(23);
#if FX_COORDS1
  oT1.xy = oT3.xy;
#endif
#if FX_REFLECT
  // N is not normalised for rigid meshes.
  vec3 e = normalize(c[11].xyz - g_vWorld.xyz);
  oT2.xyz = 2.0 * dot(g_vNormal, e) * g_vNormal - e;
#endif
  vec3 sun = max(dot(g_vNormal, -c[9].xyz), 0.0) * c[27].rgb;
  vec3 lights = vec3(0.0);
#if FX_LIGHTS > 0
  lights = MeshPointLights(g_vWorld, g_vNormal) * c[25].rgb;
#endif
#if FX_SHADOW
  oD1.xyz = sun;
  oD0.xyz = lights + c[26].rgb;
  MeshShadowCoords(g_vWorld);
#else
  oD0.xyz = sun + lights + c[26].rgb;
#endif
  oFog = MeshFog(g_vWorld);
}
